-- A payment order or cash deposit form of the register belongs to a month.
ALTER TABLE :schema.opeuri ADD COLUMN IF NOT EXISTS luna integer;
ALTER TABLE :schema.opeuri ADD COLUMN IF NOT EXISTS anul integer;
CREATE INDEX IF NOT EXISTS opeuri_luna_idx ON :schema.opeuri (anul, luna);
