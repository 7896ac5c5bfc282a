-- The medical-leave summary of a month reads the month's certificates of the whole company.
CREATE INDEX IF NOT EXISTS concediimedicale_luna_idx ON :schema.concediimedicale (anul, luna);
