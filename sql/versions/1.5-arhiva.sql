-- Version 1.5: arhiva, the scratch table of the listing by cause, holds the records of one
-- listing only (marca, data, minute), and nothing reads a row of it by itself: the primary
-- key on its surrogate id goes, and so do the id's default and NOT NULL, so that the
-- listing's copy keeps neither an index nor a sequence up. The column and its sequence stay,
-- empty, for the copies of a company saved by an older program, whose rows of arhiva carry
-- the id and which set its sequence: they still restore. The listing empties the table with
-- TRUNCATE through golire_arhiva() and copies the records in frozen.
ALTER TABLE :schema.arhiva DROP CONSTRAINT IF EXISTS arhiva_pkey;
ALTER TABLE :schema.arhiva ALTER COLUMN id DROP DEFAULT;
ALTER TABLE :schema.arhiva ALTER COLUMN id DROP NOT NULL;
