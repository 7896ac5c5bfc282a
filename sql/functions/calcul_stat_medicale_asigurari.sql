-- The sick-pay sheet of a month limited to the leave borne by the insurance funds (the health
-- insurance fund and the work-accident fund): the employees with such leave, the employer's
-- days and amounts left out (0), the gross and its contributions over the funds' amounts only.
-- See calcul_stat_medicale_lista.
CREATE OR REPLACE FUNCTION :schema.calcul_stat_medicale_asigurari(p_luna integer, p_anul integer)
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
SELECT * FROM :schema.calcul_stat_medicale_lista(p_luna, p_anul, true)
$$;
