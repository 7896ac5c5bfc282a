-- The recapitulation of the month over the given sections (p_sectii) of the company, or of the
-- work point p_idsursa (-1: every work point): one row of the month's totals of calcul_stat,
-- the pay indicators and the withholdings each split into the part of the time worked and the
-- parts that belong to the sick pay borne by the employer (_cmu) and by the fund (_cma).
--   bonuses   the kinds of sporuri in id order: the first ten (sporuri1..10, their names
--             dens1..10), the others together (altesporuri); each person's bonuses as
--             calcul_sporuri gives them on the person's hours and salary;
--   deductions the kinds of retineri in id order: the first twenty (retineri1..20, denr1..20),
--             the others in alteretineri; each person's amounts withheld as calcul_retineri;
--   banks     the banks in id order: the first eleven, and from the twelfth on all together on
--             line 12 (named 'Alte banci' when there are more than twelve); the card amounts of
--             the month's pay (conturilabanci.sumalichidare);
--   the parts of a withholding X of one person: the part of the sick pay in the person's gross
--             fm = (suma_cmu + suma_cmru + suma_cma + suma_cml + suma_cmr) / salbrut and the
--             fund's fa = (suma_cma + suma_cml + suma_cmr) / salbrut; X_cma = round(X fa),
--             X_cmu = round(X fm) - X_cma, so that the time worked, X - X_cmu - X_cma, and the
--             two parts add up to X. The CAS of the sick pay is the pay line's own cas_medicale
--             where it holds it, split between the two in the ratio of their sick pay.
-- p_tipsursa is taken for the callers' argument order and not used; majorari_15 is 0 (the pay
-- engine has no such amount).
CREATE OR REPLACE FUNCTION :schema.recapitulatie_parti(p_x numeric, p_fm numeric, p_fa numeric,
                                                       OUT cm numeric, OUT cma numeric)
LANGUAGE sql IMMUTABLE AS
$$
SELECT round(coalesce(p_x, 0) * coalesce(p_fm, 0)), round(coalesce(p_x, 0) * coalesce(p_fa, 0))
$$;

CREATE OR REPLACE FUNCTION :schema.recapitulatie_parti_medicale(p_x numeric, p_medicale numeric, p_fm numeric,
                                                                p_fa numeric, OUT cm numeric, OUT cma numeric)
LANGUAGE sql IMMUTABLE AS
$$
SELECT CASE WHEN coalesce(p_medicale, 0) <> 0 AND coalesce(p_fm, 0) > 0
            THEN least(coalesce(p_medicale, 0), coalesce(p_x, 0)) ELSE round(coalesce(p_x, 0) * coalesce(p_fm, 0)) END,
       CASE WHEN coalesce(p_medicale, 0) <> 0 AND coalesce(p_fm, 0) > 0
            THEN round(least(coalesce(p_medicale, 0), coalesce(p_x, 0)) * p_fa / p_fm)
            ELSE round(coalesce(p_x, 0) * coalesce(p_fa, 0)) END
$$;

DROP FUNCTION IF EXISTS :schema.calcul_recapitulatie(integer, integer, integer, integer, integer[]);
CREATE OR REPLACE FUNCTION :schema.calcul_recapitulatie(p_luna integer, p_anul integer, p_idsursa integer,
                                                        p_tipsursa integer, p_sectii integer[])
RETURNS TABLE (dens1 text, dens2 text, dens3 text, dens4 text, dens5 text, dens6 text, dens7 text, dens8 text, dens9 text, dens10 text, denr1 text, denr2 text, denr3 text, denr4 text, denr5 text, denr6 text, denr7 text, denr8 text, denr9 text, denr10 text, denr11 text, denr12 text, denr13 text, denr14 text, denr15 text, denr16 text, denr17 text, denr18 text, denr19 text, denr20 text, denb1 text, denb2 text, denb3 text, denb4 text, denb5 text, denb6 text, denb7 text, denb8 text, denb9 text, denb10 text, denb11 text, denb12 text, seflucrat numeric, sporuri1 numeric, sporuri2 numeric, sporuri3 numeric, sporuri4 numeric, sporuri5 numeric, sporuri6 numeric, sporuri7 numeric, sporuri8 numeric, sporuri9 numeric, sporuri10 numeric, altesporuri numeric, sumaoresuplim numeric, sumanoapte numeric, sumaco numeric, primabruta numeric, salariul13 numeric, diferente numeric, penalizari_suma numeric, majorari_15 numeric, sumaplora numeric, sumacumul numeric, sumamasterat numeric, salbrut numeric, suma_cmu numeric, suma_cmru numeric, suma_cma numeric, suma_cml numeric, suma_cmr numeric, somaj numeric, somaj_cmu numeric, somaj_cma numeric, cas numeric, cas_cmu numeric, cas_cma numeric, cass numeric, cass_cmu numeric, cass_cma numeric, sindicat numeric, sindicat_cmu numeric, sindicat_cma numeric, deducere numeric, deducere_cmu numeric, deducere_cma numeric, impozit numeric, impozit_cmu numeric, impozit_cma numeric, retineri1 numeric, retineri_cmu1 numeric, retineri_cma1 numeric, retineri2 numeric, retineri_cmu2 numeric, retineri_cma2 numeric, retineri3 numeric, retineri_cmu3 numeric, retineri_cma3 numeric, retineri4 numeric, retineri_cmu4 numeric, retineri_cma4 numeric, retineri5 numeric, retineri_cmu5 numeric, retineri_cma5 numeric, retineri6 numeric, retineri_cmu6 numeric, retineri_cma6 numeric, retineri7 numeric, retineri_cmu7 numeric, retineri_cma7 numeric, retineri8 numeric, retineri_cmu8 numeric, retineri_cma8 numeric, retineri9 numeric, retineri_cmu9 numeric, retineri_cma9 numeric, retineri10 numeric, retineri_cmu10 numeric, retineri_cma10 numeric, retineri11 numeric, retineri_cmu11 numeric, retineri_cma11 numeric, retineri12 numeric, retineri_cmu12 numeric, retineri_cma12 numeric, retineri13 numeric, retineri_cmu13 numeric, retineri_cma13 numeric, retineri14 numeric, retineri_cmu14 numeric, retineri_cma14 numeric, retineri15 numeric, retineri_cmu15 numeric, retineri_cma15 numeric, retineri16 numeric, retineri_cmu16 numeric, retineri_cma16 numeric, retineri17 numeric, retineri_cmu17 numeric, retineri_cma17 numeric, retineri18 numeric, retineri_cmu18 numeric, retineri_cma18 numeric, retineri19 numeric, retineri_cmu19 numeric, retineri_cma19 numeric, retineri20 numeric, retineri_cmu20 numeric, retineri_cma20 numeric, alteretineri numeric, alteretineri_cmu numeric, alteretineri_cma numeric, cardlichidare1 numeric, cardlichidare_cmu1 numeric, cardlichidare_cma1 numeric, cardlichidare2 numeric, cardlichidare_cmu2 numeric, cardlichidare_cma2 numeric, cardlichidare3 numeric, cardlichidare_cmu3 numeric, cardlichidare_cma3 numeric, cardlichidare4 numeric, cardlichidare_cmu4 numeric, cardlichidare_cma4 numeric, cardlichidare5 numeric, cardlichidare_cmu5 numeric, cardlichidare_cma5 numeric, cardlichidare6 numeric, cardlichidare_cmu6 numeric, cardlichidare_cma6 numeric, cardlichidare7 numeric, cardlichidare_cmu7 numeric, cardlichidare_cma7 numeric, cardlichidare8 numeric, cardlichidare_cmu8 numeric, cardlichidare_cma8 numeric, cardlichidare9 numeric, cardlichidare_cmu9 numeric, cardlichidare_cma9 numeric, cardlichidare10 numeric, cardlichidare_cmu10 numeric, cardlichidare_cma10 numeric, cardlichidare11 numeric, cardlichidare_cmu11 numeric, cardlichidare_cma11 numeric, cardlichidare12 numeric, cardlichidare_cmu12 numeric, cardlichidare_cma12 numeric, restplata numeric, restplata_cmu numeric, restplata_cma numeric, venitnet numeric, salnet numeric, avans numeric, avansco numeric, primaneta numeric, nrpersoane integer)
LANGUAGE sql STABLE AS
$$
WITH c AS (
    SELECT c.* FROM :schema.calcul_stat(0, p_luna, p_anul, 0, 0, 1) c
    JOIN :schema.sectii s ON s.id = c.idsectie
    WHERE c.idsectie = ANY(coalesce(p_sectii, '{}'::integer[]))
      AND (coalesce(p_idsursa, -1) = -1 OR s.id_punctlucru = p_idsursa)
),
f AS (
    SELECT c.idpers,
           CASE WHEN coalesce(c.salbrut, 0) > 0 THEN least(1, (coalesce(c.suma_cmu, 0) + coalesce(c.suma_cmru, 0)
                + coalesce(c.suma_cma, 0) + coalesce(c.suma_cml, 0) + coalesce(c.suma_cmr, 0)) / c.salbrut) ELSE 0 END AS fm,
           CASE WHEN coalesce(c.salbrut, 0) > 0 THEN least(1, (coalesce(c.suma_cmu, 0) + coalesce(c.suma_cmru, 0)
                + coalesce(c.suma_cma, 0) + coalesce(c.suma_cml, 0) + coalesce(c.suma_cmr, 0)) / c.salbrut,
                (coalesce(c.suma_cma, 0) + coalesce(c.suma_cml, 0) + coalesce(c.suma_cmr, 0)) / c.salbrut) ELSE 0 END AS fa
    FROM c
),
ks AS (SELECT id, denumire, row_number() OVER (ORDER BY id) AS slot FROM :schema.sporuri),
kr AS (SELECT id, denumire, row_number() OVER (ORDER BY id) AS slot FROM :schema.retineri),
kb AS (SELECT id, denumire, row_number() OVER (ORDER BY id) AS slot FROM :schema.banci),
sp AS (
    SELECT least(ks.slot, 11) AS slot, sum(x.sumastat) AS suma
    FROM c
    JOIN :schema.personal pe ON pe.id = c.idpers
    JOIN :schema.salarizare sa ON sa.idpers = c.idpers AND sa.luna = p_luna AND sa.anul = p_anul
    CROSS JOIN LATERAL :schema.calcul_sporuri(pe.id, p_luna, p_anul,
            coalesce(sa.orelucrate, 0) + coalesce(sa.zlp, 0) * coalesce(pe.orepezi, 0),
            coalesce(pe.orepezi, 0), coalesce(sa.tarifar, 0), pe.tipcadru::numeric,
            coalesce(sa.sumaacord, 0)) x
    JOIN ks ON ks.id = x.idspor
    GROUP BY 1
),
rt AS (
    SELECT least(kr.slot, 21) AS slot, sum(x.sumastat) AS s, sum(p.cm - p.cma) AS cmu, sum(p.cma) AS cma
    FROM c
    JOIN f ON f.idpers = c.idpers
    CROSS JOIN LATERAL :schema.calcul_retineri(c.idpers, p_luna, p_anul, c.salnet, c.tarifar, c.salbaza,
                                               c.salbrut, c.salnet, 0, true, false) x
    JOIN kr ON kr.id = x.idretinere
    CROSS JOIN LATERAL :schema.recapitulatie_parti(x.sumastat, f.fm, f.fa) p
    GROUP BY 1
),
cb AS (
    SELECT least(kb.slot, 12) AS slot, sum(k.sumalichidare) AS s, sum(p.cm - p.cma) AS cmu, sum(p.cma) AS cma
    FROM c
    JOIN f ON f.idpers = c.idpers
    JOIN :schema.conturilabanci k ON k.idpers = c.idpers AND k.luna = p_luna AND k.anul = p_anul
    JOIN kb ON kb.id = k.idbanca
    CROSS JOIN LATERAL :schema.recapitulatie_parti(k.sumalichidare, f.fm, f.fa) p
    WHERE coalesce(k.sumalichidare, 0) <> 0
    GROUP BY 1
),
t AS (
    SELECT coalesce(sum(c.seflucrat), 0) AS seflucrat,
           coalesce(sum(c.sumaoresuplim), 0) AS sumaoresuplim,
           coalesce(sum(c.sumanoapte), 0) AS sumanoapte,
           coalesce(sum(c.sumaco), 0) AS sumaco,
           coalesce(sum(c.primabruta), 0) AS primabruta,
           coalesce(sum(c.salariul13), 0) AS salariul13,
           coalesce(sum(c.diferente), 0) AS diferente,
           coalesce(sum(c.penalizari_suma), 0) AS penalizari_suma,
           coalesce(sum(c.sumaplora), 0) AS sumaplora,
           coalesce(sum(c.sumacumul), 0) AS sumacumul,
           coalesce(sum(c.sumamasterat), 0) AS sumamasterat,
           coalesce(sum(c.salbrut), 0) AS salbrut,
           coalesce(sum(c.suma_cmu), 0) AS suma_cmu,
           coalesce(sum(c.suma_cmru), 0) AS suma_cmru,
           coalesce(sum(c.suma_cma), 0) AS suma_cma,
           coalesce(sum(c.suma_cml), 0) AS suma_cml,
           coalesce(sum(c.suma_cmr), 0) AS suma_cmr,
           coalesce(sum(c.venitnet), 0) AS venitnet,
           coalesce(sum(c.salnet), 0) AS salnet,
           coalesce(sum(c.avans), 0) AS avans,
           coalesce(sum(c.avansco), 0) AS avansco,
           coalesce(sum(c.primaneta), 0) AS primaneta,
           coalesce(sum(c.somaj), 0) AS somaj,
           coalesce(sum(p_somaj.cm - p_somaj.cma), 0) AS somaj_cmu,
           coalesce(sum(p_somaj.cma), 0) AS somaj_cma,
           coalesce(sum(c.cas), 0) AS cas,
           coalesce(sum(p_cas.cm - p_cas.cma), 0) AS cas_cmu,
           coalesce(sum(p_cas.cma), 0) AS cas_cma,
           coalesce(sum(c.cass), 0) AS cass,
           coalesce(sum(p_cass.cm - p_cass.cma), 0) AS cass_cmu,
           coalesce(sum(p_cass.cma), 0) AS cass_cma,
           coalesce(sum(c.sindicat), 0) AS sindicat,
           coalesce(sum(p_sindicat.cm - p_sindicat.cma), 0) AS sindicat_cmu,
           coalesce(sum(p_sindicat.cma), 0) AS sindicat_cma,
           coalesce(sum(c.deducere), 0) AS deducere,
           coalesce(sum(p_deducere.cm - p_deducere.cma), 0) AS deducere_cmu,
           coalesce(sum(p_deducere.cma), 0) AS deducere_cma,
           coalesce(sum(c.impozit), 0) AS impozit,
           coalesce(sum(p_impozit.cm - p_impozit.cma), 0) AS impozit_cmu,
           coalesce(sum(p_impozit.cma), 0) AS impozit_cma,
           coalesce(sum(c.restplata), 0) AS restplata,
           coalesce(sum(p_restplata.cm - p_restplata.cma), 0) AS restplata_cmu,
           coalesce(sum(p_restplata.cma), 0) AS restplata_cma,
           count(*)::integer AS nrpersoane
    FROM c
    JOIN f ON f.idpers = c.idpers
    CROSS JOIN LATERAL :schema.recapitulatie_parti(c.somaj, f.fm, f.fa) p_somaj
    CROSS JOIN LATERAL :schema.recapitulatie_parti_medicale(c.cas, c.cas_medicale, f.fm, f.fa) p_cas
    CROSS JOIN LATERAL :schema.recapitulatie_parti(c.cass, f.fm, f.fa) p_cass
    CROSS JOIN LATERAL :schema.recapitulatie_parti(c.sindicat, f.fm, f.fa) p_sindicat
    CROSS JOIN LATERAL :schema.recapitulatie_parti(c.deducere, f.fm, f.fa) p_deducere
    CROSS JOIN LATERAL :schema.recapitulatie_parti(c.impozit, f.fm, f.fa) p_impozit
    CROSS JOIN LATERAL :schema.recapitulatie_parti(c.restplata, f.fm, f.fa) p_restplata
)
SELECT (SELECT denumire FROM ks WHERE slot = 1),
       (SELECT denumire FROM ks WHERE slot = 2),
       (SELECT denumire FROM ks WHERE slot = 3),
       (SELECT denumire FROM ks WHERE slot = 4),
       (SELECT denumire FROM ks WHERE slot = 5),
       (SELECT denumire FROM ks WHERE slot = 6),
       (SELECT denumire FROM ks WHERE slot = 7),
       (SELECT denumire FROM ks WHERE slot = 8),
       (SELECT denumire FROM ks WHERE slot = 9),
       (SELECT denumire FROM ks WHERE slot = 10),
       (SELECT denumire FROM kr WHERE slot = 1),
       (SELECT denumire FROM kr WHERE slot = 2),
       (SELECT denumire FROM kr WHERE slot = 3),
       (SELECT denumire FROM kr WHERE slot = 4),
       (SELECT denumire FROM kr WHERE slot = 5),
       (SELECT denumire FROM kr WHERE slot = 6),
       (SELECT denumire FROM kr WHERE slot = 7),
       (SELECT denumire FROM kr WHERE slot = 8),
       (SELECT denumire FROM kr WHERE slot = 9),
       (SELECT denumire FROM kr WHERE slot = 10),
       (SELECT denumire FROM kr WHERE slot = 11),
       (SELECT denumire FROM kr WHERE slot = 12),
       (SELECT denumire FROM kr WHERE slot = 13),
       (SELECT denumire FROM kr WHERE slot = 14),
       (SELECT denumire FROM kr WHERE slot = 15),
       (SELECT denumire FROM kr WHERE slot = 16),
       (SELECT denumire FROM kr WHERE slot = 17),
       (SELECT denumire FROM kr WHERE slot = 18),
       (SELECT denumire FROM kr WHERE slot = 19),
       (SELECT denumire FROM kr WHERE slot = 20),
       (SELECT denumire FROM kb WHERE slot = 1),
       (SELECT denumire FROM kb WHERE slot = 2),
       (SELECT denumire FROM kb WHERE slot = 3),
       (SELECT denumire FROM kb WHERE slot = 4),
       (SELECT denumire FROM kb WHERE slot = 5),
       (SELECT denumire FROM kb WHERE slot = 6),
       (SELECT denumire FROM kb WHERE slot = 7),
       (SELECT denumire FROM kb WHERE slot = 8),
       (SELECT denumire FROM kb WHERE slot = 9),
       (SELECT denumire FROM kb WHERE slot = 10),
       (SELECT denumire FROM kb WHERE slot = 11),
       CASE WHEN (SELECT count(*) FROM kb) > 12 THEN 'Alte banci' ELSE (SELECT denumire FROM kb WHERE slot = 12) END,
       t.seflucrat,
       coalesce((SELECT suma FROM sp WHERE slot = 1), 0),
       coalesce((SELECT suma FROM sp WHERE slot = 2), 0),
       coalesce((SELECT suma FROM sp WHERE slot = 3), 0),
       coalesce((SELECT suma FROM sp WHERE slot = 4), 0),
       coalesce((SELECT suma FROM sp WHERE slot = 5), 0),
       coalesce((SELECT suma FROM sp WHERE slot = 6), 0),
       coalesce((SELECT suma FROM sp WHERE slot = 7), 0),
       coalesce((SELECT suma FROM sp WHERE slot = 8), 0),
       coalesce((SELECT suma FROM sp WHERE slot = 9), 0),
       coalesce((SELECT suma FROM sp WHERE slot = 10), 0),
       coalesce((SELECT suma FROM sp WHERE slot = 11), 0),
       t.sumaoresuplim,
       t.sumanoapte,
       t.sumaco,
       t.primabruta,
       t.salariul13,
       t.diferente,
       t.penalizari_suma,
       0::numeric,
       t.sumaplora,
       t.sumacumul,
       t.sumamasterat,
       t.salbrut,
       t.suma_cmu,
       t.suma_cmru,
       t.suma_cma,
       t.suma_cml,
       t.suma_cmr,
       t.somaj,
       t.somaj_cmu,
       t.somaj_cma,
       t.cas,
       t.cas_cmu,
       t.cas_cma,
       t.cass,
       t.cass_cmu,
       t.cass_cma,
       t.sindicat,
       t.sindicat_cmu,
       t.sindicat_cma,
       t.deducere,
       t.deducere_cmu,
       t.deducere_cma,
       t.impozit,
       t.impozit_cmu,
       t.impozit_cma,
       coalesce((SELECT s FROM rt WHERE slot = 1), 0),
       coalesce((SELECT cmu FROM rt WHERE slot = 1), 0),
       coalesce((SELECT cma FROM rt WHERE slot = 1), 0),
       coalesce((SELECT s FROM rt WHERE slot = 2), 0),
       coalesce((SELECT cmu FROM rt WHERE slot = 2), 0),
       coalesce((SELECT cma FROM rt WHERE slot = 2), 0),
       coalesce((SELECT s FROM rt WHERE slot = 3), 0),
       coalesce((SELECT cmu FROM rt WHERE slot = 3), 0),
       coalesce((SELECT cma FROM rt WHERE slot = 3), 0),
       coalesce((SELECT s FROM rt WHERE slot = 4), 0),
       coalesce((SELECT cmu FROM rt WHERE slot = 4), 0),
       coalesce((SELECT cma FROM rt WHERE slot = 4), 0),
       coalesce((SELECT s FROM rt WHERE slot = 5), 0),
       coalesce((SELECT cmu FROM rt WHERE slot = 5), 0),
       coalesce((SELECT cma FROM rt WHERE slot = 5), 0),
       coalesce((SELECT s FROM rt WHERE slot = 6), 0),
       coalesce((SELECT cmu FROM rt WHERE slot = 6), 0),
       coalesce((SELECT cma FROM rt WHERE slot = 6), 0),
       coalesce((SELECT s FROM rt WHERE slot = 7), 0),
       coalesce((SELECT cmu FROM rt WHERE slot = 7), 0),
       coalesce((SELECT cma FROM rt WHERE slot = 7), 0),
       coalesce((SELECT s FROM rt WHERE slot = 8), 0),
       coalesce((SELECT cmu FROM rt WHERE slot = 8), 0),
       coalesce((SELECT cma FROM rt WHERE slot = 8), 0),
       coalesce((SELECT s FROM rt WHERE slot = 9), 0),
       coalesce((SELECT cmu FROM rt WHERE slot = 9), 0),
       coalesce((SELECT cma FROM rt WHERE slot = 9), 0),
       coalesce((SELECT s FROM rt WHERE slot = 10), 0),
       coalesce((SELECT cmu FROM rt WHERE slot = 10), 0),
       coalesce((SELECT cma FROM rt WHERE slot = 10), 0),
       coalesce((SELECT s FROM rt WHERE slot = 11), 0),
       coalesce((SELECT cmu FROM rt WHERE slot = 11), 0),
       coalesce((SELECT cma FROM rt WHERE slot = 11), 0),
       coalesce((SELECT s FROM rt WHERE slot = 12), 0),
       coalesce((SELECT cmu FROM rt WHERE slot = 12), 0),
       coalesce((SELECT cma FROM rt WHERE slot = 12), 0),
       coalesce((SELECT s FROM rt WHERE slot = 13), 0),
       coalesce((SELECT cmu FROM rt WHERE slot = 13), 0),
       coalesce((SELECT cma FROM rt WHERE slot = 13), 0),
       coalesce((SELECT s FROM rt WHERE slot = 14), 0),
       coalesce((SELECT cmu FROM rt WHERE slot = 14), 0),
       coalesce((SELECT cma FROM rt WHERE slot = 14), 0),
       coalesce((SELECT s FROM rt WHERE slot = 15), 0),
       coalesce((SELECT cmu FROM rt WHERE slot = 15), 0),
       coalesce((SELECT cma FROM rt WHERE slot = 15), 0),
       coalesce((SELECT s FROM rt WHERE slot = 16), 0),
       coalesce((SELECT cmu FROM rt WHERE slot = 16), 0),
       coalesce((SELECT cma FROM rt WHERE slot = 16), 0),
       coalesce((SELECT s FROM rt WHERE slot = 17), 0),
       coalesce((SELECT cmu FROM rt WHERE slot = 17), 0),
       coalesce((SELECT cma FROM rt WHERE slot = 17), 0),
       coalesce((SELECT s FROM rt WHERE slot = 18), 0),
       coalesce((SELECT cmu FROM rt WHERE slot = 18), 0),
       coalesce((SELECT cma FROM rt WHERE slot = 18), 0),
       coalesce((SELECT s FROM rt WHERE slot = 19), 0),
       coalesce((SELECT cmu FROM rt WHERE slot = 19), 0),
       coalesce((SELECT cma FROM rt WHERE slot = 19), 0),
       coalesce((SELECT s FROM rt WHERE slot = 20), 0),
       coalesce((SELECT cmu FROM rt WHERE slot = 20), 0),
       coalesce((SELECT cma FROM rt WHERE slot = 20), 0),
       coalesce((SELECT s FROM rt WHERE slot = 21), 0),
       coalesce((SELECT cmu FROM rt WHERE slot = 21), 0),
       coalesce((SELECT cma FROM rt WHERE slot = 21), 0),
       coalesce((SELECT s FROM cb WHERE slot = 1), 0),
       coalesce((SELECT cmu FROM cb WHERE slot = 1), 0),
       coalesce((SELECT cma FROM cb WHERE slot = 1), 0),
       coalesce((SELECT s FROM cb WHERE slot = 2), 0),
       coalesce((SELECT cmu FROM cb WHERE slot = 2), 0),
       coalesce((SELECT cma FROM cb WHERE slot = 2), 0),
       coalesce((SELECT s FROM cb WHERE slot = 3), 0),
       coalesce((SELECT cmu FROM cb WHERE slot = 3), 0),
       coalesce((SELECT cma FROM cb WHERE slot = 3), 0),
       coalesce((SELECT s FROM cb WHERE slot = 4), 0),
       coalesce((SELECT cmu FROM cb WHERE slot = 4), 0),
       coalesce((SELECT cma FROM cb WHERE slot = 4), 0),
       coalesce((SELECT s FROM cb WHERE slot = 5), 0),
       coalesce((SELECT cmu FROM cb WHERE slot = 5), 0),
       coalesce((SELECT cma FROM cb WHERE slot = 5), 0),
       coalesce((SELECT s FROM cb WHERE slot = 6), 0),
       coalesce((SELECT cmu FROM cb WHERE slot = 6), 0),
       coalesce((SELECT cma FROM cb WHERE slot = 6), 0),
       coalesce((SELECT s FROM cb WHERE slot = 7), 0),
       coalesce((SELECT cmu FROM cb WHERE slot = 7), 0),
       coalesce((SELECT cma FROM cb WHERE slot = 7), 0),
       coalesce((SELECT s FROM cb WHERE slot = 8), 0),
       coalesce((SELECT cmu FROM cb WHERE slot = 8), 0),
       coalesce((SELECT cma FROM cb WHERE slot = 8), 0),
       coalesce((SELECT s FROM cb WHERE slot = 9), 0),
       coalesce((SELECT cmu FROM cb WHERE slot = 9), 0),
       coalesce((SELECT cma FROM cb WHERE slot = 9), 0),
       coalesce((SELECT s FROM cb WHERE slot = 10), 0),
       coalesce((SELECT cmu FROM cb WHERE slot = 10), 0),
       coalesce((SELECT cma FROM cb WHERE slot = 10), 0),
       coalesce((SELECT s FROM cb WHERE slot = 11), 0),
       coalesce((SELECT cmu FROM cb WHERE slot = 11), 0),
       coalesce((SELECT cma FROM cb WHERE slot = 11), 0),
       coalesce((SELECT s FROM cb WHERE slot = 12), 0),
       coalesce((SELECT cmu FROM cb WHERE slot = 12), 0),
       coalesce((SELECT cma FROM cb WHERE slot = 12), 0),
       t.restplata,
       t.restplata_cmu,
       t.restplata_cma,
       t.venitnet,
       t.salnet,
       t.avans,
       t.avansco,
       t.primaneta,
       t.nrpersoane
FROM t
$$;
