-- A new company: its schema. The rest of the schema comes from the upgrade entries of
-- update.xml, which a new company (version 0.0) receives all at its first opening.
-- The program runs this script as the group varnelt when the user may act as it, so the
-- schema and what is created in it belong to the administrators' group.
CREATE SCHEMA IF NOT EXISTS :schema;

-- The role groups' rights on the schema and on every table and sequence varnelt creates in it:
-- varneltvizualizare reads, varneltinserare inserts (with the sequences behind the keys),
-- varneltmodificare updates, varneltstergere deletes. A group the server lacks is passed over;
-- version 1.1 of update.xml grants the same on what exists.
DO $$
DECLARE
    proprietar oid := (SELECT oid FROM pg_roles WHERE rolname = 'varnelt');
    grup record;
BEGIN
    FOR grup IN
        SELECT d.nume, d.drept
        FROM (VALUES ('varneltvizualizare', 'SELECT'), ('varneltinserare', 'INSERT'),
                     ('varneltmodificare', 'UPDATE'), ('varneltstergere', 'DELETE')) AS d (nume, drept)
        JOIN pg_roles r ON r.rolname = d.nume
    LOOP
        EXECUTE format('GRANT USAGE ON SCHEMA %I TO %I', ':schema', grup.nume);
        IF proprietar IS NOT NULL AND pg_has_role(current_user, proprietar, 'MEMBER') THEN
            EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE varnelt IN SCHEMA %I GRANT %s ON TABLES TO %I',
                           ':schema', grup.drept, grup.nume);
            IF grup.drept = 'INSERT' THEN
                EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE varnelt IN SCHEMA %I GRANT USAGE ON SEQUENCES TO %I',
                               ':schema', grup.nume);
            END IF;
        END IF;
    END LOOP;
END
$$;
