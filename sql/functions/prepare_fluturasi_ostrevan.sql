-- The payslip rows of a section for the layout of university companies: the calcul_stat rows of
-- the section, in the order p_ordonare gives (as calcul_stat).
CREATE OR REPLACE FUNCTION :schema.prepare_fluturasi_ostrevan(p_luna integer, p_anul integer,
                                                              p_idsectie integer, p_ordonare integer)
RETURNS SETOF :schema.calcul_stat_rand LANGUAGE sql STABLE AS
$$
SELECT * FROM :schema.calcul_stat(p_idsectie, p_luna, p_anul, 0, p_ordonare, 1)
$$;
