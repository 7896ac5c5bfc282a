-- The bonus sheet of a section (p_idsectie; 0 or below every section) in a month, one row per
-- person with a pay line of the month, by name. p_tip chooses the amount: 0 the bonus
-- (primabruta), 8 the holiday bonus (primavacanta). The amount is taxed on its own with the
-- month's rates and the person's switches: unemployment, pension and health contributions on
-- the amount, then the tax on the amount less them, no deduction; each in whole lei
-- (rotunjire_lei). Of the bonus, the figures the bonus calculation stored on the pay lines
-- (prima_somaj, prima_cas, prima_sanatate, prima_impozit) are taken when it stored any.
--   prima_nete  the amount less the contributions and the tax
--   prima_card  the part paid on cards: the month's sumaprima of the person's accounts
-- p_o1 to p_o4 are kept for the callers' argument order and are not used.
CREATE OR REPLACE FUNCTION :schema.calcul_stat_suma(p_idsectie integer, p_luna integer, p_anul integer,
                                                    p_tip integer, p_o1 integer, p_o2 integer,
                                                    p_o3 integer, p_o4 integer)
RETURNS TABLE (idpers integer, idsectie integer, nume text, prenume text, marca text, functia text,
               prima numeric, prima_somaj numeric, prima_cas numeric, prima_sanatate numeric,
               prima_impozit numeric, prima_nete numeric, prima_card numeric)
LANGUAGE sql STABLE AS
$$
SELECT pe.id, pe.idsectie, pe.nume, pe.prenume, pe.marca, pe.functia, a.suma,
       k.somaj, k.cas, k.sanatate, t.impozit,
       a.suma - k.somaj - k.cas - k.sanatate - t.impozit,
       coalesce(cb.card, 0)
FROM (SELECT s.idpers,
             sum(coalesce(CASE WHEN p_tip = 8 THEN s.primavacanta ELSE s.primabruta END, 0)) AS suma,
             bool_or(p_tip <> 8 AND (coalesce(s.prima_somaj, 0) <> 0 OR coalesce(s.prima_cas, 0) <> 0
                     OR coalesce(s.prima_sanatate, 0) <> 0 OR coalesce(s.prima_impozit, 0) <> 0)) AS scris,
             sum(coalesce(s.prima_somaj, 0)) AS somaj_scris, sum(coalesce(s.prima_cas, 0)) AS cas_scris,
             sum(coalesce(s.prima_sanatate, 0)) AS sanatate_scris, sum(coalesce(s.prima_impozit, 0)) AS impozit_scris
      FROM :schema.salarizare s
      WHERE s.luna = p_luna AND s.anul = p_anul
      GROUP BY s.idpers) a
JOIN :schema.personal pe ON pe.id = a.idpers AND (p_idsectie <= 0 OR pe.idsectie = p_idsectie)
LEFT JOIN :schema.parametri p ON p.luna = p_luna AND p.anul = p_anul
LEFT JOIN (SELECT c.idpers, sum(coalesce(c.sumaprima, 0)) AS card
           FROM :schema.conturilabanci c WHERE c.luna = p_luna AND c.anul = p_anul
           GROUP BY c.idpers) cb ON cb.idpers = a.idpers
CROSS JOIN LATERAL (
    SELECT CASE WHEN a.scris THEN a.somaj_scris
                WHEN coalesce(pe.platestesomaj, false)
                THEN :schema.rotunjire_lei(a.suma * coalesce(p.procentsomajangajat, 0) / 100, coalesce(p.mod_rotunjire, 'half-up'))
                ELSE 0 END AS somaj,
           CASE WHEN a.scris THEN a.cas_scris
                WHEN coalesce(pe.platestecas, false)
                THEN :schema.rotunjire_lei(a.suma * coalesce(p.procentcasangajat, 0) / 100, coalesce(p.mod_rotunjire, 'half-up'))
                ELSE 0 END AS cas,
           CASE WHEN a.scris THEN a.sanatate_scris
                WHEN coalesce(pe.platestecass, false)
                THEN :schema.rotunjire_lei(a.suma * coalesce(p.procentcassangajat, 0) / 100, coalesce(p.mod_rotunjire, 'half-up'))
                ELSE 0 END AS sanatate) k
CROSS JOIN LATERAL (
    SELECT CASE WHEN a.scris THEN a.impozit_scris
                WHEN coalesce(pe.platesteimpozit, false)
                THEN :schema.rotunjire_lei(greatest(0, a.suma - k.somaj - k.cas - k.sanatate)
                                           * coalesce(p.procentimpozit, 0) / 100, coalesce(p.mod_rotunjire, 'half-up'))
                ELSE 0 END AS impozit) t
ORDER BY pe.nume, pe.prenume, pe.id
$$;

-- The bonus sheet summed per section (p_tip as calcul_stat_suma's; p_o1, p_o2 unused), the
-- section's name in nume, by name.
CREATE OR REPLACE FUNCTION :schema.calcul_centralizator_prime(p_luna integer, p_anul integer, p_tip integer,
                                                              p_o1 integer, p_o2 integer)
RETURNS TABLE (idsectie integer, nume text, prima numeric, prima_somaj numeric, prima_cas numeric,
               prima_sanatate numeric, prima_impozit numeric, prima_nete numeric, prima_card numeric)
LANGUAGE sql STABLE AS
$$
SELECT se.id, se.denumire, sum(r.prima), sum(r.prima_somaj), sum(r.prima_cas), sum(r.prima_sanatate),
       sum(r.prima_impozit), sum(r.prima_nete), sum(r.prima_card)
FROM :schema.calcul_stat_suma(0, p_luna, p_anul, p_tip, 0, 0, 0, 0) r
JOIN :schema.sectii se ON se.id = r.idsectie
WHERE r.prima > 0
GROUP BY se.id, se.denumire
ORDER BY se.denumire, se.id
$$;
