-- A text, or the empty text when it is NULL.
CREATE OR REPLACE FUNCTION :schema.null2text(x text)
RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT coalesce(x, '') $$;
