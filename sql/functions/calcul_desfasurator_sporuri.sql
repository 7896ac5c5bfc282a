-- The month's bonuses by section and bonus kind: the sum of the amounts (calcul_sporuri, on the
-- hours and salary of each pay line) and the number of persons. With p_functie true the rows are
-- by staff type instead of section (tipcadru, also given as idsectie).
CREATE OR REPLACE FUNCTION :schema.calcul_desfasurator_sporuri(p_luna integer, p_anul integer,
                                                               p_functie boolean)
RETURNS TABLE (idsectie integer, sectia text, tipcadru integer, idspor integer,
               denumirespor text, permanent boolean, suma numeric, nrpersoane integer)
LANGUAGE sql STABLE AS
$$
SELECT CASE WHEN coalesce(p_functie, false) THEN pe.tipcadru ELSE pe.idsectie END,
       CASE WHEN coalesce(p_functie, false) THEN NULL ELSE min(se.denumire) END,
       CASE WHEN coalesce(p_functie, false) THEN pe.tipcadru END,
       x.idspor, min(x.denumire), bool_or(x.permanent), sum(x.sumastat), count(DISTINCT pe.id)::integer
FROM :schema.personal pe
JOIN :schema.salarizare sa ON sa.idpers = pe.id AND sa.luna = p_luna AND sa.anul = p_anul
JOIN :schema.sectii se ON se.id = pe.idsectie AND coalesce(se.tip, 0) > 0
CROSS JOIN LATERAL :schema.calcul_sporuri(pe.id, p_luna, p_anul,
        coalesce(sa.orelucrate, 0) + coalesce(sa.zlp, 0) * coalesce(pe.orepezi, 0),
        coalesce(pe.orepezi, 0), coalesce(sa.tarifar, 0), pe.tipcadru::numeric,
        coalesce(sa.sumaacord, 0)) x
GROUP BY 1, 3, x.idspor
ORDER BY 2, 1, 5
$$;
