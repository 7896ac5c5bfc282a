-- Version 1.2: the entries of the other payrolls of a university (hourly teaching, cumulated
-- posts, distance learning) say where the work is done, the post held in addition, its salary
-- and norm of hours, and whether that salary includes the 15 % increase, so that the pay
-- sheets and summaries of those payrolls can be printed from them.
ALTER TABLE :schema.cumulsialtele ADD COLUMN IF NOT EXISTS idsectie integer;
ALTER TABLE :schema.cumulsialtele ADD COLUMN IF NOT EXISTS functia text;
ALTER TABLE :schema.cumulsialtele ADD COLUMN IF NOT EXISTS incadrare numeric;
ALTER TABLE :schema.cumulsialtele ADD COLUMN IF NOT EXISTS orenorma numeric;
ALTER TABLE :schema.cumulsialtele ADD COLUMN IF NOT EXISTS cu115 boolean DEFAULT false;
