-- The parameter script, run at every opening of a company and by the month close. The months
-- of current law (from 2018) take the values the law fixes for their period (a month created
-- by the month close carries the closing month's values until then), and every month gets the
-- deduction rows of its minimum wage.
SELECT count(*) FILTER (WHERE schimbat) AS luni_actualizate
FROM (SELECT :schema.parametri_lege(luna, anul) AS schimbat
      FROM :schema.parametri
      WHERE anul >= 2018
      ORDER BY anul, luna) AS luni;
SELECT :schema.impozitar_actualizeaza() AS randuri_impozitar;
