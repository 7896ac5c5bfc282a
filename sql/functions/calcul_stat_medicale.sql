-- The sick-pay sheet of a month: one row per employee whose pay calculation (calcul_stat over
-- the sections whose kind is above 0) holds medical leave, in the pay run's order (section by
-- section, by name); ordine numbers the rows in that order. The days and amounts by payer are
-- those of the pay calculation: employer (cmu), fund (cma), maternity (cml, paid by the fund,
-- apart from cma), child care (a part of cmu and cma), work accident by the fund (cmr) and by
-- the employer (cmru); zilecmneplatit the
-- unpaid first day of the certificates. The sheet pays the sick pay alone:
--   salbrut = tb   the indemnities of the sheet (only those borne by the funds with
--                  p_doar_asigurari, whose employer columns are then 0)
--   somaj, cas, cass  the employee's contributions on that amount by the month's rates and the
--                  person's switches (CASS only when the month takes it from sick pay,
--                  parametri.cass_la_cm)
--   impozit        the month's tax rate on the amount less those contributions (the personal
--                  deduction belongs to the pay statement, not to this sheet); the untaxed
--                  indemnities (maternity, child care, maternal risk: the pay run's
--                  medicale_fara_impozit, all borne by the fund) are out of it with the
--                  contributions taken on them, as the pay run leaves them out of the tax
-- Every amount is whole lei through rotunjire_lei.
CREATE OR REPLACE FUNCTION :schema.calcul_stat_medicale_lista(p_luna integer, p_anul integer,
                                                              p_doar_asigurari boolean)
RETURNS TABLE (idsectie integer, idpers integer, marca text, nume text, prenume text, functia text,
               zilecmu numeric, zilecmriscu numeric, zilecmbfunass numeric, zilecmfambp numeric,
               zilecmneplatit numeric,
               suma_cmu numeric, suma_cmru numeric, suma_cml numeric, suma_cma numeric,
               suma_ingrijire_copil numeric, suma_cmr numeric,
               salbrut numeric, somaj numeric, cas numeric, cass numeric, impozit numeric,
               tarifar numeric, salbaza numeric, tb numeric, salariul13net numeric, orecumul numeric,
               ordine bigint)
LANGUAGE sql STABLE AS
$$
WITH stat AS (
    SELECT s.*, row_number() OVER () AS nr
    FROM :schema.calcul_stat(0, p_luna, p_anul, 0, 0) s
),
zile AS (
    SELECT s.*,
           CASE WHEN p_doar_asigurari THEN 0 ELSE s.zilecmu END AS z_u,
           CASE WHEN p_doar_asigurari THEN 0 ELSE s.zilecmriscu END AS z_ru,
           CASE WHEN p_doar_asigurari THEN 0 ELSE s.suma_cmu END AS s_u,
           CASE WHEN p_doar_asigurari THEN 0 ELSE s.suma_cmru END AS s_ru,
           CASE WHEN p_doar_asigurari THEN least(s.suma_ingrijire_copil, s.suma_cma)
                ELSE s.suma_ingrijire_copil END AS s_copil
    FROM stat s
),
brut AS (
    SELECT z.*, z.s_u + z.suma_cma + z.suma_cml + z.suma_cmr + z.s_ru AS m
    FROM zile z
    WHERE z.z_u + z.z_ru + z.zilecmbfunass + z.zilecmfambp
          + CASE WHEN p_doar_asigurari THEN 0 ELSE z.zilecmneplatit END > 0
       OR z.s_u + z.suma_cma + z.suma_cml + z.suma_cmr + z.s_ru <> 0
),
contributii AS (
    SELECT b.*,
           CASE WHEN b.platestesomaj
                THEN :schema.rotunjire_lei(b.m * coalesce(p.procentsomajangajat, 0) / 100, p.mod_rotunjire)
                ELSE 0 END AS c_somaj,
           CASE WHEN b.platestecas
                THEN :schema.rotunjire_lei(b.m * coalesce(p.procentcasangajat, 0) / 100, p.mod_rotunjire)
                ELSE 0 END AS c_cas,
           CASE WHEN b.platestecass AND coalesce(p.cass_la_cm, false)
                THEN :schema.rotunjire_lei(b.m * coalesce(p.procentcassangajat, 0) / 100, p.mod_rotunjire)
                ELSE 0 END AS c_cass,
           -- the untaxed part of the sheet's amount and the contributions on it
           least(greatest(0, coalesce(b.medicale_fara_impozit, 0)), b.m) AS u,
           (CASE WHEN b.platestecas
                 THEN :schema.rotunjire_lei(least(greatest(0, coalesce(b.medicale_fara_impozit, 0)), b.m)
                                            * coalesce(p.procentcasangajat, 0) / 100, p.mod_rotunjire)
                 ELSE 0 END)
           + (CASE WHEN b.platestecass AND coalesce(p.cass_la_cm, false)
                   THEN :schema.rotunjire_lei(least(greatest(0, coalesce(b.medicale_fara_impozit, 0)), b.m)
                                              * coalesce(p.procentcassangajat, 0) / 100, p.mod_rotunjire)
                   ELSE 0 END) AS c_u,
           p.procentimpozit, p.mod_rotunjire
    FROM brut b
    JOIN :schema.parametri p ON p.luna = p_luna AND p.anul = p_anul
)
SELECT c.idsectie, c.idpers, c.marca, c.nume, c.prenume, c.functia,
       c.z_u, c.z_ru, c.zilecmbfunass, c.zilecmfambp,
       CASE WHEN p_doar_asigurari THEN 0 ELSE c.zilecmneplatit END,
       c.s_u, c.s_ru, c.suma_cml, c.suma_cma, c.s_copil, c.suma_cmr,
       c.m, c.c_somaj, c.c_cas, c.c_cass,
       CASE WHEN c.platesteimpozit
            THEN :schema.rotunjire_lei(greatest(0, c.m - c.u - (c.c_somaj + c.c_cas + c.c_cass - c.c_u))
                                       * coalesce(c.procentimpozit, 0) / 100, c.mod_rotunjire)
            ELSE 0 END,
       c.tarifar, c.salbaza, c.m, c.salariul13net, c.orecumul, c.nr
FROM contributii c
ORDER BY c.nr
$$;

-- Every employee with medical leave in the month, whoever bears it.
CREATE OR REPLACE FUNCTION :schema.calcul_stat_medicale(p_luna integer, p_anul integer)
RETURNS TABLE (idsectie integer, idpers integer, marca text, nume text, prenume text, functia text,
               zilecmu numeric, zilecmriscu numeric, zilecmbfunass numeric, zilecmfambp numeric,
               zilecmneplatit numeric,
               suma_cmu numeric, suma_cmru numeric, suma_cml numeric, suma_cma numeric,
               suma_ingrijire_copil numeric, suma_cmr numeric,
               salbrut numeric, somaj numeric, cas numeric, cass numeric, impozit numeric,
               tarifar numeric, salbaza numeric, tb numeric, salariul13net numeric, orecumul numeric,
               ordine bigint)
LANGUAGE sql STABLE AS
$$
SELECT * FROM :schema.calcul_stat_medicale_lista(p_luna, p_anul, false)
$$;
