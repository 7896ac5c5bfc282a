-- The daily average of sick pay for a person and month, from the rolling base bazacalcul:
-- the contribution bases (bazacm) and days (zc) of the last six months with contribution
-- before the month, looked for among the twelve months the base keeps (only the last six
-- calendar months when parametri.medie_cm_fara_imprumut is set).
--   mediecm  the base divided by its days (0 when there are none)
--   bazacm   the sum of the bases taken, whole lei
--   zilecm   the days taken
CREATE OR REPLACE FUNCTION :schema.calcul_mediecocm(p_idpers integer, p_luna integer, p_anul integer)
RETURNS TABLE (mediecm numeric, bazacm integer, zilecm numeric)
LANGUAGE sql STABLE AS
$$
WITH luni AS (
    SELECT l.ord, l.luna, l.anul, l.baza, l.zile,
           (p_anul * 12 + p_luna) - (l.anul * 12 + l.luna) AS vechime
    FROM :schema.bazacalcul b
    CROSS JOIN LATERAL unnest(
        ARRAY[b.luna1, b.luna2, b.luna3, b.luna4, b.luna5, b.luna6,
              b.luna7, b.luna8, b.luna9, b.luna10, b.luna11, b.luna12],
        ARRAY[b.anul1, b.anul2, b.anul3, b.anul4, b.anul5, b.anul6,
              b.anul7, b.anul8, b.anul9, b.anul10, b.anul11, b.anul12],
        ARRAY[b.bazacm1, b.bazacm2, b.bazacm3, b.bazacm4, b.bazacm5, b.bazacm6,
              b.bazacm7, b.bazacm8, b.bazacm9, b.bazacm10, b.bazacm11, b.bazacm12],
        ARRAY[b.zc1, b.zc2, b.zc3, b.zc4, b.zc5, b.zc6,
              b.zc7, b.zc8, b.zc9, b.zc10, b.zc11, b.zc12]
    ) WITH ORDINALITY AS l(luna, anul, baza, zile, ord)
    WHERE b.idpers = p_idpers
),
alese AS (
    SELECT l.baza, l.zile
    FROM luni l
    LEFT JOIN :schema.parametri p ON p.luna = p_luna AND p.anul = p_anul
    WHERE l.vechime BETWEEN 1 AND 12 AND coalesce(l.zile, 0) > 0
      AND (NOT coalesce(p.medie_cm_fara_imprumut, false) OR l.vechime <= 6)
    ORDER BY l.vechime
    LIMIT 6
)
SELECT CASE WHEN coalesce(sum(zile), 0) > 0 THEN sum(baza)::numeric / sum(zile) ELSE 0 END,
       coalesce(sum(baza), 0)::integer,
       coalesce(sum(zile), 0)::numeric
FROM alese
$$;
