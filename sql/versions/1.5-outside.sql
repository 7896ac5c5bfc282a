-- Version 1.5: the statement of the persons paid outside the payroll computes their payments
-- (calcul_stat_dda gains the columns the declarations read, so it is made anew with the
-- functions of this version), and the lookups of a month's payments and of a person by code.
DROP FUNCTION IF EXISTS :schema.calcul_stat_dda(integer, integer);
CREATE INDEX IF NOT EXISTS sdda_luna_anul_idx ON :schema.sdda (anul, luna, idpers);
CREATE INDEX IF NOT EXISTS dda_cnp_idx ON :schema.dda (cnp, tip);
