-- The listing of one cause of the time system.
--
-- arhiva holds the records of one listing (marca, data, minute), written by the program in the
-- listing's transaction. golire_arhiva() empties it, prezenta_pe_causale() arranges it.

-- The exact sum of numbers, its state the running total itself (numeric_add, as + adds): the
-- same figure and scale as sum(numeric), without sum's larger state per group, which counts
-- when one group holds 31 of them.
CREATE OR REPLACE AGGREGATE :schema.adunare(numeric) (
    SFUNC = numeric_add,
    STYPE = numeric,
    COMBINEFUNC = numeric_add,
    PARALLEL = SAFE
);

-- The emptying of arhiva at the start of a listing, with TRUNCATE: no dead rows are left for the
-- listing to read past, and the records copied in after it in the same transaction may be
-- written frozen. It runs with its owner's rights, since the groups hold no TRUNCATE right; the
-- connected user (session_user) must hold the rights the listing writes with, INSERT and DELETE
-- on arhiva, which the clerks' groups give and the visitors' does not. The TRUNCATE holds
-- arhiva (ACCESS EXCLUSIVE) to the end of the caller's transaction, so another workstation's
-- listing waits for this one's end.
CREATE OR REPLACE FUNCTION :schema.golire_arhiva()
RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS
$$
BEGIN
    IF NOT (has_table_privilege(session_user, ':schema.arhiva', 'INSERT')
            AND has_table_privilege(session_user, ':schema.arhiva', 'DELETE')) THEN
        RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'Nu aveti drepturi pentru a accesa aceasta prelucrare !';
    END IF;
    TRUNCATE TABLE :schema.arhiva;
END
$$;

-- The day of the month of a date. Declared VOLATILE, which it is not, so that a subquery that
-- takes it in its select list is kept whole by the planner: merged into the query above, the day
-- would be taken again in each of the 31 filters of prezenta_pe_causale(). Its body is put in
-- place of each call, so it costs no call of its own. PARALLEL SAFE: unlike OFFSET 0, the other
-- way of keeping a subquery whole, it leaves the records' scan and sums to parallel workers.
CREATE OR REPLACE FUNCTION :schema.ziua_lunii(d date)
RETURNS integer LANGUAGE sql VOLATILE PARALLEL SAFE AS
$$ SELECT date_part('day', d)::integer $$;

-- One row per person, the day's time in hours with two decimals in zl1 .. zl31 (the records
-- hold minutes; a day without a record is null). A person's records of one day are added up.
-- The badge code is "001" and the personnel number in six digits: nume is that employee's name
-- and first name, marca his number; a code that no employee carries is listed under the code
-- itself (nume and marca the code), so that no time is dropped.
--
-- One pass over arhiva: the records grouped by code, each day's minutes added up in its own
-- column (31 sums of a small state each), the hours rounded once per day at the end. The day is
-- taken once per record (date_part gives it as a float8, exact for 1..31 and cheaper than
-- extract's numeric). The work memory lets the groups of a month's records stay in memory.
-- The scan and the sums are shared among parallel workers, each adding up the records of the
-- pages it reads, their sums then added up by code (adunare's COMBINEFUNC): the same exact
-- figures, whichever worker read a record. The planner gives one worker to an arhiva of 512kB
-- and one more at each threefold, up to 4 (reached at 13.5 MB; a month of 10,000 people is
-- 22 MB); a smaller arhiva, or a server without free workers, is read by the listing's own
-- process alone, with the same rows.
CREATE OR REPLACE FUNCTION :schema.prezenta_pe_causale()
RETURNS TABLE (nume text, marca text,
               zl1 numeric, zl2 numeric, zl3 numeric, zl4 numeric, zl5 numeric, zl6 numeric, zl7 numeric,
               zl8 numeric, zl9 numeric, zl10 numeric, zl11 numeric, zl12 numeric, zl13 numeric, zl14 numeric,
               zl15 numeric, zl16 numeric, zl17 numeric, zl18 numeric, zl19 numeric, zl20 numeric, zl21 numeric,
               zl22 numeric, zl23 numeric, zl24 numeric, zl25 numeric, zl26 numeric, zl27 numeric, zl28 numeric,
               zl29 numeric, zl30 numeric, zl31 numeric)
LANGUAGE sql STABLE SET work_mem = '32MB' SET max_parallel_workers_per_gather = 4
    SET min_parallel_table_scan_size = '512kB' AS
$$
WITH angajati AS (
    -- the first employee of each whole personnel number (of 1 to 18 digits, blanks around it
    -- trimmed); the digits are told by trimming them away, cheaper than a pattern, and the
    -- number is read only from such a text
    SELECT DISTINCT ON (n.numar) n.numar, n.marca, n.nume
    FROM (SELECT CASE WHEN length(btrim(p.marca)) BETWEEN 1 AND 18 AND ltrim(btrim(p.marca), '0123456789') = ''
                      THEN btrim(p.marca)::bigint END AS numar,
                 p.marca, coalesce(p.nume, '') || ' ' || coalesce(p.prenume, '') AS nume, p.id
          FROM :schema.personal p
          OFFSET 0) n
    WHERE n.numar IS NOT NULL
    ORDER BY n.numar, n.id
)
SELECT coalesce(e.nume, c.cod), coalesce(e.marca, c.cod),
       round(c.z1 / 60.0, 2), round(c.z2 / 60.0, 2), round(c.z3 / 60.0, 2), round(c.z4 / 60.0, 2),
       round(c.z5 / 60.0, 2), round(c.z6 / 60.0, 2), round(c.z7 / 60.0, 2), round(c.z8 / 60.0, 2),
       round(c.z9 / 60.0, 2), round(c.z10 / 60.0, 2), round(c.z11 / 60.0, 2), round(c.z12 / 60.0, 2),
       round(c.z13 / 60.0, 2), round(c.z14 / 60.0, 2), round(c.z15 / 60.0, 2), round(c.z16 / 60.0, 2),
       round(c.z17 / 60.0, 2), round(c.z18 / 60.0, 2), round(c.z19 / 60.0, 2), round(c.z20 / 60.0, 2),
       round(c.z21 / 60.0, 2), round(c.z22 / 60.0, 2), round(c.z23 / 60.0, 2), round(c.z24 / 60.0, 2),
       round(c.z25 / 60.0, 2), round(c.z26 / 60.0, 2), round(c.z27 / 60.0, 2), round(c.z28 / 60.0, 2),
       round(c.z29 / 60.0, 2), round(c.z30 / 60.0, 2), round(c.z31 / 60.0, 2)
-- each code's minutes of each day; the day taken once per record (ziua_lunii keeps the records'
-- subquery whole); a subquery here, not a CTE, which would be materialized for its volatile call
FROM (SELECT r.cod,
           :schema.adunare(r.minute) FILTER (WHERE r.zi = 1) AS z1,
           :schema.adunare(r.minute) FILTER (WHERE r.zi = 2) AS z2,
           :schema.adunare(r.minute) FILTER (WHERE r.zi = 3) AS z3,
           :schema.adunare(r.minute) FILTER (WHERE r.zi = 4) AS z4,
           :schema.adunare(r.minute) FILTER (WHERE r.zi = 5) AS z5,
           :schema.adunare(r.minute) FILTER (WHERE r.zi = 6) AS z6,
           :schema.adunare(r.minute) FILTER (WHERE r.zi = 7) AS z7,
           :schema.adunare(r.minute) FILTER (WHERE r.zi = 8) AS z8,
           :schema.adunare(r.minute) FILTER (WHERE r.zi = 9) AS z9,
           :schema.adunare(r.minute) FILTER (WHERE r.zi = 10) AS z10,
           :schema.adunare(r.minute) FILTER (WHERE r.zi = 11) AS z11,
           :schema.adunare(r.minute) FILTER (WHERE r.zi = 12) AS z12,
           :schema.adunare(r.minute) FILTER (WHERE r.zi = 13) AS z13,
           :schema.adunare(r.minute) FILTER (WHERE r.zi = 14) AS z14,
           :schema.adunare(r.minute) FILTER (WHERE r.zi = 15) AS z15,
           :schema.adunare(r.minute) FILTER (WHERE r.zi = 16) AS z16,
           :schema.adunare(r.minute) FILTER (WHERE r.zi = 17) AS z17,
           :schema.adunare(r.minute) FILTER (WHERE r.zi = 18) AS z18,
           :schema.adunare(r.minute) FILTER (WHERE r.zi = 19) AS z19,
           :schema.adunare(r.minute) FILTER (WHERE r.zi = 20) AS z20,
           :schema.adunare(r.minute) FILTER (WHERE r.zi = 21) AS z21,
           :schema.adunare(r.minute) FILTER (WHERE r.zi = 22) AS z22,
           :schema.adunare(r.minute) FILTER (WHERE r.zi = 23) AS z23,
           :schema.adunare(r.minute) FILTER (WHERE r.zi = 24) AS z24,
           :schema.adunare(r.minute) FILTER (WHERE r.zi = 25) AS z25,
           :schema.adunare(r.minute) FILTER (WHERE r.zi = 26) AS z26,
           :schema.adunare(r.minute) FILTER (WHERE r.zi = 27) AS z27,
           :schema.adunare(r.minute) FILTER (WHERE r.zi = 28) AS z28,
           :schema.adunare(r.minute) FILTER (WHERE r.zi = 29) AS z29,
           :schema.adunare(r.minute) FILTER (WHERE r.zi = 30) AS z30,
           :schema.adunare(r.minute) FILTER (WHERE r.zi = 31) AS z31
    FROM (SELECT coalesce(a.marca, '') AS cod, :schema.ziua_lunii(a.data) AS zi,
                 coalesce(a.minute, 0) AS minute
          FROM :schema.arhiva a
          WHERE a.data IS NOT NULL) r
    GROUP BY r.cod) c
-- the number is read only from a code of that form ("001" and six digits), whatever order the
-- join's plan takes its conditions in (another code's digits would not read as a number)
LEFT JOIN angajati e
       ON e.numar = CASE WHEN length(c.cod) = 9 AND left(c.cod, 3) = '001' AND ltrim(substr(c.cod, 4), '0123456789') = ''
                         THEN substr(c.cod, 4)::bigint END
$$;
