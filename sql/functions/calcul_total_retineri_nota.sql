-- The month's total of each deduction kind for a note type (a row of note): over the persons
-- with a share in it (persoane_note), each person's amount times the share, in whole lei as the
-- month's rounding gives them (the share-scaled pay lines of calcul_stat_procent are rounded
-- alike). One row per kind that some of those persons owe in the month: idspor the deduction
-- (retineri.id), suma the amount due and sumastat the amount withheld.
CREATE OR REPLACE FUNCTION :schema.calcul_total_retineri_nota(p_luna integer, p_anul integer, p_idnota integer)
RETURNS TABLE (idspor integer, denumirespor text, suma numeric, sumastat numeric)
LANGUAGE sql STABLE
-- Called once per note type: plans made for the month's values (see calcul_stat_procent).
SET plan_cache_mode = force_custom_plan AS
$$
WITH rot AS (
    SELECT (SELECT mod_rotunjire FROM :schema.parametri WHERE luna = p_luna AND anul = p_anul) AS mod
), cota AS (
    SELECT idpers, sum(procent) AS procent
    FROM :schema.persoane_note
    WHERE idnota = p_idnota AND idpers IS NOT NULL
    GROUP BY idpers
)
SELECT r.id, r.denumire,
       sum(:schema.rotunjire_lei(x.suma * pn.procent / 100, (SELECT mod FROM rot))),
       sum(:schema.rotunjire_lei(x.sumastat * pn.procent / 100, (SELECT mod FROM rot)))
FROM :schema.calcul_stat(-2, p_luna, p_anul, p_idnota, 0, 1) c
JOIN cota pn ON pn.idpers = c.idpers
CROSS JOIN LATERAL :schema.calcul_retineri(c.idpers, p_luna, p_anul, c.salnet, c.tarifar, c.salbaza,
                                           c.salbrut, c.salnet, 0, true, false) x
JOIN :schema.retineri r ON r.id = x.idretinere
GROUP BY r.id, r.denumire
ORDER BY r.denumire, r.id
$$;
