-- Version 1.4: the normed minutes of the time system in a pay-line column of their own (the
-- on-call amount sumagarda1 stays what the pay run adds to the gross).
ALTER TABLE :schema.salarizare ADD COLUMN IF NOT EXISTS min_norm numeric DEFAULT 0;
