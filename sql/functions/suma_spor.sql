-- The amounts of one bonus, the one rule calcul_sporuri and calcul_stat share.

-- The calculation base of a bonus: the contractual salary, or for a percent kind with a
-- calculation base of its own the base of baza_spor.
CREATE OR REPLACE FUNCTION :schema.baza_calcul_spor(p_idbazacalcul integer, p_modcalcul integer,
                                                    p_idpers integer, p_luna integer, p_anul integer,
                                                    p_tarifar numeric)
RETURNS numeric LANGUAGE sql STABLE AS
$$
SELECT CASE WHEN coalesce(p_idbazacalcul, 0) = 0 OR p_modcalcul = 2 THEN coalesce(p_tarifar, 0)
            ELSE :schema.baza_spor(p_idpers, p_luna, p_anul, p_idbazacalcul, p_tarifar) END
$$;

-- The amount of the month: a fixed kind (modcalcul 2) gives its sum; a percent kind gives its
-- percentage of the base for the hours worked against the norm (modcalcul 0, the piece-work pay
-- counting in a base that is the salary) or for its own number of hours (modcalcul 1).
CREATE OR REPLACE FUNCTION :schema.suma_spor(p_modcalcul integer, p_procent numeric, p_suma numeric,
                                             p_nrore numeric, p_baza numeric, p_ore numeric,
                                             p_norma numeric, p_sumaacord numeric,
                                             p_pe_salariu boolean, p_rot text)
RETURNS numeric LANGUAGE sql IMMUTABLE AS
$$
SELECT CASE WHEN p_modcalcul = 2 THEN coalesce(p_suma, 0)
            WHEN coalesce(p_norma, 0) = 0 THEN 0
            ELSE :schema.rotunjire_lei(
                     coalesce(p_procent, 0) / 100
                     * (p_baza * coalesce(CASE WHEN p_modcalcul = 1 THEN p_nrore ELSE p_ore END, 0) / p_norma
                        + CASE WHEN p_modcalcul <> 1 AND p_pe_salariu THEN coalesce(p_sumaacord, 0) ELSE 0 END),
                     p_rot)
       END
$$;

-- The full monthly amount of a bonus: its sum, or its percentage of the base.
CREATE OR REPLACE FUNCTION :schema.suma_spor_lunara(p_modcalcul integer, p_procent numeric, p_suma numeric,
                                                    p_baza numeric, p_rot text)
RETURNS numeric LANGUAGE sql IMMUTABLE AS
$$
SELECT CASE WHEN p_modcalcul = 2 THEN coalesce(p_suma, 0)
            ELSE :schema.rotunjire_lei(coalesce(p_procent, 0) / 100 * p_baza, p_rot) END
$$;
