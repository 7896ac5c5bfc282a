-- Empties every table of a company schema (the restore of a backup reloads them), resetting the
-- sequences of their keys. Only a company schema name (salarii and four or more digits) is
-- accepted. Returns the number of tables emptied.
CREATE OR REPLACE FUNCTION :schema.empty_schema(p_schema text)
RETURNS integer LANGUAGE plpgsql AS
$$
DECLARE
    tabele text;
    numar integer;
BEGIN
    IF p_schema IS NULL OR p_schema !~ '^salarii[0-9]{4,}$' THEN
        RAISE EXCEPTION 'Schema % nu este a unei firme', p_schema;
    END IF;
    SELECT string_agg(format('%I.%I', schemaname, tablename), ', '), count(*)
      INTO tabele, numar
    FROM pg_tables WHERE schemaname = p_schema;
    IF numar > 0 THEN
        EXECUTE 'TRUNCATE TABLE ' || tabele || ' RESTART IDENTITY';
    END IF;
    RETURN numar;
END
$$;
