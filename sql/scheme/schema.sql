-- A new company: its schema. The rest of the schema comes from the upgrade entries of
-- update.xml, which a new company (version 0.0) receives all at its first opening.
CREATE SCHEMA IF NOT EXISTS :schema;
