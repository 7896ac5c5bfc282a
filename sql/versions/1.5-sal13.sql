-- Version 1.5: the bases of the thirteenth salary. The clerk's corrections of a person's
-- monthly bases and the base salaries rebuilt from the stored pay are kept here, one row per
-- person, year and month, one column per pay-line base the Sal13 setting can name (null: the
-- pay line's own value counts). The pay lines themselves are never written for the bases, so
-- the closed months stay as they were closed and no month gets a pay line the month close
-- does not know of.
CREATE TABLE IF NOT EXISTS :schema.baze_sal13 (
    id serial PRIMARY KEY,
    idpers integer NOT NULL,
    anul integer NOT NULL,
    luna integer NOT NULL CHECK (luna BETWEEN 1 AND 12),
    salbaza numeric,
    tarifar numeric,
    salbrut numeric,
    salbazalucrat numeric,
    UNIQUE (idpers, anul, luna)
);

-- The groups' rights on the table, as on every table of the company (versions/1.1-drepturi.sql).
DO $$
DECLARE
    obiect record;
BEGIN
    FOR obiect IN
        SELECT d.grup, d.drept
        FROM (VALUES ('varneltvizualizare', 'SELECT'), ('varneltinserare', 'INSERT'),
                     ('varneltmodificare', 'UPDATE'), ('varneltstergere', 'DELETE')) AS d (grup, drept)
        JOIN pg_roles r ON r.rolname = d.grup
    LOOP
        EXECUTE format('GRANT %s ON TABLE %I.baze_sal13 TO %I', obiect.drept, ':schema', obiect.grup);
        IF obiect.drept = 'INSERT' THEN
            EXECUTE format('GRANT USAGE ON SEQUENCE %I.baze_sal13_id_seq TO %I', ':schema', obiect.grup);
        END IF;
    END LOOP;
END
$$;

-- The pay lines of a person's year, which the thirteenth salary reads person by person.
CREATE INDEX IF NOT EXISTS salarizare_idpers_anul_idx ON :schema.salarizare (idpers, anul, luna);
