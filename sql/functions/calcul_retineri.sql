-- Deductions of the month: what each is, what is due, and what the net pay covers.

-- The deductions recorded for the month, one row per person and deduction: p_avans true gives
-- those withheld from the advance, false the others.
CREATE OR REPLACE FUNCTION :schema.retineri_lunii(p_luna integer, p_anul integer, p_avans boolean)
RETURNS TABLE (idpers integer, idretinere integer, denumire text, prioritate integer,
               edesindicat boolean, einprocent boolean, procent numeric, suma_fixa numeric,
               sumamedical numeric)
LANGUAGE sql STABLE AS
$$
SELECT pr.idpers, r.id, r.denumire, coalesce(r.prioritate, 0), coalesce(r.edesindicat, false),
       coalesce(r.einprocent, false), coalesce(nullif(pr.procent, 0), r.procent, 0),
       CASE WHEN coalesce(r.esalonat, false)
            THEN greatest(0, least(coalesce(pr.sumaesalonataluna, 0), coalesce(pr.sumaramasa, 0)))
            ELSE coalesce(pr.suma, 0) END::numeric,
       coalesce(pr.sumamedical, 0)
FROM :schema.persoaneretineri pr
JOIN :schema.retineri r ON r.id = pr.idretinere
WHERE pr.luna = p_luna AND pr.anul = p_anul AND coalesce(r.dinavans, false) = coalesce(p_avans, false)
$$;

-- The amount due of a deduction: a percentage of the net pay for the percent kinds, the
-- recorded sum (or the month's instalment) otherwise.
CREATE OR REPLACE FUNCTION :schema.retinere_datorata(p_einprocent boolean, p_procent numeric,
                                                     p_suma_fixa numeric, p_net numeric, p_rot text)
RETURNS numeric LANGUAGE sql IMMUTABLE AS
$$
SELECT CASE WHEN p_einprocent
            THEN :schema.rotunjire_lei(p_procent / 100 * greatest(0, coalesce(p_net, 0)), p_rot)
            ELSE p_suma_fixa END
$$;

-- The deductions of a person in a month, one row per deduction, in the order of their kinds'
-- priority:
--   suma      the amount due (retinere_datorata on p_net);
--   sumastat  the amount withheld: the amount due as far as the deductions before it leave room
--             under the cap, half of p_net in whole lei for the pay (Codul muncii art. 169 alin. 4, as
--             calcul_stat withholds them), p_net itself for the advance.
-- p_avans true gives the deductions withheld from the advance, false the others. p_tarifar,
-- p_salbaza, p_salbrut, p_salnet, p_x and p_toate are taken for the callers' argument order.
CREATE OR REPLACE FUNCTION :schema.calcul_retineri(p_idpers integer, p_luna integer, p_anul integer,
                                                   p_net numeric, p_tarifar numeric,
                                                   p_salbaza numeric, p_salbrut numeric,
                                                   p_salnet numeric, p_x numeric,
                                                   p_toate boolean, p_avans boolean)
RETURNS TABLE (denumire text, procent numeric, sumastat numeric, id integer,
               sumamedical numeric, suma numeric, idretinere integer, prioritate integer,
               edesindicat boolean)
LANGUAGE sql STABLE AS
$$
SELECT d.denumire, d.procent,
       greatest(0, least(d.suma, floor(greatest(0, coalesce(p_net, 0)) / CASE WHEN p_avans THEN 1 ELSE 2 END)
                                 - (sum(d.suma) OVER w - d.suma))),
       d.idretinere, d.sumamedical, d.suma, d.idretinere, d.prioritate, d.edesindicat
FROM (
    SELECT r.*, :schema.retinere_datorata(r.einprocent, r.procent, r.suma_fixa, p_net, p.mod_rotunjire) AS suma
    FROM :schema.retineri_lunii(p_luna, p_anul, p_avans) r
    LEFT JOIN :schema.parametri p ON p.luna = p_luna AND p.anul = p_anul
    WHERE r.idpers = p_idpers
) d
WINDOW w AS (ORDER BY d.prioritate, d.idretinere ROWS UNBOUNDED PRECEDING)
ORDER BY d.prioritate, d.idretinere
$$;
