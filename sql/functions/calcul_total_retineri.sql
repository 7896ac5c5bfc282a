-- The month's total of each deduction kind, withheld from the pay: one row per kind that some
-- person owes in the month, idspor the deduction (retineri.id), suma the amount due and
-- sumastat the amount withheld (the figures of calcul_borderou_retinere, in one pass over the
-- month's pay lines).
--   p_tip        below 0 every section of the company; otherwise only the sections of that
--                kind (sectii.tip)
--   p_punctlucru 0 every work point; otherwise only the sections of that work point
CREATE OR REPLACE FUNCTION :schema.calcul_total_retineri(p_luna integer, p_anul integer,
                                                         p_tip integer, p_punctlucru integer)
RETURNS TABLE (idspor integer, denumirespor text, suma numeric, sumastat numeric)
LANGUAGE sql STABLE AS
$$
SELECT r.id, r.denumire, sum(x.suma), sum(x.sumastat)
FROM :schema.calcul_stat(0, p_luna, p_anul, 0, 0, 1) c
JOIN :schema.sectii s ON s.id = c.idsectie
CROSS JOIN LATERAL :schema.calcul_retineri(c.idpers, p_luna, p_anul, c.salnet, c.tarifar, c.salbaza,
                                           c.salbrut, c.salnet, 0, true, false) x
JOIN :schema.retineri r ON r.id = x.idretinere
WHERE (coalesce(p_tip, -1) < 0 OR s.tip = p_tip)
  AND (coalesce(p_punctlucru, 0) = 0 OR s.id_punctlucru = p_punctlucru)
GROUP BY r.id, r.denumire
ORDER BY r.denumire, r.id
$$;
