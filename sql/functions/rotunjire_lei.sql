-- Rounds an amount to whole lei the way the month's parametri say (mod_rotunjire): 'half-up'
-- rounds .50 up (1 012.50 gives 1 013, and -2.50 gives -2), 'down' drops the fraction
-- (towards the lower leu). Every contribution, tax and pay amount goes through here. The
-- amount appears once in the body, so the planner can fold the call into the calling query.
CREATE OR REPLACE FUNCTION :schema.rotunjire_lei(x numeric, mod_rotunjire text DEFAULT 'half-up')
RETURNS numeric LANGUAGE sql IMMUTABLE AS
$$
SELECT floor(x + CASE WHEN mod_rotunjire = 'down' THEN 0 ELSE 0.5 END)
$$;
