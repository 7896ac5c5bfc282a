-- The statement of the persons paid under civil conventions and authors' rights in a month:
-- one row per person with a payment in the month. The company keeps no convention payments
-- yet, so the statement has its columns and no rows; the totals that read it count 0.
CREATE OR REPLACE FUNCTION :schema.calcul_stat_dda(p_luna integer, p_anul integer)
RETURNS TABLE (idpers integer, nume text, prenume text, cnp text, idsectie integer, tip integer,
               tip_plata integer, deducere numeric, procentimpozit numeric,
               platestesomaj boolean, platestepensie boolean, platestesanatate boolean,
               idcasaasigurari integer, luna_venit integer, venit numeric, sumadeducere numeric,
               baza numeric, somaj numeric, cas numeric, cass numeric, impozit numeric,
               salnet numeric, suma_card numeric, restplata numeric)
LANGUAGE sql STABLE AS
$$
SELECT NULL::integer, NULL::text, NULL::text, NULL::text, NULL::integer, NULL::integer,
       NULL::integer, NULL::numeric, NULL::numeric, NULL::boolean, NULL::boolean, NULL::boolean,
       NULL::integer, NULL::integer, NULL::numeric, NULL::numeric, NULL::numeric, NULL::numeric,
       NULL::numeric, NULL::numeric, NULL::numeric, NULL::numeric, NULL::numeric, NULL::numeric
WHERE p_luna IS NULL AND p_anul IS NULL AND false
$$;
