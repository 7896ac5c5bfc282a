-- The bonuses of a person in a month, one row per bonus:
--   sumastat  the amount of the month, whole lei (suma_spor);
--   sumai     the full monthly amount (what the bonus gives for a whole month's work), which
--             the holiday-pay base and the breakdowns use.
-- A percent kind is computed on the contractual salary p_tarifar, or on the calculation base
-- of its kind; the month's norm is its working days times p_orepezi. p_tipcadru is taken for
-- the callers' argument order and not used.
CREATE OR REPLACE FUNCTION :schema.calcul_sporuri(p_idpers integer, p_luna integer, p_anul integer,
                                                  p_orelucrate numeric, p_orepezi numeric,
                                                  p_tarifar numeric, p_tipcadru numeric,
                                                  p_sumaacord numeric)
RETURNS TABLE (denumire text, procent numeric, sumastat numeric, nrore numeric,
               intralaco boolean, sumai numeric, permanent boolean, idspor integer,
               modcalcul integer)
LANGUAGE sql STABLE AS
$$
SELECT s.denumire, ps.procent,
       :schema.suma_spor(s.modcalcul, ps.procent, ps.suma, ps.nrore, b.baza, p_orelucrate,
                         p.zilelucratoare * p_orepezi, p_sumaacord, coalesce(s.idbazacalcul, 0) = 0,
                         p.mod_rotunjire),
       ps.nrore::numeric, coalesce(s.intralaco, false),
       :schema.suma_spor_lunara(s.modcalcul, ps.procent, ps.suma, b.baza, p.mod_rotunjire),
       coalesce(s.permanent, false), s.id, coalesce(s.modcalcul, 0)
FROM :schema.persoanesporuri ps
JOIN :schema.sporuri s ON s.id = ps.idspor
LEFT JOIN :schema.parametri p ON p.luna = p_luna AND p.anul = p_anul
CROSS JOIN LATERAL (
    SELECT :schema.baza_calcul_spor(s.idbazacalcul, s.modcalcul, p_idpers, p_luna, p_anul, p_tarifar) AS baza
) b
WHERE ps.idpers = p_idpers AND ps.luna = p_luna AND ps.anul = p_anul
ORDER BY s.denumire
$$;

-- The form without the piece-work pay.
CREATE OR REPLACE FUNCTION :schema.calcul_sporuri(p_idpers integer, p_luna integer, p_anul integer,
                                                  p_orelucrate numeric, p_orepezi numeric,
                                                  p_tarifar numeric, p_tipcadru numeric)
RETURNS TABLE (denumire text, procent numeric, sumastat numeric, nrore numeric,
               intralaco boolean, sumai numeric, permanent boolean, idspor integer,
               modcalcul integer)
LANGUAGE sql STABLE AS
$$
SELECT * FROM :schema.calcul_sporuri(p_idpers, p_luna, p_anul, p_orelucrate, p_orepezi,
                                     p_tarifar, p_tipcadru, 0)
$$;
