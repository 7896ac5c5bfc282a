-- The research sums of a section in the month (salarizare.sumacercetare), in the columns of the
-- statement of other sums: each sum taxed on its own with the month's rates and the person's
-- switches.
CREATE OR REPLACE FUNCTION :schema.stat_cercetare(p_idsectie integer, p_luna integer, p_anul integer)
RETURNS TABLE (idpers integer, idsectie integer, marca text, nume text, functia text, tip integer,
               suma numeric, somaj_a numeric, pensie_a numeric, sanatate_a numeric,
               impozit numeric, restplata numeric, perioada text, card numeric, avans numeric,
               venitbazacalcul numeric)
LANGUAGE sql STABLE AS
$$
SELECT pe.id, pe.idsectie, pe.marca, trim(coalesce(pe.nume, '') || ' ' || coalesce(pe.prenume, '')),
       pe.functia, NULL::integer, k.suma, k.somaj, k.pensie, k.sanatate, k.impozit,
       k.suma - k.somaj - k.pensie - k.sanatate - k.impozit,
       lpad(p_luna::text, 2, '0') || ' - ' || p_anul, coalesce(cb.card, 0), 0::numeric,
       k.suma - k.somaj - k.pensie - k.sanatate
FROM :schema.personal pe
JOIN :schema.salarizare sa ON sa.idpers = pe.id AND sa.luna = p_luna AND sa.anul = p_anul
JOIN :schema.parametri p ON p.luna = p_luna AND p.anul = p_anul
CROSS JOIN LATERAL (
    SELECT q.suma, q.somaj, q.pensie, q.sanatate,
           CASE WHEN coalesce(pe.platesteimpozit, false)
                THEN :schema.rotunjire_lei(greatest(0, q.suma - q.somaj - q.pensie - q.sanatate)
                                           * coalesce(p.procentimpozit, 0) / 100, p.mod_rotunjire)
                ELSE 0 END AS impozit
    FROM (SELECT coalesce(sa.sumacercetare, 0) AS suma,
                 CASE WHEN coalesce(pe.platestesomaj, false)
                      THEN :schema.rotunjire_lei(coalesce(sa.sumacercetare, 0) * coalesce(p.procentsomajangajat, 0) / 100, p.mod_rotunjire) ELSE 0 END AS somaj,
                 CASE WHEN coalesce(pe.platestecas, false)
                      THEN :schema.rotunjire_lei(coalesce(sa.sumacercetare, 0) * coalesce(p.procentcasangajat, 0) / 100, p.mod_rotunjire) ELSE 0 END AS pensie,
                 CASE WHEN coalesce(pe.platestecass, false)
                      THEN :schema.rotunjire_lei(coalesce(sa.sumacercetare, 0) * coalesce(p.procentcassangajat, 0) / 100, p.mod_rotunjire) ELSE 0 END AS sanatate) q
) k
LEFT JOIN LATERAL (
    SELECT sum(coalesce(c.suma_cercetare, 0)) AS card
    FROM :schema.conturilabanci c
    WHERE c.idpers = pe.id AND c.luna = p_luna AND c.anul = p_anul AND c.idbanca IS NOT NULL
) cb ON true
WHERE pe.idsectie = p_idsectie AND coalesce(sa.sumacercetare, 0) <> 0
ORDER BY pe.nume, pe.prenume, pe.id
$$;
