-- The other sums of a kind paid in the month (alte_sume: court decisions 10, occasional
-- bonuses 20, profit shares 30, contractual bonuses 40, thirteenth salary 50, arrears 60,
-- other 100; -1 every kind), for a section or the whole company (-1), or one person (p_idpers,
-- 0 for all). Each sum is taxed on its own with the month's rates and the person's switches:
-- unemployment, pension and health contributions, then the tax on what remains. The
-- contributions and tax of a court decision are those the decision sets, as typed on its row;
-- only those left empty are computed.
--   venitbazacalcul  the sum less the contributions (the base of the tax)
--   restplata        the net sum; card the part paid on cards (conturilabanci.suma_venituri
--                    of the month); rp the rest, paid in cash
--   perioada         the period the sum belongs to, "month - year" to "month - year"
-- A person's sums come in the order they were entered.
-- The _hj columns repeat the figures for court decisions and are 0 for the other kinds.
CREATE OR REPLACE FUNCTION :schema.stat_alte_sume(p_luna integer, p_anul integer, p_tip integer,
                                                  p_idsectie integer, p_idpers integer)
RETURNS TABLE (idpers integer, idsectie integer, marca text, nume text, functia text, tip integer,
               suma numeric, somaj_a numeric, pensie_a numeric, sanatate_a numeric,
               impozit numeric, restplata numeric, perioada text, card numeric, avans numeric,
               venitbazacalcul numeric, rp numeric, an_start integer, luna_start integer,
               an_sfarsit integer, luna_sfarsit integer, contributii numeric, impozit_hj numeric,
               suma_hj numeric, contributii_hj numeric, vbc_hj numeric)
LANGUAGE sql STABLE AS
$$
SELECT pe.id, pe.idsectie, pe.marca, trim(coalesce(pe.nume, '') || ' ' || coalesce(pe.prenume, '')),
       pe.functia, a.tip, a.suma, k.somaj, k.pensie, k.sanatate, k.impozit,
       a.suma - k.somaj - k.pensie - k.sanatate - k.impozit,
       CASE WHEN a.luna_start IS NULL AND a.luna_sfarsit IS NULL THEN ''
            ELSE concat_ws(' - ', a.luna_start, a.an_start) || ' / ' || concat_ws(' - ', a.luna_sfarsit, a.an_sfarsit) END,
       coalesce(cb.card, 0), 0::numeric,
       a.suma - k.somaj - k.pensie - k.sanatate,
       a.suma - k.somaj - k.pensie - k.sanatate - k.impozit - coalesce(cb.card, 0),
       a.an_start, a.luna_start, a.an_sfarsit, a.luna_sfarsit,
       k.somaj + k.pensie + k.sanatate,
       CASE WHEN a.tip = 10 THEN k.impozit ELSE 0 END,
       CASE WHEN a.tip = 10 THEN a.suma ELSE 0 END,
       CASE WHEN a.tip = 10 THEN k.somaj + k.pensie + k.sanatate ELSE 0 END,
       CASE WHEN a.tip = 10 THEN a.suma - k.somaj - k.pensie - k.sanatate ELSE 0 END
FROM (SELECT s.id, s.idpers, s.tip, coalesce(s.suma, 0) AS suma, s.an_start, s.luna_start,
             s.an_sfarsit, s.luna_sfarsit,
             CASE WHEN s.tip = 10 THEN s.somaj END AS somaj_scris,
             CASE WHEN s.tip = 10 THEN s.pensie END AS pensie_scris,
             CASE WHEN s.tip = 10 THEN s.sanatate END AS sanatate_scris,
             CASE WHEN s.tip = 10 THEN s.impozit END AS impozit_scris
      FROM :schema.alte_sume s
      WHERE s.luna = p_luna AND s.anul = p_anul AND (p_tip = -1 OR s.tip = p_tip)) a
JOIN :schema.personal pe ON pe.id = a.idpers
JOIN :schema.parametri p ON p.luna = p_luna AND p.anul = p_anul
CROSS JOIN LATERAL (
    SELECT q.somaj, q.pensie, q.sanatate,
           coalesce(a.impozit_scris,
                    CASE WHEN coalesce(pe.platesteimpozit, false)
                         THEN :schema.rotunjire_lei(greatest(0, a.suma - q.somaj - q.pensie - q.sanatate)
                                                    * coalesce(p.procentimpozit, 0) / 100, p.mod_rotunjire)
                         ELSE 0 END) AS impozit
    FROM (SELECT coalesce(a.somaj_scris,
                          CASE WHEN coalesce(pe.platestesomaj, false)
                               THEN :schema.rotunjire_lei(a.suma * coalesce(p.procentsomajangajat, 0) / 100, p.mod_rotunjire) ELSE 0 END) AS somaj,
                 coalesce(a.pensie_scris,
                          CASE WHEN coalesce(pe.platestecas, false)
                               THEN :schema.rotunjire_lei(a.suma * coalesce(p.procentcasangajat, 0) / 100, p.mod_rotunjire) ELSE 0 END) AS pensie,
                 coalesce(a.sanatate_scris,
                          CASE WHEN coalesce(pe.platestecass, false)
                               THEN :schema.rotunjire_lei(a.suma * coalesce(p.procentcassangajat, 0) / 100, p.mod_rotunjire) ELSE 0 END) AS sanatate) q
) k
LEFT JOIN LATERAL (
    SELECT sum(coalesce(c.suma_venituri, 0)) AS card
    FROM :schema.conturilabanci c
    WHERE c.idpers = pe.id AND c.luna = p_luna AND c.anul = p_anul AND c.idbanca IS NOT NULL
) cb ON true
WHERE (p_idsectie = -1 OR pe.idsectie = p_idsectie)
  AND (coalesce(p_idpers, 0) = 0 OR pe.id = p_idpers)
ORDER BY pe.nume, pe.prenume, pe.id, a.id
$$;
