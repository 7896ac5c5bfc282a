-- Version 1.1: the rights of the role groups on the company schema.
--
-- The group varnelt (the administrators) owns the schema and everything in it: any member of
-- varnelt may upgrade or delete the company, and the user who made it owns nothing of it, so
-- that user can be dropped. The other groups get what their names say on every table:
-- varneltvizualizare SELECT, varneltinserare INSERT (and the sequences behind the keys),
-- varneltmodificare UPDATE, varneltstergere DELETE; the default privileges give the same on
-- whatever later versions create as varnelt. A group the server lacks is passed over.
--
-- Every user, visitors included, writes a few rows when a company is opened: the usage log,
-- the working month's parameters (the client switches, the law values of the parameter
-- script, a month that has no row yet) with their deduction rows, and the head office of a
-- company without work points. The visitors' group gets exactly those writes.
DO $$
DECLARE
    schema_firma constant text := ':schema';
    spatiu oid := (SELECT oid FROM pg_namespace WHERE nspname = ':schema');
    proprietar oid := (SELECT oid FROM pg_roles WHERE rolname = 'varnelt');
    obiect record;
    secventa text;
BEGIN
    -- The owner. Tables first: their sequences and indexes follow them.
    IF proprietar IS NOT NULL AND pg_has_role(current_user, proprietar, 'MEMBER') THEN
        IF (SELECT nspowner FROM pg_namespace WHERE oid = spatiu) <> proprietar THEN
            EXECUTE format('ALTER SCHEMA %I OWNER TO varnelt', schema_firma);
        END IF;
        FOR obiect IN
            SELECT c.oid::regclass AS nume,
                   CASE c.relkind WHEN 'v' THEN 'VIEW' WHEN 'm' THEN 'MATERIALIZED VIEW'
                                  WHEN 'f' THEN 'FOREIGN TABLE' ELSE 'TABLE' END AS fel
            FROM pg_class c
            WHERE c.relnamespace = spatiu AND c.relkind IN ('r', 'p', 'v', 'm', 'f') AND c.relowner <> proprietar
        LOOP
            EXECUTE format('ALTER %s %s OWNER TO varnelt', obiect.fel, obiect.nume);
        END LOOP;
        FOR obiect IN
            SELECT c.oid::regclass AS nume FROM pg_class c
            WHERE c.relnamespace = spatiu AND c.relkind = 'S' AND c.relowner <> proprietar
        LOOP
            EXECUTE format('ALTER SEQUENCE %s OWNER TO varnelt', obiect.nume);
        END LOOP;
        FOR obiect IN
            SELECT p.oid::regprocedure AS nume FROM pg_proc p
            WHERE p.pronamespace = spatiu AND p.proowner <> proprietar
        LOOP
            EXECUTE format('ALTER FUNCTION %s OWNER TO varnelt', obiect.nume);
        END LOOP;
        -- Types of their own (not the row types of tables, nor array types).
        FOR obiect IN
            SELECT t.oid::regtype AS nume FROM pg_type t
            WHERE t.typnamespace = spatiu AND t.typowner <> proprietar AND t.typelem = 0
              AND (t.typtype IN ('e', 'd', 'r')
                   OR (t.typtype = 'c' AND (SELECT relkind FROM pg_class WHERE oid = t.typrelid) = 'c'))
        LOOP
            EXECUTE format('ALTER TYPE %s OWNER TO varnelt', obiect.nume);
        END LOOP;
    END IF;

    -- Each group what its name says, on what exists and on what varnelt creates later.
    FOR obiect IN
        SELECT d.grup, d.drept
        FROM (VALUES ('varneltvizualizare', 'SELECT'), ('varneltinserare', 'INSERT'),
                     ('varneltmodificare', 'UPDATE'), ('varneltstergere', 'DELETE')) AS d (grup, drept)
        JOIN pg_roles r ON r.rolname = d.grup
    LOOP
        EXECUTE format('GRANT USAGE ON SCHEMA %I TO %I', schema_firma, obiect.grup);
        EXECUTE format('GRANT %s ON ALL TABLES IN SCHEMA %I TO %I', obiect.drept, schema_firma, obiect.grup);
        IF obiect.drept = 'INSERT' THEN
            EXECUTE format('GRANT USAGE ON ALL SEQUENCES IN SCHEMA %I TO %I', schema_firma, obiect.grup);
        END IF;
        IF proprietar IS NOT NULL AND pg_has_role(current_user, proprietar, 'MEMBER') THEN
            EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE varnelt IN SCHEMA %I GRANT %s ON TABLES TO %I',
                           schema_firma, obiect.drept, obiect.grup);
            IF obiect.drept = 'INSERT' THEN
                EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE varnelt IN SCHEMA %I GRANT USAGE ON SEQUENCES TO %I',
                               schema_firma, obiect.grup);
            END IF;
        END IF;
    END LOOP;

    -- The writes of an opening, for every user.
    IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'varneltvizualizare') THEN
        FOR obiect IN
            SELECT to_regclass(schema_firma || '.' || s.tabela) AS tabela, s.drepturi
            FROM (VALUES ('log', 'INSERT'), ('parametri', 'INSERT, UPDATE'),
                         ('impozitar', 'INSERT, UPDATE, DELETE'), ('punctelucru', 'INSERT'),
                         ('sectii', 'UPDATE (id_punctlucru)')) AS s (tabela, drepturi)
        LOOP
            CONTINUE WHEN obiect.tabela IS NULL;
            EXECUTE format('GRANT %s ON TABLE %s TO varneltvizualizare', obiect.drepturi, obiect.tabela);
            secventa := pg_get_serial_sequence(obiect.tabela::text, 'id');
            IF secventa IS NOT NULL AND obiect.drepturi LIKE '%INSERT%' THEN
                EXECUTE format('GRANT USAGE ON SEQUENCE %s TO varneltvizualizare', secventa);
            END IF;
        END LOOP;
    END IF;
END
$$;

-- What follows in this version (the stored functions, the stamp of the company row) runs as
-- varnelt, so that the functions made here for the first time belong to it too; the switch
-- ends with this version's transaction. A server without the group, or whose company list
-- varnelt may not update, keeps the connected role.
SELECT set_config('role', 'varnelt', true)
FROM pg_roles r
WHERE r.rolname = 'varnelt'
  AND pg_has_role(session_user, r.oid, 'MEMBER')
  AND (SELECT nspowner FROM pg_namespace WHERE nspname = ':schema') = r.oid
  AND CASE WHEN to_regclass('public.scheme_salarii') IS NULL THEN false
           ELSE has_table_privilege(r.oid, 'public.scheme_salarii', 'SELECT')
                AND has_table_privilege(r.oid, 'public.scheme_salarii', 'UPDATE') END;
