-- The number of rows held by the tables of a company schema: the length of the progress bar of
-- a backup or a restore. Only a company schema name is accepted.
CREATE OR REPLACE FUNCTION :schema.size_of_schema(p_schema text)
RETURNS integer LANGUAGE plpgsql STABLE AS
$$
DECLARE
    t record;
    total bigint := 0;
    randuri bigint;
BEGIN
    IF p_schema IS NULL OR p_schema !~ '^salarii[0-9]{4,}$' THEN
        RAISE EXCEPTION 'Schema % nu este a unei firme', p_schema;
    END IF;
    FOR t IN SELECT schemaname, tablename FROM pg_tables WHERE schemaname = p_schema LOOP
        EXECUTE format('SELECT count(*) FROM %I.%I', t.schemaname, t.tablename) INTO randuri;
        total := total + randuri;
    END LOOP;
    RETURN total;
END
$$;
