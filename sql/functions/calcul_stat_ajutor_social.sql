-- The social-aid statement of a month: one row per beneficiary (ajutor_social) with a stat_social
-- row of the month whose total (suma_calc + incalzire + diferente) is not 0, ordered by name.
-- idstat is the stat_social row, id the beneficiary. Every amount is whole lei (rotunjire_lei):
-- sanatate is the month's employee health rate (procentcassangajat) on the total when the
-- beneficiary pays health insurance, impozit his tax rate (procent_impozit) on the total less
-- sanatate, restplata the total less both. suma_card is the card part as transferred.
-- The body is one query, which the planner takes into the calling statement. Its two inner
-- steps are fenced (OFFSET 0): the rounded amounts and their total are columns of the first,
-- computed once a row for the filter, the health contribution and the output; the health
-- contribution is a column of the second, so the tax and the net do not compute it again. (A
-- materialised step kept every row in a store and read it back: about a fifth more time.)
CREATE OR REPLACE FUNCTION :schema.calcul_stat_ajutor_social(p_luna integer, p_anul integer)
RETURNS TABLE (idstat integer, id integer, idcasaasigurari integer, date_angajarii date, nume text,
               prenume text, serie text, numar text, cnp text, suma numeric, suma_calc numeric,
               incalzire numeric, diferente numeric, sanatate numeric, impozit numeric,
               suma_card numeric, restplata numeric)
LANGUAGE sql STABLE AS
$$
WITH rate AS (
    SELECT coalesce((SELECT r.procentcassangajat FROM :schema.parametri AS r
                      WHERE r.luna = p_luna AND r.anul = p_anul LIMIT 1), 0)::numeric AS cass
), base AS NOT MATERIALIZED (
    -- Each amount rounded once; the health contribution computed once per row.
    SELECT b.*, CASE WHEN b.plateste_sanatate THEN :schema.rotunjire_lei(b.total * r.cass / 100) ELSE 0 END AS sanatate
      FROM (SELECT s.id AS idstat, a.id, a.idcasaasigurari, a.date_angajarii, a.nume, a.prenume, a.serie, a.numar,
                   a.cnp, :schema.rotunjire_lei(coalesce(a.suma, 0)) AS suma,
                   :schema.rotunjire_lei(coalesce(s.suma_calc, 0)) AS suma_calc,
                   :schema.rotunjire_lei(coalesce(s.incalzire, 0)) AS incalzire,
                   :schema.rotunjire_lei(coalesce(s.diferente, 0)) AS diferente,
                   :schema.rotunjire_lei(coalesce(s.suma_card, 0)) AS suma_card,
                   coalesce(a.plateste_sanatate, false) AS plateste_sanatate,
                   coalesce(a.procent_impozit, 0)::numeric AS procent_impozit,
                   :schema.rotunjire_lei(coalesce(s.suma_calc, 0)) + :schema.rotunjire_lei(coalesce(s.incalzire, 0)) +
                       :schema.rotunjire_lei(coalesce(s.diferente, 0)) AS total
              FROM :schema.ajutor_social AS a
              JOIN :schema.stat_social AS s ON s.idpers = a.id AND s.luna = p_luna AND s.anul = p_anul
            OFFSET 0) AS b
     CROSS JOIN rate AS r
     WHERE b.total <> 0
    OFFSET 0
)
SELECT x.idstat, x.id, x.idcasaasigurari, x.date_angajarii, x.nume, x.prenume, x.serie, x.numar, x.cnp,
       x.suma, x.suma_calc, x.incalzire, x.diferente, x.sanatate, t.impozit, x.suma_card,
       x.total - x.sanatate - t.impozit
  FROM base AS x
 CROSS JOIN LATERAL (SELECT :schema.rotunjire_lei((x.total - x.sanatate) * x.procent_impozit / 100) AS impozit) AS t
 ORDER BY x.nume, x.prenume, x.id
$$;
