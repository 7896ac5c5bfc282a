-- The advance of a project (a row of note): the persons with a share in it, their advance and
-- its card part scaled by the share, and the first four deductions taken from the advance
-- (ret1..ret4, the deduction kinds withheld from the advance in the order of their id).
CREATE OR REPLACE FUNCTION :schema.stat_avans_procent(p_idnota integer, p_luna integer, p_anul integer)
RETURNS TABLE (idpers integer, idsectie integer, nume text, prenume text, functia text,
               tarifar numeric, oreavans numeric, avans numeric, cardavans numeric,
               ret1 numeric, ret2 numeric, ret3 numeric, ret4 numeric)
LANGUAGE sql STABLE AS
$$
WITH retineri_avans AS (
    SELECT r.id, row_number() OVER (ORDER BY r.id) AS ord
    FROM :schema.retineri r WHERE coalesce(r.dinavans, false)
)
SELECT pe.id, pe.idsectie, pe.nume, pe.prenume, pe.functia,
       coalesce(sa.tarifar, 0)::numeric, coalesce(sa.oreavans, 0),
       :schema.rotunjire_lei(coalesce(sa.avans, 0) * pn.procent / 100, p.mod_rotunjire),
       :schema.rotunjire_lei(coalesce(cb.cardavans, 0) * pn.procent / 100, p.mod_rotunjire),
       coalesce(rt.ret1, 0), coalesce(rt.ret2, 0), coalesce(rt.ret3, 0), coalesce(rt.ret4, 0)
FROM :schema.persoane_note pn
JOIN :schema.personal pe ON pe.id = pn.idpers
JOIN :schema.salarizare sa ON sa.idpers = pe.id AND sa.luna = p_luna AND sa.anul = p_anul
JOIN :schema.parametri p ON p.luna = p_luna AND p.anul = p_anul
LEFT JOIN LATERAL (
    SELECT sum(coalesce(c.sumaavans, 0)) AS cardavans
    FROM :schema.conturilabanci c
    WHERE c.idpers = pe.id AND c.luna = p_luna AND c.anul = p_anul AND c.idbanca IS NOT NULL
) cb ON true
LEFT JOIN LATERAL (
    SELECT sum(pr.suma) FILTER (WHERE ra.ord = 1) AS ret1, sum(pr.suma) FILTER (WHERE ra.ord = 2) AS ret2,
           sum(pr.suma) FILTER (WHERE ra.ord = 3) AS ret3, sum(pr.suma) FILTER (WHERE ra.ord = 4) AS ret4
    FROM :schema.persoaneretineri pr
    JOIN retineri_avans ra ON ra.id = pr.idretinere
    WHERE pr.idpers = pe.id AND pr.luna = p_luna AND pr.anul = p_anul
) rt ON true
WHERE pn.idnota = p_idnota
ORDER BY pe.nume, pe.prenume, pe.id
$$;
