-- Version 1.1: a personnel number (marca) belongs to one employee. The unique index is made
-- only where no two employees share a number already; otherwise the numbers they share are
-- reported (a warning of the upgrade) and the company goes on without the index until they
-- are told apart: the employee record refuses a number of another employee either way.
DO $$
DECLARE
    dubluri text;
BEGIN
    SELECT string_agg(format('%s (%s salariati)', d.marca, d.n), ', ' ORDER BY d.marca) INTO dubluri
    FROM (SELECT marca, count(*) AS n FROM :schema.personal
          WHERE coalesce(marca, '') <> '' GROUP BY marca HAVING count(*) > 1) d;
    IF dubluri IS NULL THEN
        CREATE UNIQUE INDEX IF NOT EXISTS personal_marca_unica ON :schema.personal (marca)
            WHERE marca <> '';
    ELSE
        RAISE WARNING 'Marci date mai multor salariati: %. Corectati-le in fisa salariatului.', dubluri;
    END IF;
END
$$;
