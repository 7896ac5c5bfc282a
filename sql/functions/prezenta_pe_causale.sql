-- The listing of one cause of the time system (arhiva, filled for it by the program): one row
-- per person, the day's time in hours with two decimals in zl1 .. zl31 (the records hold
-- minutes; a day without a record is null). A person's records of one day are added up. The
-- badge code is "001" and the personnel number in six digits: nume is that employee's name and
-- first name, marca his number; a code that no employee carries is listed under the code itself
-- (nume and marca the code), so that no time is dropped.
CREATE OR REPLACE FUNCTION :schema.prezenta_pe_causale()
RETURNS TABLE (nume text, marca text,
               zl1 numeric, zl2 numeric, zl3 numeric, zl4 numeric, zl5 numeric, zl6 numeric, zl7 numeric,
               zl8 numeric, zl9 numeric, zl10 numeric, zl11 numeric, zl12 numeric, zl13 numeric, zl14 numeric,
               zl15 numeric, zl16 numeric, zl17 numeric, zl18 numeric, zl19 numeric, zl20 numeric, zl21 numeric,
               zl22 numeric, zl23 numeric, zl24 numeric, zl25 numeric, zl26 numeric, zl27 numeric, zl28 numeric,
               zl29 numeric, zl30 numeric, zl31 numeric)
LANGUAGE sql STABLE AS
$$
WITH angajati AS (
    -- the first employee of each whole personnel number
    SELECT DISTINCT ON (btrim(p.marca)::bigint) btrim(p.marca)::bigint AS numar, p.marca,
           coalesce(p.nume, '') || ' ' || coalesce(p.prenume, '') AS nume
    FROM :schema.personal p
    WHERE btrim(p.marca) ~ '^[0-9]{1,18}$'
    ORDER BY btrim(p.marca)::bigint, p.id
),
zile AS (
    SELECT coalesce(a.marca, '') AS cod, extract(day FROM a.data)::integer AS zi, sum(coalesce(a.minute, 0)) AS minute
    FROM :schema.arhiva a
    WHERE a.data IS NOT NULL
    GROUP BY 1, 2
),
persoane AS (
    SELECT z.cod, z.zi, z.minute, coalesce(e.nume, z.cod) AS nume, coalesce(e.marca, z.cod) AS marca
    FROM zile z
    LEFT JOIN angajati e ON z.cod ~ '^001[0-9]{6}$' AND e.numar = substr(z.cod, 4)::bigint
)
SELECT nume, marca,
       round(sum(minute) FILTER (WHERE zi = 1) / 60.0, 2), round(sum(minute) FILTER (WHERE zi = 2) / 60.0, 2),
       round(sum(minute) FILTER (WHERE zi = 3) / 60.0, 2), round(sum(minute) FILTER (WHERE zi = 4) / 60.0, 2),
       round(sum(minute) FILTER (WHERE zi = 5) / 60.0, 2), round(sum(minute) FILTER (WHERE zi = 6) / 60.0, 2),
       round(sum(minute) FILTER (WHERE zi = 7) / 60.0, 2), round(sum(minute) FILTER (WHERE zi = 8) / 60.0, 2),
       round(sum(minute) FILTER (WHERE zi = 9) / 60.0, 2), round(sum(minute) FILTER (WHERE zi = 10) / 60.0, 2),
       round(sum(minute) FILTER (WHERE zi = 11) / 60.0, 2), round(sum(minute) FILTER (WHERE zi = 12) / 60.0, 2),
       round(sum(minute) FILTER (WHERE zi = 13) / 60.0, 2), round(sum(minute) FILTER (WHERE zi = 14) / 60.0, 2),
       round(sum(minute) FILTER (WHERE zi = 15) / 60.0, 2), round(sum(minute) FILTER (WHERE zi = 16) / 60.0, 2),
       round(sum(minute) FILTER (WHERE zi = 17) / 60.0, 2), round(sum(minute) FILTER (WHERE zi = 18) / 60.0, 2),
       round(sum(minute) FILTER (WHERE zi = 19) / 60.0, 2), round(sum(minute) FILTER (WHERE zi = 20) / 60.0, 2),
       round(sum(minute) FILTER (WHERE zi = 21) / 60.0, 2), round(sum(minute) FILTER (WHERE zi = 22) / 60.0, 2),
       round(sum(minute) FILTER (WHERE zi = 23) / 60.0, 2), round(sum(minute) FILTER (WHERE zi = 24) / 60.0, 2),
       round(sum(minute) FILTER (WHERE zi = 25) / 60.0, 2), round(sum(minute) FILTER (WHERE zi = 26) / 60.0, 2),
       round(sum(minute) FILTER (WHERE zi = 27) / 60.0, 2), round(sum(minute) FILTER (WHERE zi = 28) / 60.0, 2),
       round(sum(minute) FILTER (WHERE zi = 29) / 60.0, 2), round(sum(minute) FILTER (WHERE zi = 30) / 60.0, 2),
       round(sum(minute) FILTER (WHERE zi = 31) / 60.0, 2)
FROM persoane
GROUP BY cod, nume, marca
$$;
