-- The incentives of a section (p_idsectie; 0 or below every section) in a month, one row per
-- person with a pay line of the month, by name: the figures the incentives scheme stored on the
-- pay lines (stimulente, stimulente_somaj, stimulente_cas, stimulente_sanatate,
-- stimulente_impozit, stimulente_nete), two pay lines of a person added up, and
-- stimulente_card, the month's sumastimulent of the person's accounts.
CREATE OR REPLACE FUNCTION :schema.calcul_stat_stimulente(p_idsectie integer, p_luna integer, p_anul integer)
RETURNS TABLE (idpers integer, idsectie integer, nume text, prenume text, marca text, functia text,
               stimulente numeric, stimulente_somaj numeric, stimulente_cas numeric,
               stimulente_sanatate numeric, stimulente_impozit numeric, stimulente_nete numeric,
               stimulente_card numeric)
LANGUAGE sql STABLE AS
$$
SELECT pe.id, pe.idsectie, pe.nume, pe.prenume, pe.marca, pe.functia, a.stimulente, a.somaj, a.cas,
       a.sanatate, a.impozit, a.nete, coalesce(cb.card, 0)
FROM (SELECT s.idpers, sum(coalesce(s.stimulente, 0)) AS stimulente, sum(coalesce(s.stimulente_somaj, 0)) AS somaj,
             sum(coalesce(s.stimulente_cas, 0)) AS cas, sum(coalesce(s.stimulente_sanatate, 0)) AS sanatate,
             sum(coalesce(s.stimulente_impozit, 0)) AS impozit, sum(coalesce(s.stimulente_nete, 0)) AS nete
      FROM :schema.salarizare s
      WHERE s.luna = p_luna AND s.anul = p_anul
      GROUP BY s.idpers) a
JOIN :schema.personal pe ON pe.id = a.idpers AND (p_idsectie <= 0 OR pe.idsectie = p_idsectie)
LEFT JOIN (SELECT c.idpers, sum(coalesce(c.sumastimulent, 0)) AS card
           FROM :schema.conturilabanci c WHERE c.luna = p_luna AND c.anul = p_anul
           GROUP BY c.idpers) cb ON cb.idpers = a.idpers
ORDER BY pe.nume, pe.prenume, pe.id
$$;

-- The incentives summed per section of the persons with incentives, the section's name in
-- nume, by name.
CREATE OR REPLACE FUNCTION :schema.calcul_centralizator_stimulente(p_luna integer, p_anul integer)
RETURNS TABLE (idsectie integer, nume text, stimulente numeric, stimulente_somaj numeric,
               stimulente_cas numeric, stimulente_sanatate numeric, stimulente_impozit numeric,
               stimulente_nete numeric, stimulente_card numeric)
LANGUAGE sql STABLE AS
$$
SELECT se.id, se.denumire, sum(r.stimulente), sum(r.stimulente_somaj), sum(r.stimulente_cas),
       sum(r.stimulente_sanatate), sum(r.stimulente_impozit), sum(r.stimulente_nete), sum(r.stimulente_card)
FROM :schema.calcul_stat_stimulente(0, p_luna, p_anul) r
JOIN :schema.sectii se ON se.id = r.idsectie
WHERE r.stimulente > 0
GROUP BY se.id, se.denumire
ORDER BY se.denumire, se.id
$$;
