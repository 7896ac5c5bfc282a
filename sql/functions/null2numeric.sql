-- A value, or 0 when it is empty; the program's designed texts use it on nullable columns.
CREATE OR REPLACE FUNCTION :schema.null2numeric(x numeric)
RETURNS numeric LANGUAGE sql IMMUTABLE AS
$$ SELECT coalesce(x, 0) $$;
