-- The summary of the month's pay: the sums of the calcul_stat amounts, hours and days, one row
-- per section (idsectie, with the section's name), or, with p_functie true, one row per staff
-- type (tipcadru, also given as idsectie, so that a report grouped on idsectie groups by staff
-- type, with the staff type's name). A NULL p_functie counts as false. p_tip is 0 for the
-- ordinary summaries; for a deaneries company (tipsalarizare 8) 1 and 2 keep only that staff
-- type. Every section with a kind above 0 takes part; callers narrow the result on idsectie.
-- The result's columns change with the pay row's, so the function is made anew.
DROP FUNCTION IF EXISTS :schema.calcul_centralizator(integer, integer, boolean, integer);
CREATE OR REPLACE FUNCTION :schema.calcul_centralizator(p_luna integer, p_anul integer,
                                                        p_functie boolean, p_tip integer)
RETURNS TABLE (idsectie integer, denumire text, tipcadru integer, nrpersoane integer,
               orepezi numeric, orenorma numeric, orenormale numeric, orelucrate numeric,
               oreinvoire numeric, ore_invoire_retribuite numeric, orenemotivate numeric,
               orenoapte numeric, orestopproductie numeric, oresup1 numeric, oresup2 numeric,
               oresd numeric, ore_reducere numeric, orecercetare numeric, orel329 numeric,
               oreplora numeric, orecumul numeric, oregarda1 numeric, oregarda2 numeric,
               oremasterat numeric, orepsiho numeric, min_acord numeric, min_regie numeric,
               min_pauza numeric, zileco numeric, zilecmu numeric, zilecmbfunass numeric,
               zilecmfambp numeric, zilecmriscu numeric, zileconeefectuat numeric,
               zilecfs numeric, zilecmneplatit numeric, zilecmfarasomaj numeric,
               zilenel numeric, ziledelegatie numeric, zile_crestere_copil numeric,
               zlp numeric, zile_st numeric, zile_detasare numeric, zile_cml numeric,
               norma_somaj numeric, tarifar numeric, tarifarut numeric, baza2009 numeric,
               bazaco numeric, cibs numeric, exceptie_4 numeric, scutireog6 numeric,
               servicii numeric, penalizari_procent numeric, salbazalucrat numeric,
               salbaza numeric, seflucrat numeric, sporuri1 numeric, sporuri2 numeric,
               sumaco numeric, surplus_co numeric, sumaoresuplim numeric, sumaoresd numeric,
               sumanoapte numeric, sumastopproducetie numeric, suma_zlp numeric,
               drepturibrute numeric, sumaacord numeric, suma_min_acord numeric,
               suma_min_regie numeric, suma_min_pauza numeric, diferente numeric,
               diferentediurna numeric, penalizari_suma numeric, sumagarda1 numeric,
               sumagarda2 numeric, sumaplora numeric, sumacumul numeric, sumacercetare numeric,
               sumacercetareacordata numeric, sumamasterat numeric, sumapsiho numeric,
               sumacursuri numeric, sumacursuriacordata numeric, venituriproprii numeric,
               indprofconsultanti numeric, primabruta numeric, primaneta numeric,
               prima8 numeric, prima10 numeric, prima_somaj numeric, prima_cas numeric,
               prima_sanatate numeric, prima_impozit numeric, primaneimpozabila numeric,
               primavacanta numeric, primavacantaacordata numeric, salariul13 numeric,
               salariul13net numeric, participarelaprofit numeric, ajutordeces numeric,
               ajutorunitate numeric, bonus numeric, suma_hrana numeric, suma_st numeric,
               pensieocupationala numeric, suma_cmu numeric, suma_cma numeric,
               suma_cmr numeric, suma_cmru numeric, suma_cml numeric,
               suma_ingrijire_copil numeric, medicale_fara_impozit numeric, stimulente numeric,
               stimulente_somaj numeric, stimulente_cas numeric, stimulente_sanatate numeric,
               stimulente_impozit numeric, stimulente_nete numeric, numartichete numeric,
               valoare_tichete numeric, tichete_cadou numeric, tichete_cadou_salariati numeric,
               tichete_cadou_impo numeric, tichete_vacanta numeric, tichete_restituite numeric,
               suma_tichete_compensate numeric, salbrut numeric, suma_neimpozabila numeric,
               baza_cas numeric, baza_sanatate numeric, baza_somaj numeric,
               plusbazacas numeric, somaj numeric, cas numeric, cass numeric,
               cas_medicale numeric, diferenta_cas numeric, cassperantd numeric,
               cassperantv numeric, valoarecuponpensie numeric, venitnet numeric,
               deducere numeric, venitdebaza numeric, impozit numeric, debit_impozit numeric,
               salnet numeric, sindicat numeric, retineri numeric, drnete numeric,
               avans numeric, avansco numeric, avanscoluni numeric, restplata numeric,
               restplata_cu_card numeric, restplata_numerar numeric, cardlichidare numeric, cardavans numeric,
               cardavansco numeric, cardprime numeric, cardstimulente numeric,
               cardsalariul13 numeric, cam numeric, cas_angajator numeric,
               cass_angajator numeric, cass1_angajator numeric, baza_cam numeric,
               diferenta_minim_angajator numeric)
LANGUAGE sql STABLE AS
$$
SELECT CASE WHEN coalesce(p_functie, false) THEN c.tipcadru ELSE c.idsectie END,
       CASE WHEN NOT coalesce(p_functie, false) THEN min(se.denumire)
            WHEN max(c.tipcadru) = 1 THEN 'Personal didactic'
            WHEN max(c.tipcadru) = 2 THEN 'Personal didactic-auxiliar'
            WHEN max(c.tipcadru) = 3 THEN 'Personal executie (nedidactic)'
            ELSE 'Alt tip de personal' END,
       CASE WHEN coalesce(p_functie, false) THEN c.tipcadru END,
       count(*)::integer,
           sum(c.orepezi), sum(c.orenorma), sum(c.orenormale), sum(c.orelucrate),
           sum(c.oreinvoire), sum(c.ore_invoire_retribuite), sum(c.orenemotivate),
           sum(c.orenoapte), sum(c.orestopproductie), sum(c.oresup1), sum(c.oresup2),
           sum(c.oresd), sum(c.ore_reducere), sum(c.orecercetare), sum(c.orel329),
           sum(c.oreplora), sum(c.orecumul), sum(c.oregarda1), sum(c.oregarda2),
           sum(c.oremasterat), sum(c.orepsiho), sum(c.min_acord), sum(c.min_regie),
           sum(c.min_pauza), sum(c.zileco), sum(c.zilecmu), sum(c.zilecmbfunass),
           sum(c.zilecmfambp), sum(c.zilecmriscu), sum(c.zileconeefectuat), sum(c.zilecfs),
           sum(c.zilecmneplatit), sum(c.zilecmfarasomaj), sum(c.zilenel), sum(c.ziledelegatie),
           sum(c.zile_crestere_copil), sum(c.zlp), sum(c.zile_st), sum(c.zile_detasare),
           sum(c.zile_cml), sum(c.norma_somaj), sum(c.tarifar), sum(c.tarifarut),
           sum(c.baza2009), sum(c.bazaco), sum(c.cibs), sum(c.exceptie_4), sum(c.scutireog6),
           sum(c.servicii), sum(c.penalizari_procent), sum(c.salbazalucrat), sum(c.salbaza),
           sum(c.seflucrat), sum(c.sporuri1), sum(c.sporuri2), sum(c.sumaco),
           sum(c.surplus_co), sum(c.sumaoresuplim), sum(c.sumaoresd), sum(c.sumanoapte),
           sum(c.sumastopproducetie), sum(c.suma_zlp), sum(c.drepturibrute), sum(c.sumaacord),
           sum(c.suma_min_acord), sum(c.suma_min_regie), sum(c.suma_min_pauza),
           sum(c.diferente), sum(c.diferentediurna), sum(c.penalizari_suma), sum(c.sumagarda1),
           sum(c.sumagarda2), sum(c.sumaplora), sum(c.sumacumul), sum(c.sumacercetare),
           sum(c.sumacercetareacordata), sum(c.sumamasterat), sum(c.sumapsiho),
           sum(c.sumacursuri), sum(c.sumacursuriacordata), sum(c.venituriproprii),
           sum(c.indprofconsultanti), sum(c.primabruta), sum(c.primaneta), sum(c.prima8),
           sum(c.prima10), sum(c.prima_somaj), sum(c.prima_cas), sum(c.prima_sanatate),
           sum(c.prima_impozit), sum(c.primaneimpozabila), sum(c.primavacanta),
           sum(c.primavacantaacordata), sum(c.salariul13), sum(c.salariul13net),
           sum(c.participarelaprofit), sum(c.ajutordeces), sum(c.ajutorunitate), sum(c.bonus),
           sum(c.suma_hrana), sum(c.suma_st), sum(c.pensieocupationala), sum(c.suma_cmu),
           sum(c.suma_cma), sum(c.suma_cmr), sum(c.suma_cmru), sum(c.suma_cml),
           sum(c.suma_ingrijire_copil), sum(c.medicale_fara_impozit), sum(c.stimulente),
           sum(c.stimulente_somaj), sum(c.stimulente_cas), sum(c.stimulente_sanatate),
           sum(c.stimulente_impozit), sum(c.stimulente_nete), sum(c.numartichete),
           sum(c.valoare_tichete), sum(c.tichete_cadou), sum(c.tichete_cadou_salariati),
           sum(c.tichete_cadou_impo), sum(c.tichete_vacanta), sum(c.tichete_restituite),
           sum(c.suma_tichete_compensate), sum(c.salbrut), sum(c.suma_neimpozabila),
           sum(c.baza_cas), sum(c.baza_sanatate), sum(c.baza_somaj), sum(c.plusbazacas),
           sum(c.somaj), sum(c.cas), sum(c.cass), sum(c.cas_medicale), sum(c.diferenta_cas),
           sum(c.cassperantd), sum(c.cassperantv), sum(c.valoarecuponpensie), sum(c.venitnet),
           sum(c.deducere), sum(c.venitdebaza), sum(c.impozit), sum(c.debit_impozit),
           sum(c.salnet), sum(c.sindicat), sum(c.retineri), sum(c.drnete), sum(c.avans),
           sum(c.avansco), sum(c.avanscoluni), sum(c.restplata), sum(c.restplata_cu_card),
           sum(c.restplata_numerar),
           sum(c.cardlichidare), sum(c.cardavans), sum(c.cardavansco), sum(c.cardprime),
           sum(c.cardstimulente), sum(c.cardsalariul13),
           -- CAM once on the row's total of the pay lines' CAM bases, as the contributions
           -- owed compute it (the pay lines' own figures are rounded person by person)
           :schema.rotunjire_lei(sum(c.baza_cam) * coalesce(max(p.procentcam), 0) / 100,
                                 coalesce(max(p.mod_rotunjire), 'half-up')),
           sum(c.cas_angajator),
           sum(c.cass_angajator), sum(c.cass1_angajator), sum(c.baza_cam),
           sum(c.diferenta_minim_angajator)
FROM :schema.calcul_stat(0, p_luna, p_anul, 0, 0, 1) c
LEFT JOIN :schema.sectii se ON se.id = c.idsectie
JOIN :schema.parametri p ON p.luna = p_luna AND p.anul = p_anul
WHERE NOT (coalesce(p.tipsalarizare, 0) = 8 AND coalesce(p_tip, 0) > 0)
   OR c.tipcadru = p_tip
GROUP BY CASE WHEN coalesce(p_functie, false) THEN c.tipcadru ELSE c.idsectie END,
         CASE WHEN coalesce(p_functie, false) THEN c.tipcadru END
ORDER BY CASE WHEN coalesce(p_functie, false) THEN '' ELSE min(se.denumire) END, 1
$$;
