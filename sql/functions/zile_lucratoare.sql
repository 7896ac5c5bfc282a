-- Working days: Monday to Friday less the days off of the holiday calendar
-- (public.zile_sarbatori, rows with sarbatoare true). One count for every caller: the month
-- total of the parameters, the part of a month of the medical leave and the tax-free slice of
-- the pay run.

-- The working days from p_dela to p_panala, both included; 0 for an empty range.
CREATE OR REPLACE FUNCTION :schema.zile_lucratoare(p_dela date, p_panala date)
RETURNS integer LANGUAGE sql STABLE AS
$$
SELECT count(*)::integer
FROM generate_series(p_dela, p_panala, interval '1 day') AS zi
WHERE extract(isodow FROM zi) < 6
  AND NOT EXISTS (SELECT 1 FROM public.zile_sarbatori zs
                  WHERE zs.data = zi::date AND zs.sarbatoare IS TRUE)
$$;

-- The working days of a month. A year the calendar holds any day off of is covered by it, and
-- its months are counted, so a holiday added later changes its month. A month of a year the
-- calendar does not cover takes the shared table zilelucratoare (its first row of the month);
-- 21 where neither knows the month.
CREATE OR REPLACE FUNCTION :schema.zile_lucratoare_luna(p_luna integer, p_anul integer)
RETURNS integer LANGUAGE plpgsql STABLE AS
$$
DECLARE
    inceput date := make_date(p_anul, p_luna, 1);
    zile integer;
BEGIN
    IF EXISTS (SELECT 1 FROM public.zile_sarbatori zs
               WHERE zs.data >= make_date(p_anul, 1, 1) AND zs.data < make_date(p_anul + 1, 1, 1)
                 AND zs.sarbatoare IS TRUE) THEN
        RETURN :schema.zile_lucratoare(inceput, (inceput + interval '1 month' - interval '1 day')::date);
    END IF;
    IF to_regclass('public.zilelucratoare') IS NOT NULL THEN
        EXECUTE 'SELECT z.zilelucratoare FROM public.zilelucratoare z
                 WHERE z.luna = $1 AND z.anul = $2 ORDER BY z.id LIMIT 1'
          INTO zile USING p_luna, p_anul;
    END IF;
    RETURN coalesce(zile, 21);
END
$$;
