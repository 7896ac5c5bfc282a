-- The pay calculation of a month: one row per employee with a pay line in the month.
--   p_idsectie  0 every section whose kind (sectii.tip) is above 0, -1 only the employee
--               p_idpers, -2 the employees of those sections with a share in the note type
--               p_idpers (persoane_note), otherwise the employees of that section;
--   p_idpers    0, or one employee (also narrows a section), or with -2 the note type;
--   p_ordonare  order within a section: 1 by ordine, 2 by marca, any other value by name;
--               with p_idsectie 0 the rows come section by section;
--   p_flag      1 pay register and payslips, 0 one row per contract; each personal row is one
--               contract, so both give the same rows. The five-argument form means 1.
--
-- The month, in the order the law computes it (every rate and amount from the month's
-- parametri row, the deduction from impozitar, whole lei through rotunjire_lei):
--  1. Pay for time: the contractual salary (tarifar) for the hours worked against the month's
--     norm (working days x the contract's hours a day), paid leave hours and paid days off at
--     the same hourly rate; overtime, weekend, night and stop-production hours at their
--     percentages of the hourly rate; the bonuses (suma_spor, the rule of calcul_sporuri);
--     holiday pay: the days of leave at the higher of the daily average of the last three
--     closed months (bazacalcul) and the month's salary and bonuses entering it over the
--     working days; sick pay of the certificates (concedii_lunii, as calcul_concedii; the
--     unpaid first days from the certificate's own column where it is set), or, without
--     certificates, the amounts on the pay line; the piece-work minutes; the allowances of days
--     without work (technical unemployment with its supplement, parents' days off while
--     schools were closed); the other gross sums recorded on the pay line. Their total is the gross G (salbrut), the one gross every
--     statement, list and declaration reads.
--  2. Tax-free slice S: for a base-function, full-time contract whose salary is the minimum
--     wage, when the gross (with the tickets and vouchers where the period counts them) is at
--     most the ceiling: the slice pro rata to the working days of the contract in the month.
--  3. CAS on G - S plus the taxable gift tickets (T); CASS on G - S + T plus the meal tickets
--     (sick pay only where the period says); the unemployment contribution of the older periods
--     on G - S.
--  4. Personal deduction (base function only): the impozitar row in force for the taxable gross
--     (G plus the meal tickets and T, less the untaxed indemnities of maternity, child care and
--     maternal risk, U) and the number of dependants, with the supplementary deductions for the
--     young and for children in school; never more than the net income. Tax on G - S + meal
--     tickets + T - U - (CAS + CASS - those on U) - deduction.
--  5. Net = G - CAS - CASS - tax; the deductions (retinere_datorata, the rule of
--     calcul_retineri), withheld in the order of their kinds while together they stay within
--     half the net; the rest to pay = net - advances - the bonus paid with the advance -
--     deductions - the net of a validated thirteenth salary (paid apart by its own sheet and
--     card fill) + the death grant (ajutordeces, paid with the pay, untaxed).
--     Of the rest, the card part is what the month's accounts of the person (conturilabanci,
--     in a bank of the list) hold as net pay, as the cards menu fills them; the cash part is
--     the rest less the card part.
--  6. The employer's CAM on its base (baza_cam), and the part of the employee's CAS and CASS
--     on the minimum base (baza_minima) that the employer bears (cas_angajator,
--     cass_angajator). The employer's own CAS of the older periods and of particular working
--     conditions is the contributions' (their bases by work group), not the pay line's.
-- The rows of calcul_stat: its one query, with the month's parameters row p, the month's first
-- and last day, the tax table in force and the rounding mode given by the caller. A SQL
-- function of one SELECT, without settings of its own: the planner puts it inline into the
-- caller's statement, so the constants of the call fold into it.
--   p_mode  0 the whole company (p_idsectie 0, no employee), 1 the section p_idsectie (no
--           employee), 3 the persons of the note type p_idpers (p_idsectie -2), 2 any other
--           call, p_idsectie and p_idpers as calcul_stat takes them.
CREATE OR REPLACE FUNCTION :schema.calcul_stat_randuri(p_mode integer, p_idsectie integer, p_idpers integer,
                                                       p_luna integer, p_anul integer, p_ordonare integer,
                                                       p :schema.parametri, inceput date, sfarsit date,
                                                       impozitar_dela date, rot text)
RETURNS SETOF :schema.calcul_stat_rand LANGUAGE sql STABLE AS
$$
WITH
-- the employees of the run: a pay line in the month, in the section asked for
persoane AS (
    SELECT pe.id AS idpers, sa.id AS idsal, coalesce(se.tip, 0) AS tip_sectie,
           coalesce(sa.tarifar, 0)::numeric AS tarifar,
           coalesce(pe.orepezi, 0) AS orepezi, coalesce(sa.sumaacord, 0) AS sumaacord,
           coalesce(sa.orelucrate, 0) + coalesce(sa.zlp, 0) * coalesce(pe.orepezi, 0) AS ore_sporuri,
           -- the row's place in the result, numbered here on these narrow rows: the final
           -- sort of the wide rows then compares one integer (comparing the wide rows by
           -- several keys reads each key again from the end of every compared row)
           row_number() OVER (ORDER BY CASE WHEN p_idsectie = 0 THEN pe.idsectie END,
                                       CASE WHEN p_ordonare = 1 THEN pe.ordine END,
                                       CASE WHEN p_ordonare = 2 AND pe.marca ~ '^[0-9]{1,18}$' THEN pe.marca::bigint END,
                                       pe.nume, pe.prenume, pe.id) AS rang
    FROM :schema.personal pe
    JOIN :schema.salarizare sa ON sa.idpers = pe.id AND sa.luna = p_luna AND sa.anul = p_anul
    LEFT JOIN :schema.sectii se ON se.id = pe.idsectie
    -- p_mode is a constant of the call: the filter of the whole company and that of a
    -- section reach the planner as plain conditions, each call form with a plan of its own
    WHERE CASE p_mode
            WHEN 0 THEN coalesce(se.tip, 0) > 0
            WHEN 1 THEN pe.idsectie = p_idsectie
            WHEN 3 THEN coalesce(se.tip, 0) > 0
                        AND pe.id IN (SELECT pn.idpers FROM :schema.persoane_note pn WHERE pn.idnota = p_idpers)
            ELSE CASE WHEN p_idsectie = 0 THEN coalesce(se.tip, 0) > 0
                      WHEN p_idsectie = -1 THEN pe.id = p_idpers
                      ELSE pe.idsectie = p_idsectie END
                 AND (coalesce(p_idpers, 0) = 0 OR pe.id = p_idpers)
          END
),
-- the bonuses: permanent ones, the others, and the monthly amounts that enter holiday pay
sporuri_p AS (
    SELECT ps.idpers,
           sum(x.suma) FILTER (WHERE coalesce(s.permanent, false)) AS sporuri1,
           sum(x.suma) FILTER (WHERE NOT coalesce(s.permanent, false)) AS sporuri2,
           sum(x.lunar) FILTER (WHERE coalesce(s.intralaco, false)) AS lunar_co
    FROM persoane o
    JOIN :schema.persoanesporuri ps ON ps.idpers = o.idpers AND ps.luna = p_luna AND ps.anul = p_anul
    JOIN :schema.sporuri s ON s.id = ps.idspor
    CROSS JOIN LATERAL (
        SELECT :schema.baza_calcul_spor(s.idbazacalcul, s.modcalcul, ps.idpers, p_luna, p_anul, o.tarifar) AS baza,
               p.zilelucratoare * o.orepezi AS norma, coalesce(s.idbazacalcul, 0) = 0 AS pe_salariu
        -- the base once per bonus row (a base of its own is a query), not once per amount; the
        -- norm and the switch as columns too: with arguments that are plain columns the rounding
        -- inside suma_spor goes inline (an argument of more than a few operators used twice
        -- in rotunjire_lei keeps it a function call, one executor run per bonus row)
        OFFSET 0
    ) b
    CROSS JOIN LATERAL (
        SELECT :schema.suma_spor(s.modcalcul, ps.procent, ps.suma, ps.nrore, b.baza, o.ore_sporuri,
                                 b.norma, o.sumaacord, b.pe_salariu, rot) AS suma,
               :schema.suma_spor_lunara(s.modcalcul, ps.procent, ps.suma, b.baza, rot) AS lunar
    ) x
    GROUP BY ps.idpers
),
-- the incentives of the month that carry CAM (their CAS, CASS and tax are their own rows')
stimulente_p AS (
    SELECT st.idpers, sum(coalesce(st.suma_bruta, 0)) FILTER (WHERE coalesce(st.plata_cam, false)) AS stimulente_cam
    FROM :schema.stimulente st
    JOIN persoane o ON o.idpers = st.idpers
    WHERE st.luna = p_luna AND st.anul = p_anul
    GROUP BY st.idpers
),
-- the certificates of the month by payer
concedii_p AS (
    SELECT k.idpers, count(*) AS certificate,
           sum(k.zilecmu) AS zilecmu, sum(k.suma_cmu) AS suma_cmu,
           -- the fund's days include those of maternity (zile_cml is their part); its
           -- amounts do not: maternity (code 08) is suma_cml, the fund's other sick pay
           -- suma_cma, so that every reader adds the two
           sum(k.zilecma) AS zilecma,
           coalesce(sum(k.suma_cma) FILTER (WHERE k.cod IS DISTINCT FROM '08'), 0) AS suma_cma,
           sum(k.zilecmr) AS zilecmr, sum(k.suma_cmr) AS suma_cmr,
           sum(k.zilecmru) AS zilecmru, sum(k.suma_cmru) AS suma_cmru,
           coalesce(sum(k.zilecma) FILTER (WHERE k.cod = '08'), 0) AS zile_cml,
           coalesce(sum(k.suma_cma) FILTER (WHERE k.cod = '08'), 0) AS suma_cml,
           coalesce(sum(k.suma_cmu + k.suma_cma) FILTER (WHERE k.cod IN ('09', '91')), 0) AS suma_ingrijire_copil,
           coalesce(sum(k.suma_cmu + k.suma_cma) FILTER (WHERE k.cod = '15'), 0) AS suma_risc_maternal,
           -- the unpaid first days as the certificate keeps them, else as the split says
           sum(coalesce(cm.zilecmneplatit, k.zilecmneplatit)) AS zilecmneplatit
    FROM :schema.concedii_lunii(p_luna, p_anul) k
    JOIN persoane o ON o.idpers = k.idpers
    LEFT JOIN :schema.concediimedicale cm ON cm.id = k.idconcediu
    GROUP BY k.idpers
),
-- dependants in the month, and the children in school of the supplementary deduction
coasigurati_p AS (
    SELECT ca.idpers,
           count(*) FILTER (WHERE coalesce(ca.esteinintretinere, false)) AS intretinuti,
           count(*) FILTER (WHERE coalesce(ca.inscolarizat, false)
                              AND :schema.data_nasterii_cnp(ca.cnp) > (inceput - make_interval(years => p.varsta_copil_scolar))::date) AS scolari
    FROM :schema.coasigurati ca
    JOIN persoane o ON o.idpers = ca.idpers
    WHERE (ca.startintretinere IS NULL OR ca.startintretinere <= sfarsit)
      AND (ca.stopintretinere IS NULL OR ca.stopintretinere >= inceput)
    GROUP BY ca.idpers
),
calc AS (
    SELECT pe.id AS idpers, o.idsal, o.rang, n.*, b.*, a.*, g.*, s.*, kc.*, c.*, t.*,
           :schema.rotunjire_lei(kc.baza_cam * coalesce(p.procentcam, 0) / 100, rot) AS cam,
           CASE WHEN coalesce(pe.platestecas, false)
                THEN :schema.rotunjire_lei(g.medicale * coalesce(p.procentcasangajat, 0) / 100, rot)
                ELSE 0 END AS cas_medicale
    FROM persoane o
    JOIN :schema.personal pe ON pe.id = o.idpers
    JOIN :schema.salarizare sa ON sa.id = o.idsal
    LEFT JOIN :schema.bazacalcul bc ON bc.idpers = pe.id
    LEFT JOIN sporuri_p sp ON sp.idpers = pe.id
    LEFT JOIN concedii_p k ON k.idpers = pe.id
    LEFT JOIN coasigurati_p co ON co.idpers = pe.id
    LEFT JOIN stimulente_p si ON si.idpers = pe.id
    -- The steps below run once per row each (a nested loop over a one-row result, OFFSET 0
    -- keeping an amount that later steps use a column, computed once, instead of its arithmetic
    -- copied into every use); each step costs its row a pass whatever it computes, so amounts
    -- that need the same earlier steps share one step: n holds what the pay line and the
    -- person's sets give, b what n gives, and so on (nine passes; there were fourteen).
    -- the month's norm, the hourly rate of the contract, the recorded hours and days, the
    -- bonuses, the dependants and the sick leave, the thirteenth salary paid apart, the holiday
    -- pay before rounding
    CROSS JOIN LATERAL (
        SELECT o.orepezi, o.tarifar,
               nullif(coalesce(p.zilelucratoare, 0) * coalesce(pe.orepezi, 0), 0) AS norma,
               coalesce(sa.tarifar, 0) / nullif(coalesce(p.zilelucratoare, 0) * coalesce(pe.orepezi, 0), 0) AS ora,
               coalesce(sa.orelucrate, 0) AS orelucrate,
               coalesce(sa.ore_invoire_retribuite, 0) AS ore_invoire_retribuite,
               coalesce(sa.orenoapte, 0) AS orenoapte, coalesce(sa.orestopproductie, 0) AS orestopproductie,
               coalesce(sa.oresup1, 0) AS oresup1, coalesce(sa.oresup2, 0) AS oresup2,
               coalesce(sa.oresd, 0) AS oresd, coalesce(sa.zileco, 0) AS zileco,
               coalesce(sa.zlp, 0) AS zlp,
               CASE WHEN coalesce(pe.orepezi, 0) > 0 THEN floor(coalesce(sa.orelucrate, 0) / pe.orepezi) ELSE 0 END AS zile_lucrate,
               coalesce(sp.sporuri1, 0) AS sporuri1, coalesce(sp.sporuri2, 0) AS sporuri2,
               coalesce(sp.lunar_co, 0) AS lunar_co,
               coalesce(co.intretinuti, 0) AS intretinuti, coalesce(co.scolari, 0) AS scolari,
               -- the sick leave: from the certificates, or as recorded on the pay line
               coalesce(k.zilecmu, sa.zilecmu, 0) AS zilecmu,
               coalesce(k.suma_cmu, sa.suma_cmu, 0) AS suma_cmu,
               coalesce(k.zilecma, sa.zilecmbfunass, 0) AS zilecma,
               coalesce(k.suma_cma, sa.suma_cma, 0) AS suma_cma,
               coalesce(k.zilecmr, sa.zilecmfambp, 0) AS zilecmr,
               coalesce(k.suma_cmr, sa.suma_cmr, 0) AS suma_cmr,
               coalesce(k.zilecmru, sa.zilecmriscu, 0) AS zilecmru,
               coalesce(k.suma_cmru, sa.suma_cmru, 0) AS suma_cmru,
               coalesce(k.zile_cml, sa.zile_cml, 0) AS zile_cml,
               coalesce(k.suma_cml, sa.suma_cml, 0) AS suma_cml,
               coalesce(k.suma_ingrijire_copil, 0) AS suma_ingrijire_copil,
               -- the indemnities of maternity, child care and maternal risk are not taxed
               -- (Codul fiscal art. 62 lit. c)); the maternity typed on a line without
               -- certificates likewise
               coalesce(k.suma_cml, sa.suma_cml, 0) + coalesce(k.suma_ingrijire_copil, 0)
                 + coalesce(k.suma_risc_maternal, 0) AS medicale_fara_impozit,
               coalesce(k.zilecmneplatit, sa.zilecmneplatit, 0) AS zilecmneplatit,
               -- the thirteenth salary paid apart: once the validation has stored its net on the pay
               -- line, the thirteenth-salary sheet and its card fill pay the net of the amount alone
               -- (sal13_retineri, as the sheet computes it) and the pay does not pay it again
               CASE WHEN coalesce(sa.salariul13net, 0) <> 0 AND coalesce(sa.salariul13, 0) <> 0
                    THEN (SELECT sa.salariul13 - r13.somaj - r13.pensii - r13.sanatate - r13.impozit
                          FROM :schema.sal13_retineri(sa.salariul13, pe.platestesomaj, pe.platestecas, pe.platestecass,
                                                      pe.platesteimpozit, p.procentsomajangajat, p.procentcasangajat,
                                                      p.procentcassangajat, p.procentimpozit, rot) r13)
                    ELSE 0 END AS salariul13net,
               -- the holiday pay before rounding (b rounds it): the days of leave and the days of
               -- leave not taken that are paid out at the higher daily rate; a column, so that its
               -- rounding goes inline instead of running as a function call per row
               (coalesce(sa.zileco, 0) + coalesce(sa.zileconeefectuat, 0)) * greatest(
                   coalesce((coalesce(bc.bazaco1, 0) + coalesce(bc.bazaco2, 0) + coalesce(bc.bazaco3, 0))::numeric
                            / nullif(coalesce(bc.zco1, 0) + coalesce(bc.zco2, 0) + coalesce(bc.zco3, 0), 0), 0),
                   coalesce((o.tarifar + coalesce(sp.lunar_co, 0)) / nullif(p.zilelucratoare, 0), 0)) AS co
        OFFSET 0
    ) n
    -- pay for time, overtime, holiday pay and meal tickets
    CROSS JOIN LATERAL (
        SELECT coalesce(:schema.rotunjire_lei(n.tarifar * n.orelucrate / n.norma, rot), 0) AS salbazalucrat,
               :schema.salariu_baza(n.tarifar, n.orelucrate, n.ore_invoire_retribuite, n.zlp, n.orepezi,
                                    p.zilelucratoare, rot) AS salbaza,
               coalesce(:schema.rotunjire_lei(n.ora * n.zlp * n.orepezi, rot), 0) AS suma_zlp,
               -- overtime, weekend and night: the amount typed on the pay line stands;
               -- without it, the hours at their percentages of the hourly rate
               CASE WHEN coalesce(sa.sumaoresuplimentare, 0) <> 0 THEN sa.sumaoresuplimentare ELSE
               coalesce(:schema.rotunjire_lei(n.ora * (n.oresup1 * coalesce(p.procentoresup1, 0)
                                                       + n.oresup2 * coalesce(p.procentoresup2, 0)) / 100, rot), 0) END AS sumaoresuplim,
               CASE WHEN coalesce(sa.sumaoresd, 0) <> 0 THEN sa.sumaoresd ELSE
               coalesce(:schema.rotunjire_lei(n.ora * n.oresd * coalesce(p.procentoresd, 0) / 100, rot), 0) END AS sumaoresd,
               CASE WHEN coalesce(sa.sumanoapte, 0) <> 0 THEN sa.sumanoapte ELSE
               coalesce(:schema.rotunjire_lei(n.ora * n.orenoapte * coalesce(p.procentoranoapte, 0) / 100, rot), 0) END AS sumanoapte,
               coalesce(:schema.rotunjire_lei(n.ora * n.orestopproductie * coalesce(p.procentorastop, 0) / 100, rot), 0) AS sumastopproducetie,
               n.tarifar + n.lunar_co AS bazaco,
               -- the holiday pay typed on the pay line stands; without it, the days of leave
               -- and the days of leave not taken that are paid out (Codul muncii art. 146
               -- alin. 2) at the higher daily rate
               CASE WHEN coalesce(sa.sumaco, 0) <> 0 THEN sa.sumaco ELSE :schema.rotunjire_lei(n.co, rot) END AS sumaco,
               least(coalesce(sa.numartichete, 0), n.zile_lucrate) AS numartichete,
               least(coalesce(sa.numartichete, 0), n.zile_lucrate)
                 * least(coalesce(nullif(sa.valoare_tichet, 0), p.tichetbrut, 0),
                         coalesce(p.plafon_tichet, coalesce(nullif(sa.valoare_tichet, 0), p.tichetbrut, 0))) AS valoare_tichete,
               -- for the minimum base of CAS and CASS (below): the minimum wage of the job, the
               -- working days the contract was active, the age where an exception depends on it
               CASE pe.tip_asigurat WHEN 25 THEN greatest(p.salminim, p.salminim_constructii)
                                    WHEN 26 THEN greatest(p.salminim, p.salminim_studii_superioare)
                                    ELSE p.salminim END AS salminim,
               trunc(n.zlp + n.zileco
                     + CASE WHEN n.orepezi > 0
                            THEN (n.orelucrate + n.orestopproductie + n.ore_invoire_retribuite
                                  + coalesce(sa.oreinvoire, 0) + coalesce(sa.ore_reducere, 0)
                                  + CASE WHEN coalesce(p.suspendare_nemotivate, false) THEN 0
                                         ELSE coalesce(sa.orenemotivate, 0) END) / n.orepezi
                            ELSE 0 END)
                 + CASE WHEN coalesce(p.suspendare_cfs, false) THEN 0 ELSE coalesce(sa.zilecfs, 0) END AS zile_baza_minima,
               CASE WHEN pe.exceptie_baza_minima IN (1, 2)
                    THEN extract(year FROM age(inceput, :schema.data_nasterii_cnp(pe.cnp))) END AS varsta
        OFFSET 0
    ) b
    -- piece work: the output minutes at the minute's value, the overhead and break minutes
    -- at the month's salary over the minutes of the norm. A piece-worker with minutes on
    -- the line is paid for them instead of the hours worked; the paid leave hours and days
    -- stay. seflucrat is the salary for the time as the gross takes it.
    CROSS JOIN LATERAL (
        SELECT m.suma_min_acord, m.suma_min_regie, m.suma_min_pauza,
               b.salbaza - CASE WHEN coalesce(pe.inacord, false)
                                 AND coalesce(sa.min_acord, 0) + coalesce(sa.min_regie, 0) + coalesce(sa.min_pauza, 0) > 0
                                THEN b.salbazalucrat ELSE 0 END AS seflucrat
        FROM (SELECT coalesce(:schema.rotunjire_lei(coalesce(p.valoare_minut_acord, 0) * coalesce(sa.min_acord, 0), rot), 0) AS suma_min_acord,
                     coalesce(:schema.rotunjire_lei(b.salbaza * coalesce(sa.min_regie, 0) / (n.norma * 60), rot), 0) AS suma_min_regie,
                     coalesce(:schema.rotunjire_lei(b.salbaza * coalesce(sa.min_pauza, 0) / (n.norma * 60), rot), 0) AS suma_min_pauza) m
        OFFSET 0
    ) a
    -- the gross: every amount of the month, each once, and the sick pay (docs/payroll.md
    -- lists them with the bases each one enters)
    CROSS JOIN LATERAL (
        SELECT a.seflucrat + a.suma_min_acord + a.suma_min_regie + a.suma_min_pauza
                 + n.sporuri1 + n.sporuri2 + b.sumaco
                 + b.sumaoresuplim + b.sumaoresd + b.sumanoapte + b.sumastopproducetie
                 + coalesce(sa.sumaacord, 0) + coalesce(sa.diferente, 0) + coalesce(sa.drepturibrute, 0)
                 - coalesce(sa.penalizari_suma, 0) + coalesce(sa.sumagarda1, 0) + coalesce(sa.sumagarda2, 0)
                 + coalesce(sa.sumaplora, 0) + coalesce(sa.sumacumul, 0) + coalesce(sa.primabruta, 0)
                 + coalesce(sa.participarelaprofit, 0) + coalesce(sa.surplus_co, 0)
                 + coalesce(sa.indprofconsultanti, 0) + coalesce(sa.salariul13, 0)
                 + coalesce(sa.primavacanta, 0) + coalesce(sa.ajutorunitate, 0) + coalesce(sa.prima8, 0)
                 + coalesce(sa.bonus, 0) + coalesce(sa.suma_tichete_compensate, 0)
                 + coalesce(sa.diferentediurna, 0) + coalesce(sa.suma_majorare_15, 0)
                 + coalesce(sa.suma_st, 0) + coalesce(sa.suma_st_suplim, 0) + coalesce(sa.suma_lg192020, 0)
                 + n.suma_cmu + n.suma_cma + n.suma_cml + n.suma_cmr + n.suma_cmru AS salbrut,
               n.suma_cmu + n.suma_cma + n.suma_cml + n.suma_cmr + n.suma_cmru AS medicale,
               -- the allowances of days without work: technical unemployment with the
               -- employer's supplement, the days off of parents while schools were closed
               coalesce(sa.suma_st, 0) + coalesce(sa.suma_st_suplim, 0) + coalesce(sa.suma_lg192020, 0) AS indemnizatii,
               -- the technical-unemployment allowance the state has paid (from March 2020):
               -- no CAM on it
               CASE WHEN (p_anul > 2020 OR (p_anul = 2020 AND p_luna >= 3))
                     AND (coalesce(sa.incasat_st, false)
                          OR coalesce(sa.myjson, '') ~ '"incasat_st"\s*:\s*"?\s*-?0*[1-9]')
                    THEN coalesce(sa.suma_st, 0) ELSE 0 END AS suma_st_incasata,
               -- gift tickets above the untaxed ceiling: salary income outside the money gross
               coalesce(sa.tichete_cadou_impo, 0) AS cadou
        OFFSET 0
    ) g
    -- the tax-free slice of minimum-wage jobs, pro rata to the contract's working days; and the
    -- minimum base of CAS and CASS with the pay it is set against (the employer's part is in kc)
    CROSS JOIN LATERAL (
        SELECT CASE
                 WHEN coalesce(p.suma_neimpozabila, 0) > 0
                  AND coalesce(pe.arefunctiedebaza, false)
                  AND n.tarifar = p.salminim
                  AND n.orepezi >= coalesce(pe.orenormale, n.orepezi)
                  AND g.salbrut + CASE WHEN coalesce(p.plafon_fara_tichete, false) THEN 0
                                       ELSE b.valoare_tichete + coalesce(sa.tichete_vacanta, 0) + coalesce(sa.suma_hrana, 0) END
                      <= coalesce(p.plafon_suma_neimpozabila, 0)
                 THEN least(g.salbrut, :schema.rotunjire_lei(p.suma_neimpozabila
                        * CASE WHEN coalesce(pe.dataangajarii, inceput) <= inceput
                                AND coalesce(pe.dataplecarii, sfarsit) >= sfarsit THEN 1
                               ELSE least(1, :schema.zile_lucratoare(greatest(pe.dataangajarii, inceput),
                                                                     least(pe.dataplecarii, sfarsit))
                                             / nullif(p.zilelucratoare, 0)::numeric)
                          END, rot))
                 ELSE 0
               END AS suma_neimpozabila,
               -- the pay that the minimum base is set against, the minimum base, and whether it applies
               g.salbrut - g.medicale - g.indemnizatii + g.cadou AS plata,
               coalesce(CASE WHEN coalesce(sa.profesorconsultant, false) AND n.norma > 0
                             THEN :schema.rotunjire_lei(n.orelucrate * b.salminim / n.norma, rot)
                             ELSE :schema.rotunjire_lei(b.salminim * least(b.zile_baza_minima, p.zilelucratoare)
                                                        / nullif(p.zilelucratoare, 0), rot) END, 0) AS baza_minima,
               coalesce(p.baza_minima_contributii, false) AND o.tip_sectie NOT IN (2, 3, 4)
                 AND NOT coalesce(pe.handicapat, false) AND NOT coalesce(pe.pensionar, false)
                 AND NOT (coalesce(pe.exceptie_baza_minima, 0) IN (3, 4, 5)
                          OR (pe.exceptie_baza_minima = 1 AND coalesce(b.varsta < 26, false))
                          OR (pe.exceptie_baza_minima = 2 AND coalesce(b.varsta < 18, false))) AS aplicabil
        OFFSET 0
    ) s
    -- the CAM base: the gross less the slice, with the taxable gift tickets and the
    -- incentives that carry CAM; the profit share only where the month's switch puts it
    -- in; the sick pay as the period says; without the technical-unemployment allowance
    -- the state has paid; nothing for the insured types without CAM; and the employer's part of
    -- CAS and CASS on the minimum base
    CROSS JOIN LATERAL (
        SELECT CASE WHEN pe.tip_asigurat IN (3, 4, 20) THEN 0
                    ELSE greatest(0, g.salbrut - s.suma_neimpozabila + g.cadou - g.suma_st_incasata
                                     - CASE WHEN coalesce(p.participare, false) THEN 0
                                            ELSE coalesce(sa.participarelaprofit, 0) END
                                     + coalesce(si.stimulente_cam, 0)
                                     - CASE WHEN coalesce(p.cam_la_cm, true) THEN 0 ELSE g.medicale END)
               END AS baza_cam,
               -- the employer's part of CAS and CASS on the minimum base (s): the minimum wage of
               -- the job for the working days the contract was active (worked, on leave, paid days
               -- off; unpaid leave and unexcused absence where the month does not count them as
               -- suspension); the hours of a consultant teacher against the month's norm. Where
               -- the pay of those days (outside sick leave and the allowances of days without
               -- work, with the taxable gifts) falls below it, the contributions on the minimum
               -- less those on the pay are the employer's; the employee's own contributions stay
               -- those of the pay. Employment contracts only (not the sections of indemnities, of
               -- people without a contract or of administrators), with the exceptions of the law:
               -- pupils and students under 26, apprentices under 18, persons with disabilities,
               -- old-age pensioners, several contracts reaching the minimum together.
               CASE WHEN s.aplicabil AND coalesce(pe.platestecas, false)
                     AND s.plata < s.baza_minima
                    THEN greatest(0, :schema.rotunjire_lei((s.baza_minima - s.suma_neimpozabila) * coalesce(p.procentcasangajat, 0) / 100, rot)
                                     - :schema.rotunjire_lei((s.plata - s.suma_neimpozabila) * coalesce(p.procentcasangajat, 0) / 100, rot))
                    ELSE 0 END AS cas_angajator,
               CASE WHEN s.aplicabil AND coalesce(pe.platestecass, false)
                     AND s.plata + b.valoare_tichete < s.baza_minima
                    THEN greatest(0, :schema.rotunjire_lei((s.baza_minima - s.suma_neimpozabila) * coalesce(p.procentcassangajat, 0) / 100, rot)
                                     - :schema.rotunjire_lei((s.plata - s.suma_neimpozabila + b.valoare_tichete)
                                                             * coalesce(p.procentcassangajat, 0) / 100, rot))
                    ELSE 0 END AS cass_angajator,
               -- the gross with the tickets by which the deduction's row is found, a whole number
               -- (bounded far beyond the table's integer limits, so that every comparison with them
               -- is the same): compared as an integer, the table's index finds the rows below it,
               -- and the rows are not each compared again with the sum worked anew
               least(greatest(ceil(g.salbrut + b.valoare_tichete + g.cadou - n.medicale_fara_impozit),
                              -1e15), 1e15)::bigint AS venit_deducere
        OFFSET 0
    ) kc
    -- the employee's contributions and the deduction due
    CROSS JOIN LATERAL (
        SELECT g.salbrut - s.suma_neimpozabila + g.cadou AS baza_cas,
               g.salbrut - s.suma_neimpozabila + b.valoare_tichete + g.cadou
                 - CASE WHEN coalesce(p.cass_la_cm, false) THEN 0 ELSE g.medicale END AS baza_sanatate,
               g.salbrut - s.suma_neimpozabila AS baza_somaj,
               CASE WHEN coalesce(pe.platestecas, false)
                    THEN :schema.rotunjire_lei((g.salbrut - s.suma_neimpozabila + g.cadou) * coalesce(p.procentcasangajat, 0) / 100, rot)
                    ELSE 0 END AS cas,
               CASE WHEN coalesce(pe.platestecass, false)
                    THEN :schema.rotunjire_lei((g.salbrut - s.suma_neimpozabila + b.valoare_tichete + g.cadou
                                                - CASE WHEN coalesce(p.cass_la_cm, false) THEN 0 ELSE g.medicale END)
                                               * coalesce(p.procentcassangajat, 0) / 100, rot)
                    ELSE 0 END AS cass,
               CASE WHEN coalesce(pe.platestesomaj, false)
                    THEN :schema.rotunjire_lei((g.salbrut - s.suma_neimpozabila) * coalesce(p.procentsomajangajat, 0) / 100, rot)
                    ELSE 0 END AS somaj,
               -- the personal deduction: the row in force for the gross with the tickets,
               -- by dependants, and the supplementary deductions
               CASE WHEN NOT coalesce(pe.arefunctiedebaza, false) THEN 0
                    ELSE coalesce((SELECT CASE least(n.intretinuti, 4) WHEN 0 THEN i.d_0 WHEN 1 THEN i.d_1
                                                                        WHEN 2 THEN i.d_2 WHEN 3 THEN i.d_3
                                                                        ELSE i.d_4 END
                                   FROM :schema.impozitar i
                                   WHERE i.valabil_dela = impozitar_dela
                                     AND i.dela <= kc.venit_deducere AND kc.venit_deducere <= i.panala
                                   ORDER BY i.dela LIMIT 1), 0)
                         + CASE WHEN coalesce(p.procent_deducere_tineri, 0) > 0
                                 AND extract(year FROM age(inceput, :schema.data_nasterii_cnp(pe.cnp))) < p.varsta_deducere_tineri
                                 AND g.salbrut + b.valoare_tichete + g.cadou - n.medicale_fara_impozit
                                     <= p.salminim + coalesce(p.plafon_deducere, 0)
                                THEN p.procent_deducere_tineri * p.salminim / 100 ELSE 0 END
                         + coalesce(p.deducere_copil_scolar, 0) * n.scolari
               END AS deducere_cuvenita,
               -- the employee's contributions on the untaxed indemnities: not deducted from
               -- the taxable income, as the income they are taken from is not in it
               CASE WHEN coalesce(pe.platestecas, false)
                    THEN :schema.rotunjire_lei(n.medicale_fara_impozit * coalesce(p.procentcasangajat, 0) / 100, rot)
                    ELSE 0 END
                 + CASE WHEN coalesce(pe.platestecass, false) AND coalesce(p.cass_la_cm, false)
                        THEN :schema.rotunjire_lei(n.medicale_fara_impozit * coalesce(p.procentcassangajat, 0) / 100, rot)
                        ELSE 0 END AS diferenta_cas
        OFFSET 0
    ) c
    -- tax and net: the tax before rounding is a column of v, so that its rounding (i, put inline
    -- into each use) goes inline too; with the long expression as its argument rotunjire_lei
    -- stayed a function call per row
    CROSS JOIN LATERAL (
        SELECT v.venitnet, least(c.deducere_cuvenita, greatest(v.venitnet, 0)) AS deducere,
               greatest(0, v.venitnet - c.deducere_cuvenita) AS venitdebaza,
               i.impozit,
               g.salbrut - c.cas - c.cass - c.somaj - i.impozit AS salnet,
               g.salbrut - c.cas - c.cass - c.somaj - i.impozit
                 - coalesce(sa.avans, 0) - coalesce(sa.avansco, 0) - coalesce(sa.avanscoluni, 0)
                 - coalesce(sa.primaneta, 0) - n.salariul13net
                 -- the death grant of the social insurance, paid with the pay, untaxed
                 + coalesce(sa.ajutordeces, 0) AS disponibil
        FROM (SELECT g.salbrut - s.suma_neimpozabila + b.valoare_tichete + g.cadou - n.medicale_fara_impozit
                       - (c.cas + c.cass + c.somaj - c.diferenta_cas) AS venitnet,
                     greatest(0, g.salbrut - s.suma_neimpozabila + b.valoare_tichete + g.cadou
                                 - n.medicale_fara_impozit
                                 - (c.cas + c.cass + c.somaj - c.diferenta_cas)
                                 - c.deducere_cuvenita)
                       * coalesce(p.procentimpozit, 0) / 100 AS impozit_exact
              -- fenced: each amount computed once, not once per use
              OFFSET 0) v
        CROSS JOIN LATERAL (
            SELECT CASE WHEN coalesce(pe.platesteimpozit, false) THEN :schema.rotunjire_lei(v.impozit_exact, rot)
                        ELSE 0 END AS impozit
        ) i
        OFFSET 0
    ) t
),
-- the deductions of the month, in the order of their kinds, withheld while together they
-- stay within half the net (Codul muncii art. 169 alin. 4), in whole lei: half of an odd net
-- is its lower leu, as every amount of the pay is whole
retineri_p AS (
    SELECT d.idpers, sum(d.retinut) AS retineri,
           coalesce(sum(d.retinut) FILTER (WHERE d.edesindicat), 0) AS sindicat
    FROM (SELECT r.idpers, r.edesindicat,
                 greatest(0, least(r.datorat, floor(greatest(0, r.salnet) / 2)
                                              - (sum(r.datorat) OVER w - r.datorat))) AS retinut
          FROM (SELECT rl.*, ca.salnet,
                       :schema.retinere_datorata(rl.einprocent, rl.procent, rl.suma_fixa, ca.salnet, rot) AS datorat
                FROM :schema.retineri_lunii(p_luna, p_anul, false) rl
                JOIN calc ca ON ca.idpers = rl.idpers) r
          WINDOW w AS (PARTITION BY r.idpers ORDER BY r.prioritate, r.idretinere ROWS UNBOUNDED PRECEDING)) d
    GROUP BY d.idpers
),
-- the card part of the rest: the net pay put on the person's accounts of the month
carduri_p AS (
    SELECT cb.idpers, sum(coalesce(cb.sumalichidare, 0)) AS card
    FROM :schema.conturilabanci cb
    JOIN :schema.banci bn ON bn.id = cb.idbanca
    JOIN persoane o ON o.idpers = cb.idpers
    WHERE cb.luna = p_luna AND cb.anul = p_anul
    GROUP BY cb.idpers
)
SELECT
    -- the employee
    pe.id, pe.idsectie, pe.marca, pe.nume, pe.prenume, pe.cnp, pe.functia,
    pe.id_centru_cost, pe.idcasaasigurari, pe.dataangajarii, pe.dataplecarii,
    pe.tip_contract, pe.tipcadru, pe.tip_asigurat, pe.grupamunca, pe.indcs, pe.tasca,
    pe.motiv_scutire_impozit, coalesce(pe.arefunctiedebaza, false),
    coalesce(pe.angajatextern, false), coalesce(pe.efunctionarpublic, false),
    coalesce(pe.handicapat, false), coalesce(pe.pensionar, false),
    coalesce(pe.platestesomaj, false), coalesce(pe.platestecas, false),
    coalesce(pe.platestecass, false), coalesce(pe.platesteimpozit, false),
    coalesce(pe.plateste_cci, false), coalesce(pe.plateste_fambp, false),
    coalesce(pe.plateste_garantare, false), coalesce(sa.profesorconsultant, false),
    -- norms
    x.orepezi, coalesce(pe.orenormale, x.orepezi), coalesce(x.norma, 0),
    -- hours and days
    x.orelucrate, coalesce(sa.oreinvoire, 0), x.ore_invoire_retribuite,
    coalesce(sa.orenemotivate, 0), x.orenoapte, x.orestopproductie, x.oresup1, x.oresup2,
    x.oresd, coalesce(sa.ore_reducere, 0), coalesce(sa.orecercetare, 0),
    coalesce(sa.orel329, 0), coalesce(sa.oreplora, 0), coalesce(sa.orecumul, 0),
    coalesce(sa.oregarda1, 0), coalesce(sa.oregarda2, 0), coalesce(sa.oremasterat, 0),
    coalesce(sa.orepsiho, 0), coalesce(sa.min_acord, 0), coalesce(sa.min_regie, 0),
    coalesce(sa.min_pauza, 0), x.zileco, x.zilecmu, x.zilecma, x.zilecmr, x.zilecmru,
    coalesce(sa.zileconeefectuat, 0), coalesce(sa.zilecfs, 0), x.zilecmneplatit,
    coalesce(sa.zilecmfarasomaj, 0), coalesce(sa.zilenel, 0), coalesce(sa.ziledelegatie, 0),
    coalesce(sa.zile_crestere_copil, 0), x.zlp, coalesce(sa.zlp_suspendare, false),
    coalesce(sa.zile_st, 0), coalesce(sa.zile_detasare, 0), x.zile_cml,
    -- the insured hours of the month (norma_somaj): hours worked, stopped production, paid
    -- and unpaid leave hours, reduced hours, and the days of holiday, of sick leave the
    -- employer pays and of paid days off at the contract's hours a day
    trunc(x.orelucrate + x.orestopproductie + x.ore_invoire_retribuite + coalesce(sa.oreinvoire, 0)
          + coalesce(sa.ore_reducere, 0) + (x.zileco + x.zilecmu + x.zilecmru + x.zlp) * x.orepezi),
    -- salary and bases
    x.tarifar, x.tarifar, coalesce(sa.baza2009, 0), x.bazaco, 0::numeric,
    coalesce(sa.exceptie_4, 0), coalesce(sa.scutireog6, 0), coalesce(sa.servicii, 0),
    coalesce(sa.penalizari_procent, 0),
    -- gross amounts
    x.salbazalucrat, x.salbaza, x.seflucrat, x.sporuri1, x.sporuri2,
    x.sumaco, coalesce(sa.surplus_co, 0), x.sumaoresuplim, x.sumaoresd, x.sumanoapte,
    x.sumastopproducetie, x.suma_zlp, coalesce(sa.drepturibrute, 0),
    coalesce(sa.sumaacord, 0), x.suma_min_acord, x.suma_min_regie,
    x.suma_min_pauza, coalesce(sa.diferente, 0), coalesce(sa.diferentediurna, 0),
    coalesce(sa.penalizari_suma, 0), coalesce(sa.sumagarda1, 0), coalesce(sa.sumagarda2, 0),
    coalesce(sa.sumaplora, 0), coalesce(sa.sumacumul, 0), coalesce(sa.sumacercetare, 0),
    coalesce(sa.sumacercetareacordata, 0), coalesce(sa.sumamasterat, 0),
    coalesce(sa.sumapsiho, 0), coalesce(sa.sumacursuri, 0),
    coalesce(sa.sumacursuriacordata, 0), coalesce(sa.venituriproprii, 0),
    coalesce(sa.indprofconsultanti, 0), coalesce(sa.primabruta, 0),
    coalesce(sa.primaneta, 0), coalesce(sa.prima8, 0), coalesce(sa.prima10, 0),
    coalesce(sa.prima_somaj, 0), coalesce(sa.prima_cas, 0), coalesce(sa.prima_sanatate, 0),
    coalesce(sa.prima_impozit, 0), coalesce(sa.primaneimpozabila, 0),
    coalesce(sa.primavacanta, 0), coalesce(sa.primavacantaacordata, 0),
    coalesce(sa.salariul13, 0), x.salariul13net,
    coalesce(sa.participarelaprofit, 0), coalesce(sa.ajutordeces, 0),
    coalesce(sa.ajutorunitate, 0), coalesce(sa.bonus, 0), coalesce(sa.suma_hrana, 0),
    coalesce(sa.suma_st, 0), coalesce(sa.cs_st, false), coalesce(sa.pensiiocupationale, 0),
    -- sick pay
    x.suma_cmu, x.suma_cma, x.suma_cmr, x.suma_cmru, x.suma_cml, x.suma_ingrijire_copil,
    x.medicale_fara_impozit,
    -- incentives, meal tickets and vouchers
    coalesce(sa.stimulente, 0), coalesce(sa.stimulente_somaj, 0),
    coalesce(sa.stimulente_cas, 0), coalesce(sa.stimulente_sanatate, 0),
    coalesce(sa.stimulente_impozit, 0), coalesce(sa.stimulente_nete, 0),
    x.numartichete, x.valoare_tichete, coalesce(sa.tichete_cadou, 0),
    coalesce(sa.tichete_cadou_salariati, 0), coalesce(sa.tichete_cadou_impo, 0),
    coalesce(sa.tichete_vacanta, 0), coalesce(sa.tichete_restituite, 0),
    coalesce(sa.suma_tichete_compensate, 0),
    -- contributions and tax
    x.salbrut, x.suma_neimpozabila, x.baza_cas, x.baza_sanatate, x.baza_somaj,
    -- the sick pay of the health insurance in the CAS base (plusbazacas): employer, fund and
    -- maternity (Codul fiscal art. 139 alin. (1) lit. o)); the accident fund's is not in it
    x.suma_cmu + x.suma_cma + x.suma_cml, x.somaj, x.cas, x.cass, x.cas_medicale,
    x.diferenta_cas, coalesce(sa.cassperantd, 0), coalesce(sa.cassperantv, 0),
    x.intretinuti::numeric, x.venitnet, x.deducere, x.venitdebaza, x.impozit,
    coalesce(sa.debit_impozit, 0), x.salnet,
    -- what is paid
    coalesce(r.sindicat, 0), coalesce(r.retineri, 0), 0::numeric, coalesce(sa.avans, 0),
    coalesce(sa.avansco, 0), coalesce(sa.avanscoluni, 0),
    x.disponibil - coalesce(r.retineri, 0), coalesce(cd.card, 0),
    x.disponibil - coalesce(r.retineri, 0) - coalesce(cd.card, 0), coalesce(sa.cardlichidare, 0), coalesce(sa.cardavans, 0), coalesce(sa.cardavansco, 0),
    coalesce(sa.cardprime, 0), 0::numeric, coalesce(sa.cardsalariul13, 0),
    -- the employer's contributions
    x.cam, x.cas_angajator, x.cass_angajator, 0::numeric,
    coalesce(sa.zi_avans, 0), sa.startco, sa.sfarsitco, coalesce(pe.integrare, false),
    -- the line's myjson with the amounts of the support measures set over it
    :schema.masuri_sprijin_json(sa.myjson, sa.zile_st, sa.suma_st, sa.cs_st, sa.imp_st,
                                sa.zile_lg192020, sa.suma_lg192020, sa.iforesp_oug132,
                                pe.platestecas, pe.platestecass, pe.platesteimpozit,
                                x.deducere, x.salbrut, p.procentcasangajat, p.procentcassangajat,
                                p.procentimpozit, rot),
    -- the CAM base, the minimum base and the employer's part of the contributions on it
    x.baza_cam, x.baza_minima, x.cas_angajator + x.cass_angajator,
    -- the technical-unemployment allowance the state has paid
    x.suma_st_incasata
FROM calc x
JOIN :schema.personal pe ON pe.id = x.idpers
JOIN :schema.salarizare sa ON sa.id = x.idsal
LEFT JOIN retineri_p r ON r.idpers = x.idpers
LEFT JOIN carduri_p cd ON cd.idpers = x.idpers
-- by section (the whole company), then by ordine, marca or name, as numbered in persoane
ORDER BY x.rang;
$$;

-- PL/pgSQL keeps the plan of each of its statements for the session and, after five calls,
-- may keep one generic plan for every later call; one plan for every kind of call was slow
-- for the whole company (a section's estimates) once the cache switched. The whole company,
-- one section and the other calls are three statements here, each with the filter of its own
-- form folded in, so the generic plan of each suits it: it is taken from the first call on
-- (no planning of the large query on every call, the same plan on the hundredth call as on
-- the first). The company's tables are in the server's memory during a pay run: the cost of
-- a random page read is set near that of a sequential one, so a section reads its rows
-- through the indexes instead of hashing whole tables.
CREATE OR REPLACE FUNCTION :schema.calcul_stat(p_idsectie integer, p_luna integer, p_anul integer,
                                               p_idpers integer, p_ordonare integer,
                                               p_flag integer DEFAULT 1)
RETURNS SETOF :schema.calcul_stat_rand LANGUAGE plpgsql STABLE
-- compiling the one large query would cost more than running it; its rows are sorted, and
-- kept for the caller, in memory (at 100,000 employees each takes about 70 MB: on disk both
-- were written and read again)
SET jit = off SET work_mem = '256MB' SET plan_cache_mode = force_generic_plan SET random_page_cost = 1.1 AS
$$
DECLARE
    p :schema.parametri%ROWTYPE;
    inceput date := make_date(p_anul, p_luna, 1);
    sfarsit date := (make_date(p_anul, p_luna, 1) + interval '1 month' - interval '1 day')::date;
    impozitar_dela date;
    rot text;
BEGIN
    SELECT * INTO p FROM :schema.parametri WHERE luna = p_luna AND anul = p_anul;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Nu exista parametrii lunii %/%', p_luna, p_anul;
    END IF;
    rot := p.mod_rotunjire;
    SELECT max(valabil_dela) INTO impozitar_dela FROM :schema.impozitar WHERE valabil_dela <= inceput;

    IF p_idsectie = 0 AND coalesce(p_idpers, 0) = 0 THEN
        RETURN QUERY SELECT * FROM :schema.calcul_stat_randuri(0, 0, 0, p_luna, p_anul, p_ordonare, p,
                                                               inceput, sfarsit, impozitar_dela, rot);
    ELSIF p_idsectie = -2 THEN
        RETURN QUERY SELECT * FROM :schema.calcul_stat_randuri(3, 0, p_idpers, p_luna, p_anul, p_ordonare, p,
                                                               inceput, sfarsit, impozitar_dela, rot);
    ELSIF p_idsectie > 0 AND coalesce(p_idpers, 0) = 0 THEN
        RETURN QUERY SELECT * FROM :schema.calcul_stat_randuri(1, p_idsectie, 0, p_luna, p_anul, p_ordonare, p,
                                                               inceput, sfarsit, impozitar_dela, rot);
    ELSE
        RETURN QUERY SELECT * FROM :schema.calcul_stat_randuri(2, p_idsectie, p_idpers, p_luna, p_anul, p_ordonare, p,
                                                               inceput, sfarsit, impozitar_dela, rot);
    END IF;
END
$$;
