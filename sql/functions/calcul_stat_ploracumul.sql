-- The other payrolls of a university in a month, by kind (0 hourly teaching, 1 cumulated posts,
-- 2 distance learning), from the entries of cumulsialtele.

-- The pay sheet of a section: one row per entry of its people (the entry's own section where it
-- names one, else the person's), ordered by name; course hours count twice in the total hours.
CREATE OR REPLACE FUNCTION :schema.calcul_stat_ploracumul(p_idsectie integer, p_luna integer, p_anul integer,
                                                          p_tip integer)
RETURNS TABLE (idpers integer, idsectie integer, marca text, nume text, prenume text, functia text,
               incadrare numeric, orenorma numeric, cu115 boolean, ore numeric, oreseminar numeric,
               suma numeric)
LANGUAGE sql STABLE AS
$$
SELECT p.id, coalesce(c.idsectie, p.idsectie), p.marca, p.nume, p.prenume, c.functia,
       coalesce(c.incadrare, 0), coalesce(c.orenorma, 0), coalesce(c.cu115, false),
       coalesce(c.ore, 0), coalesce(c.oreseminar, 0), coalesce(c.suma, 0)
FROM :schema.cumulsialtele c
JOIN :schema.personal p ON p.id = c.idpers
WHERE c.luna = p_luna AND c.anul = p_anul AND c.tip = p_tip
  AND coalesce(c.idsectie, p.idsectie) = p_idsectie
ORDER BY p.nume, p.prenume, p.marca, c.id
$$;

-- The summary: the hours and amounts of each section, of the whole company (p_punct -1) or of
-- the sections of one work point.
CREATE OR REPLACE FUNCTION :schema.calcul_centralizator_ploracumul(p_luna integer, p_anul integer, p_tip integer,
                                                                   p_punct integer)
RETURNS TABLE (idsectie integer, denumire text, ore numeric, oreseminar numeric, suma numeric)
LANGUAGE sql STABLE AS
$$
SELECT s.id, s.denumire, sum(coalesce(c.ore, 0)), sum(coalesce(c.oreseminar, 0)), sum(coalesce(c.suma, 0))
FROM :schema.cumulsialtele c
JOIN :schema.personal p ON p.id = c.idpers
JOIN :schema.sectii s ON s.id = coalesce(c.idsectie, p.idsectie)
WHERE c.luna = p_luna AND c.anul = p_anul AND c.tip = p_tip
  AND (p_punct = -1 OR s.id_punctlucru = p_punct)
GROUP BY s.id, s.denumire
ORDER BY s.denumire
$$;
