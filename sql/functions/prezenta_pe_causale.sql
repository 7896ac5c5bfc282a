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
    -- date_part gives the day as a float8, exact for 1..31 and cheaper than extract's numeric
    SELECT coalesce(a.marca, '') AS cod, date_part('day', a.data)::integer AS zi, sum(coalesce(a.minute, 0)) AS minute
    FROM :schema.arhiva a
    WHERE a.data IS NOT NULL
    GROUP BY 1, 2
),
coduri AS (
    -- each code's days and their hours, side by side
    SELECT cod, array_agg(zi) AS zi, array_agg(round(minute / 60.0, 2)) AS ore
    FROM zile
    GROUP BY cod
)
SELECT coalesce(e.nume, c.cod), coalesce(e.marca, c.cod),
       c.ore[array_position(c.zi, 1)], c.ore[array_position(c.zi, 2)], c.ore[array_position(c.zi, 3)], c.ore[array_position(c.zi, 4)],
       c.ore[array_position(c.zi, 5)], c.ore[array_position(c.zi, 6)], c.ore[array_position(c.zi, 7)], c.ore[array_position(c.zi, 8)],
       c.ore[array_position(c.zi, 9)], c.ore[array_position(c.zi, 10)], c.ore[array_position(c.zi, 11)], c.ore[array_position(c.zi, 12)],
       c.ore[array_position(c.zi, 13)], c.ore[array_position(c.zi, 14)], c.ore[array_position(c.zi, 15)], c.ore[array_position(c.zi, 16)],
       c.ore[array_position(c.zi, 17)], c.ore[array_position(c.zi, 18)], c.ore[array_position(c.zi, 19)], c.ore[array_position(c.zi, 20)],
       c.ore[array_position(c.zi, 21)], c.ore[array_position(c.zi, 22)], c.ore[array_position(c.zi, 23)], c.ore[array_position(c.zi, 24)],
       c.ore[array_position(c.zi, 25)], c.ore[array_position(c.zi, 26)], c.ore[array_position(c.zi, 27)], c.ore[array_position(c.zi, 28)],
       c.ore[array_position(c.zi, 29)], c.ore[array_position(c.zi, 30)], c.ore[array_position(c.zi, 31)]
FROM coduri c
LEFT JOIN angajati e ON c.cod ~ '^001[0-9]{6}$' AND e.numar = substr(c.cod, 4)::bigint
$$;
