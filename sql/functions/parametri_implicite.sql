-- The values of valori_legale for a month, as a JSON object {column: text}: for each column the
-- row that covers the month and starts last. Rows with a setting name take p_setari->>name when
-- the caller gives it; p_doar_fixe leaves those rows out.
CREATE OR REPLACE FUNCTION :schema.valori_legale_luna(p_luna integer, p_anul integer,
                                                      p_setari jsonb DEFAULT '{}',
                                                      p_doar_fixe boolean DEFAULT false)
RETURNS jsonb LANGUAGE sql STABLE AS
$$
SELECT coalesce(jsonb_object_agg(v.coloana, v.valoare), '{}'::jsonb)
FROM (
    SELECT DISTINCT ON (vl.coloana) vl.coloana,
           CASE WHEN vl.cheie_ini IS NOT NULL AND p_setari ? vl.cheie_ini
                THEN p_setari ->> vl.cheie_ini ELSE vl.valoare END AS valoare,
           vl.cheie_ini
    FROM :schema.valori_legale vl
    WHERE vl.valabil_dela <= make_date(p_anul, p_luna, 1)
      AND (vl.valabil_panala IS NULL OR vl.valabil_panala >= make_date(p_anul, p_luna, 1))
    ORDER BY vl.coloana, vl.valabil_dela DESC
) v
WHERE NOT (p_doar_fixe AND v.cheie_ini IS NOT NULL)
$$;

-- Writes the given values (JSON object {column: text}) into the month's parametri row. A whole
-- number column takes the value without its fraction. Columns that the object does not name,
-- and values that already hold, are left alone. Returns true when the row changed.
CREATE OR REPLACE FUNCTION :schema.parametri_scrie(p_luna integer, p_anul integer, p_valori jsonb)
RETURNS boolean LANGUAGE plpgsql AS
$$
DECLARE
    coloane text;
    valori text;
    modificat integer;
BEGIN
    SELECT string_agg(quote_ident(a.attname), ', ' ORDER BY a.attnum),
           string_agg(CASE WHEN a.atttypid IN ('integer'::regtype, 'smallint'::regtype, 'bigint'::regtype)
                           THEN format('trunc((%L)::numeric)::%s', p_valori ->> a.attname, format_type(a.atttypid, a.atttypmod))
                           ELSE format('(%L)::%s', p_valori ->> a.attname, format_type(a.atttypid, a.atttypmod)) END,
                      ', ' ORDER BY a.attnum)
      INTO coloane, valori
    FROM pg_attribute a
    WHERE a.attrelid = ':schema.parametri'::regclass AND a.attnum > 0 AND NOT a.attisdropped
      AND p_valori ? a.attname AND a.attname NOT IN ('id', 'luna', 'anul');
    IF coloane IS NULL THEN
        RETURN false;
    END IF;
    EXECUTE format('UPDATE :schema.parametri SET (%1$s) = ROW(%2$s) '
                   'WHERE luna = $1 AND anul = $2 AND (%1$s) IS DISTINCT FROM (%2$s)', coloane, valori)
      USING p_luna, p_anul;
    GET DIAGNOSTICS modificat = ROW_COUNT;
    RETURN modificat > 0;
END
$$;

-- Re-applies to a month the values fixed by the law for its period (the rows of valori_legale
-- without a setting name). The parameter script of the upgrade runs it over the months of
-- current law, so a month created by the month close gets the law of its own period.
CREATE OR REPLACE FUNCTION :schema.parametri_lege(p_luna integer, p_anul integer)
RETURNS boolean LANGUAGE sql AS
$$
SELECT :schema.parametri_scrie(p_luna, p_anul, :schema.valori_legale_luna(p_luna, p_anul, '{}', true))
$$;

-- "Valori implicite": fills the parametri row of a month with the default values of its period
-- and returns it; the row is created when it does not exist. p_setari holds the installation's
-- settings of the default-values section (keys such as "SalariuMinim", "ProcentImpozit"); a
-- missing key takes the value of valori_legale. Besides those values the routine sets the
-- month name, the working days (zile_lucratoare_luna: the holiday calendar, else the shared
-- table zilelucratoare, else 21) and the advance days (Monday to Friday among the days 1 to
-- 15). The start-up, for a month without parameters, and the parameters window both call it;
-- the deduction rows of the month follow through the trigger on parametri.
CREATE OR REPLACE FUNCTION :schema.parametri_implicite(p_luna integer, p_anul integer,
                                                       p_setari jsonb DEFAULT '{}')
RETURNS SETOF :schema.parametri LANGUAGE plpgsql AS
$$
DECLARE
    nume_luni constant text[] := ARRAY['Ianuarie', 'Februarie', 'Martie', 'Aprilie', 'Mai', 'Iunie',
                                       'Iulie', 'August', 'Septembrie', 'Octombrie', 'Noiembrie',
                                       'Decembrie'];
    inceput date := make_date(p_anul, p_luna, 1);
BEGIN
    IF p_luna NOT BETWEEN 1 AND 12 THEN
        RAISE EXCEPTION 'Luna % nu exista', p_luna;
    END IF;

    INSERT INTO :schema.parametri (luna, anul) VALUES (p_luna, p_anul)
    ON CONFLICT (luna, anul) DO NOTHING;
    UPDATE :schema.parametri
       SET numeluna = nume_luni[p_luna],
           zilelucratoare = :schema.zile_lucratoare_luna(p_luna, p_anul),
           zileavans = (SELECT count(*) FROM generate_series(inceput, inceput + 14, interval '1 day') AS d
                        WHERE extract(isodow FROM d) < 6)
     WHERE luna = p_luna AND anul = p_anul;
    PERFORM :schema.parametri_scrie(p_luna, p_anul, :schema.valori_legale_luna(p_luna, p_anul, coalesce(p_setari, '{}')));
    RETURN QUERY SELECT * FROM :schema.parametri WHERE luna = p_luna AND anul = p_anul;
END
$$;
