-- After the restore of a backup: every sequence of a company schema that feeds a key (through
-- the default of a column, or owned by a column) is moved past the largest value the stored
-- rows hold, so it hands out keys they do not use. A sequence already past them keeps its
-- state (a restored setval stays as it was); none is ever moved back. Only a company schema
-- name (salarii and four or more digits) is accepted. Returns the number of sequences moved.
CREATE OR REPLACE FUNCTION public.reset_only_seq(p_schema text)
RETURNS integer LANGUAGE plpgsql AS
$$
DECLARE
    legatura record;
    maxim numeric;
    ultima bigint;
    apelata boolean;
    pas bigint;
    urmatoarea numeric;
    mutate integer := 0;
BEGIN
    IF p_schema IS NULL OR p_schema !~ '^salarii[0-9]{4,}$' THEN
        RAISE EXCEPTION 'Schema % nu este a unei firme', p_schema;
    END IF;
    FOR legatura IN
        -- the defaults that call nextval of a sequence of the schema
        SELECT s.oid AS secventa, ad.adrelid AS tabela, a.attname AS coloana
        FROM pg_class s
        JOIN pg_namespace n ON n.oid = s.relnamespace
        JOIN pg_depend d ON d.refclassid = 'pg_class'::regclass AND d.refobjid = s.oid
                        AND d.classid = 'pg_attrdef'::regclass
        JOIN pg_attrdef ad ON ad.oid = d.objid
        JOIN pg_attribute a ON a.attrelid = ad.adrelid AND a.attnum = ad.adnum
        WHERE s.relkind = 'S' AND n.nspname = p_schema
          AND a.atttypid IN ('int2'::regtype, 'int4'::regtype, 'int8'::regtype, 'numeric'::regtype)
        UNION
        -- the sequences owned by a column (serial, identity)
        SELECT s.oid, d.refobjid, a.attname
        FROM pg_class s
        JOIN pg_namespace n ON n.oid = s.relnamespace
        JOIN pg_depend d ON d.classid = 'pg_class'::regclass AND d.objid = s.oid
                        AND d.refclassid = 'pg_class'::regclass AND d.refobjsubid > 0 AND d.deptype IN ('a', 'i')
        JOIN pg_attribute a ON a.attrelid = d.refobjid AND a.attnum = d.refobjsubid
        WHERE s.relkind = 'S' AND n.nspname = p_schema
          AND a.atttypid IN ('int2'::regtype, 'int4'::regtype, 'int8'::regtype, 'numeric'::regtype)
        ORDER BY 1, 2, 3
    LOOP
        EXECUTE format('SELECT max(%I)::numeric FROM %s', legatura.coloana, legatura.tabela::regclass) INTO maxim;
        CONTINUE WHEN maxim IS NULL;
        EXECUTE format('SELECT last_value, is_called FROM %s', legatura.secventa::regclass) INTO ultima, apelata;
        SELECT seqincrement INTO pas FROM pg_sequence WHERE seqrelid = legatura.secventa;
        urmatoarea := CASE WHEN apelata THEN ultima + pas ELSE ultima END;
        IF pas > 0 AND maxim >= urmatoarea THEN
            PERFORM setval(legatura.secventa::regclass, trunc(maxim)::bigint, true);
            mutate := mutate + 1;
        END IF;
    END LOOP;
    RETURN mutate;
END
$$;

-- Like the other shared objects, the function belongs to the group varnelt (the
-- administrators), so any of them may replace it; every user may call it.
DO $$
DECLARE
    proprietar oid := (SELECT oid FROM pg_roles WHERE rolname = 'varnelt');
    functia oid := 'public.reset_only_seq(text)'::regprocedure;
BEGIN
    IF proprietar IS NOT NULL AND pg_has_role(current_user, proprietar, 'MEMBER')
       AND (SELECT proowner FROM pg_proc WHERE oid = functia) <> proprietar
       AND pg_has_role(current_user, (SELECT proowner FROM pg_proc WHERE oid = functia), 'MEMBER') THEN
        ALTER FUNCTION public.reset_only_seq(text) OWNER TO varnelt;
    END IF;
END
$$;
