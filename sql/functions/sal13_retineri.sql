-- The employee's contributions and tax on an amount alone (the thirteenth salary paid apart:
-- its sheet and calcul_stat, which takes its net off the month's rest to pay): unemployment, pension and health
-- at the rates given, by the person's switches; the tax on the amount less them, no deduction;
-- each in whole lei (rotunjire_lei in the month's way).
CREATE OR REPLACE FUNCTION :schema.sal13_retineri(p_suma numeric, p_somaj boolean, p_cas boolean, p_cass boolean,
                                                  p_impozit boolean, p_rsomaj numeric, p_rcas numeric,
                                                  p_rcass numeric, p_rimpozit numeric, p_rotunjire text)
RETURNS TABLE (somaj numeric, pensii numeric, sanatate numeric, impozit numeric)
LANGUAGE sql IMMUTABLE AS
$$
SELECT k.somaj, k.pensii, k.sanatate,
       CASE WHEN coalesce(p_impozit, false)
            THEN :schema.rotunjire_lei(greatest(0, p_suma - k.somaj - k.pensii - k.sanatate) * coalesce(p_rimpozit, 0) / 100,
                                       coalesce(p_rotunjire, 'half-up'))
            ELSE 0 END
FROM (SELECT CASE WHEN coalesce(p_somaj, false)
                  THEN :schema.rotunjire_lei(p_suma * coalesce(p_rsomaj, 0) / 100, coalesce(p_rotunjire, 'half-up')) ELSE 0 END AS somaj,
             CASE WHEN coalesce(p_cas, false)
                  THEN :schema.rotunjire_lei(p_suma * coalesce(p_rcas, 0) / 100, coalesce(p_rotunjire, 'half-up')) ELSE 0 END AS pensii,
             CASE WHEN coalesce(p_cass, false)
                  THEN :schema.rotunjire_lei(p_suma * coalesce(p_rcass, 0) / 100, coalesce(p_rotunjire, 'half-up')) ELSE 0 END AS sanatate) k
$$;
