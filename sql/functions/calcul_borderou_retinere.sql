-- One deduction kind in the month, one row per person who owes it: suma the amount due and
-- sumastat the amount withheld from the pay (calcul_stat's net and calcul_retineri), so that
-- suma - sumastat is what is carried to the next month. With p_functie true idsectie carries the
-- staff type (tipcadru). With p_proportie true both amounts are the part that falls on the sick
-- pay borne by the health-insurance fund, in proportion to the gross.
CREATE OR REPLACE FUNCTION :schema.calcul_borderou_retinere(p_luna integer, p_anul integer,
                                                            p_idretinere integer, p_functie boolean,
                                                            p_proportie boolean)
RETURNS TABLE (idsectie integer, idpers integer, marca text, nume text, prenume text,
               functia text, tipcadru integer, suma numeric, sumastat numeric)
LANGUAGE sql STABLE AS
$$
SELECT CASE WHEN coalesce(p_functie, false) THEN c.tipcadru ELSE c.idsectie END,
       c.idpers, c.marca, c.nume, c.prenume, c.functia, c.tipcadru,
       CASE WHEN coalesce(p_proportie, false)
            THEN :schema.rotunjire_lei(x.suma * c.suma_cma / nullif(c.salbrut, 0), p.mod_rotunjire)
            ELSE x.suma END,
       CASE WHEN coalesce(p_proportie, false)
            THEN :schema.rotunjire_lei(x.sumastat * c.suma_cma / nullif(c.salbrut, 0), p.mod_rotunjire)
            ELSE x.sumastat END
FROM :schema.calcul_stat(0, p_luna, p_anul, 0, 0, 1) c
JOIN :schema.parametri p ON p.luna = p_luna AND p.anul = p_anul
CROSS JOIN LATERAL :schema.calcul_retineri(c.idpers, p_luna, p_anul, c.salnet, c.tarifar, c.salbaza,
                                           c.salbrut, c.salnet, 0, true, false) x
WHERE x.idretinere = p_idretinere
  AND (NOT coalesce(p_proportie, false) OR c.suma_cma > 0)
ORDER BY 1, c.nume, c.prenume
$$;
