-- The row of the pay calculation: one employee (one contract) in one month. calcul_stat and
-- the functions built on it return it. The identity and the switches come from personal, the
-- recorded hours, days and sums from the month's salarizare line, the rest is computed. The
-- month close copies the columns that salarizare also has into the pay line, so a computed
-- amount carries the name of its salarizare column. Dropping the type drops the functions that
-- return it; they are created again right after it.
DROP TYPE IF EXISTS :schema.calcul_stat_rand CASCADE;
CREATE TYPE :schema.calcul_stat_rand AS (
    -- the employee
    idpers integer, idsectie integer, marca text, nume text, prenume text, cnp text,
    functia text, id_centru_cost integer, idcasaasigurari integer, dataangajarii date,
    dataplecarii date, tip_contract integer, tipcadru integer, tip_asigurat integer,
    grupamunca integer, indcs integer, tasca integer, motiv_scutire_impozit text,
    arefunctiedebaza boolean, angajatextern boolean, efunctionarpublic boolean,
    handicapat boolean, pensionar boolean, platestesomaj boolean, platestecas boolean,
    platestecass boolean, platesteimpozit boolean, plateste_cci boolean,
    plateste_fambp boolean, plateste_garantare boolean, profesorconsultant boolean,
    -- norms: orepezi the contract's hours a day, orenorma a full-time day,
    -- orenormale the month's norm of the contract in hours
    orepezi numeric, orenorma numeric, orenormale numeric,
    -- hours and days of the month
    orelucrate numeric, oreinvoire numeric, ore_invoire_retribuite numeric,
    orenemotivate numeric, orenoapte numeric, orestopproductie numeric, oresup1 numeric,
    oresup2 numeric, oresd numeric, ore_reducere numeric, orecercetare numeric, orel329 numeric,
    oreplora numeric, orecumul numeric, oregarda1 numeric, oregarda2 numeric,
    oremasterat numeric, orepsiho numeric, min_acord numeric, min_regie numeric,
    min_pauza numeric, zileco numeric, zilecmu numeric, zilecmbfunass numeric,
    zilecmfambp numeric, zilecmriscu numeric, zileconeefectuat numeric, zilecfs numeric,
    zilecmneplatit numeric, zilecmfarasomaj numeric, zilenel numeric, ziledelegatie numeric,
    zile_crestere_copil numeric, zlp numeric, zlp_suspendare boolean, zile_st numeric,
    -- zile_cml the maternity part of zilecmbfunass; norma_somaj the insured hours
    zile_detasare numeric, zile_cml numeric, norma_somaj numeric,
    -- salary and bases: tarifar the contractual salary, tarifarut the one the month uses,
    -- bazaco the month's holiday-pay base (salary and permanent bonuses)
    tarifar numeric, tarifarut numeric, baza2009 numeric, bazaco numeric, cibs numeric,
    exceptie_4 numeric, scutireog6 numeric, servicii numeric, penalizari_procent numeric,
    -- gross amounts: salbazalucrat the pay for hours worked, salbaza that and the paid
    -- leave hours and days, seflucrat the salary for the time as the gross takes it (salbaza,
    -- less the hours a piece-worker is paid for by the minute), sporuri1 the permanent
    -- bonuses, sporuri2 the others
    salbazalucrat numeric, salbaza numeric, seflucrat numeric, sporuri1 numeric,
    sporuri2 numeric, sumaco numeric, surplus_co numeric, sumaoresuplim numeric,
    sumaoresd numeric, sumanoapte numeric, sumastopproducetie numeric, suma_zlp numeric,
    drepturibrute numeric, sumaacord numeric, suma_min_acord numeric, suma_min_regie numeric,
    suma_min_pauza numeric, diferente numeric, diferentediurna numeric,
    penalizari_suma numeric, sumagarda1 numeric, sumagarda2 numeric, sumaplora numeric,
    sumacumul numeric, sumacercetare numeric, sumacercetareacordata numeric,
    sumamasterat numeric, sumapsiho numeric, sumacursuri numeric,
    sumacursuriacordata numeric, venituriproprii numeric, indprofconsultanti numeric,
    primabruta numeric, primaneta numeric, prima8 numeric, prima10 numeric,
    prima_somaj numeric, prima_cas numeric, prima_sanatate numeric, prima_impozit numeric,
    primaneimpozabila numeric, primavacanta numeric, primavacantaacordata numeric,
    -- salariul13 the thirteenth salary's gross; salariul13net the net of a validated one,
    -- paid apart and taken off the rest to pay
    salariul13 numeric, salariul13net numeric, participarelaprofit numeric,
    ajutordeces numeric, ajutorunitate numeric, bonus numeric, suma_hrana numeric,
    suma_st numeric, cs_st boolean, pensieocupationala numeric,
    -- sick pay, five amounts apart: employer (cmu), health-insurance fund for every code but
    -- maternity (cma), maternity (cml, code 08), work accident borne by the fund (cmr) and by
    -- the employer (cmru); child care (codes 09, 91) is a part of cmu + cma
    suma_cmu numeric, suma_cma numeric, suma_cmr numeric, suma_cmru numeric,
    suma_cml numeric, suma_ingrijire_copil numeric, medicale_fara_impozit numeric,
    -- incentives, meal tickets and vouchers
    stimulente numeric, stimulente_somaj numeric, stimulente_cas numeric,
    stimulente_sanatate numeric, stimulente_impozit numeric, stimulente_nete numeric,
    numartichete numeric, valoare_tichete numeric, tichete_cadou numeric,
    tichete_cadou_salariati numeric, tichete_cadou_impo numeric, tichete_vacanta numeric,
    tichete_restituite numeric, suma_tichete_compensate numeric,
    -- contributions and tax of the employee: salbrut the gross, suma_neimpozabila the
    -- tax-free slice, valoarecuponpensie the number of dependants
    salbrut numeric, suma_neimpozabila numeric, baza_cas numeric, baza_sanatate numeric,
    -- plusbazacas: the health insurance's sick pay in the CAS base (cmu + cma + cml)
    baza_somaj numeric, plusbazacas numeric, somaj numeric, cas numeric, cass numeric,
    cas_medicale numeric, diferenta_cas numeric, cassperantd numeric, cassperantv numeric,
    valoarecuponpensie numeric, venitnet numeric, deducere numeric, venitdebaza numeric,
    impozit numeric, debit_impozit numeric, salnet numeric,
    -- what is paid: deductions, advances, the rest, its card part (the month's card amounts
    -- of the person's accounts) and its cash part (the rest less the card part)
    sindicat numeric, retineri numeric, drnete numeric, avans numeric, avansco numeric,
    avanscoluni numeric, restplata numeric, restplata_cu_card numeric,
    restplata_numerar numeric, cardlichidare numeric,
    cardavans numeric, cardavansco numeric, cardprime numeric, cardstimulente numeric,
    cardsalariul13 numeric,
    -- the employer's contributions: CAM, and the CAS and CASS the employer bears for the
    -- employee where the pay falls below the minimum base
    cam numeric, cas_angajator numeric, cass_angajator numeric, cass1_angajator numeric,
    -- carried from the pay line and the contract: the advance's day, the holiday's first and
    -- last day, the integration switch
    zi_avans numeric, startco date, sfarsitco date, integrare boolean,
    -- the pay line's JSON text
    myjson text,
    -- the CAM base; the minimum base of CAS and CASS; cas_angajator and cass_angajator
    -- together (the employer's contribution printed beside CAM)
    baza_cam numeric, baza_minima numeric, diferenta_minim_angajator numeric,
    -- the technical-unemployment allowance the state has paid, out of the CAM base
    suma_st_incasata numeric
);
