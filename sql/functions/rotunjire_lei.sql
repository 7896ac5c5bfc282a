-- Rounds an amount to whole lei the way the month's parametri say (mod_rotunjire): 'half-up'
-- rounds halves away from zero (1 012.50 gives 1 013, and -2.50 gives -3), the program's one
-- whole-lei rounding; 'down' drops the fraction (towards the lower leu). Every contribution,
-- tax and pay amount goes through here. The body is one expression, so the planner folds the
-- call into the calling query.
CREATE OR REPLACE FUNCTION :schema.rotunjire_lei(x numeric, mod_rotunjire text DEFAULT 'half-up')
RETURNS numeric LANGUAGE sql IMMUTABLE AS
$$
SELECT CASE WHEN mod_rotunjire = 'down' THEN floor(x) ELSE round(x) END
$$;
