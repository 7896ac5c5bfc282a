-- The calendar days of a chain of medical-leave certificates up to the certificate (serie,
-- numar): the initial certificate and its continuations (which name it in seriei/numari) that
-- start no later than this one.
-- zile_cm_episod is the query, as a one-row set the planner can put inline into a caller's
-- FROM (concedii_lunii); calcul_zile_cm gives its value.
CREATE OR REPLACE FUNCTION :schema.zile_cm_episod(p_serie text, p_numar text)
RETURNS TABLE (zile integer) LANGUAGE sql STABLE AS
$$
WITH acesta AS (
    SELECT c.dela,
           CASE WHEN coalesce(c.initial, true) OR coalesce(c.numari, '') = '' THEN c.serie ELSE c.seriei END AS serie0,
           CASE WHEN coalesce(c.initial, true) OR coalesce(c.numari, '') = '' THEN c.numar ELSE c.numari END AS numar0
    FROM :schema.concediimedicale c
    WHERE c.serie = p_serie AND c.numar = p_numar
    ORDER BY c.id
    LIMIT 1
)
SELECT coalesce(sum(c.panala - c.dela + 1), 0)::integer
FROM acesta a
CROSS JOIN LATERAL (
    SELECT i.dela, i.panala FROM :schema.concediimedicale i
    WHERE i.serie = a.serie0 AND i.numar = a.numar0
    UNION ALL
    SELECT u.dela, u.panala FROM :schema.concediimedicale u
    WHERE u.seriei = a.serie0 AND u.numari = a.numar0 AND NOT coalesce(u.initial, true)
) c
WHERE c.dela <= a.dela AND c.dela IS NOT NULL AND c.panala IS NOT NULL
$$;

CREATE OR REPLACE FUNCTION :schema.calcul_zile_cm(p_serie text, p_numar text)
RETURNS integer LANGUAGE sql STABLE AS
$$
SELECT e.zile FROM :schema.zile_cm_episod(p_serie, p_numar) e
$$;
