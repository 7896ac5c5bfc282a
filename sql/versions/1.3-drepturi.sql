-- Version 1.3: the rights held by the server.
--
-- The writes every user makes at an opening (the working month's parameters row, the law and
-- deduction rows of the parameter script, the usage log, the head office) now go through the
-- functions of functions/drepturi.sql, which check the user and the month themselves: the
-- visitors' group loses the direct writes on parametri, impozitar, log, punctelucru and sectii
-- that version 1.1 gave it for them. The clerks' groups keep what their names say.
--
-- The backup reads every sequence of the company (its last value): the groups of the users
-- who may back up (the clerks; the administrators own the schema) may read them, on what
-- exists and on what varnelt creates later.
DO $$
DECLARE
    schema_firma constant text := ':schema';
    proprietar oid := (SELECT oid FROM pg_roles WHERE rolname = 'varnelt');
    obiect record;
    secventa text;
BEGIN
    IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'varneltvizualizare') THEN
        FOR obiect IN
            SELECT to_regclass(schema_firma || '.' || s.tabela) AS tabela, s.drepturi
            FROM (VALUES ('log', 'INSERT'), ('parametri', 'INSERT, UPDATE'),
                         ('impozitar', 'INSERT, UPDATE, DELETE'), ('punctelucru', 'INSERT')) AS s (tabela, drepturi)
        LOOP
            CONTINUE WHEN obiect.tabela IS NULL;
            EXECUTE format('REVOKE %s ON TABLE %s FROM varneltvizualizare', obiect.drepturi, obiect.tabela);
            secventa := pg_get_serial_sequence(obiect.tabela::text, 'id');
            IF secventa IS NOT NULL THEN
                EXECUTE format('REVOKE USAGE ON SEQUENCE %s FROM varneltvizualizare', secventa);
            END IF;
        END LOOP;
        IF to_regclass(schema_firma || '.sectii') IS NOT NULL THEN
            EXECUTE format('REVOKE UPDATE (id_punctlucru) ON TABLE %I.sectii FROM varneltvizualizare', schema_firma);
        END IF;
    END IF;

    IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'varneltinserare') THEN
        EXECUTE format('GRANT SELECT ON ALL SEQUENCES IN SCHEMA %I TO varneltinserare', schema_firma);
        IF proprietar IS NOT NULL AND pg_has_role(current_user, proprietar, 'MEMBER') THEN
            EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE varnelt IN SCHEMA %I GRANT SELECT ON SEQUENCES TO varneltinserare',
                           schema_firma);
        END IF;
    END IF;
END
$$;
