-- The month's total withheld of each deduction kind for the contributions list, as rows (the
-- caller reads them; nothing is written into retineri, so two clerks never share a total):
-- one row per deduction kind, total 0 for a kind nobody owes. p_idcentru 0 the whole company,
-- otherwise only the persons of that cost centre. One pass over the month's pay lines.
CREATE OR REPLACE FUNCTION :schema.calcul_total_retinere_viramente(p_luna integer, p_anul integer,
                                                                   p_idcentru integer)
RETURNS TABLE (idretinere integer, denumire text, total numeric)
LANGUAGE sql STABLE AS
$$
WITH retinut AS (
    SELECT x.idretinere, sum(x.sumastat) AS total
    FROM :schema.calcul_stat(0, p_luna, p_anul, 0, 0, 1) c
    CROSS JOIN LATERAL :schema.calcul_retineri(c.idpers, p_luna, p_anul, c.salnet, c.tarifar, c.salbaza,
                                               c.salbrut, c.salnet, 0, true, false) x
    WHERE coalesce(p_idcentru, 0) = 0 OR c.id_centru_cost = p_idcentru
    GROUP BY x.idretinere
)
SELECT r.id, r.denumire, coalesce(t.total, 0)
FROM :schema.retineri r
LEFT JOIN retinut t ON t.idretinere = r.id
ORDER BY r.denumire, r.id
$$;
