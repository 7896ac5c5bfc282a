-- Version 1.6: the pension declaration's person rows keep a corrected person's former personal
-- numeric code whole (13 digits), as they keep the code itself.
ALTER TABLE :schema.a11 ALTER COLUMN cnpant TYPE numeric(13,0);
