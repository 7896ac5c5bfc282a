-- The monthly pay line of each employee and what hangs on it.

-- One pay line per employee and month. The numeric columns start at 0, as the pay-line rules
-- want them; the month close freezes the computed amounts of calcul_stat into the same names.
CREATE TABLE IF NOT EXISTS :schema.salarizare (
    id serial,
    idpers integer NOT NULL, luna integer NOT NULL, anul integer NOT NULL,
    -- key and references
    tarifar integer DEFAULT 0, id_clasa integer, idgrilaplora integer, idgrilaplora1 integer,
    idgrilaplora2 integer, idgrilacumul integer, idgrilacumul1 integer, idgrilacumul2 integer,
    -- hours and minutes
    ore_penalizate integer DEFAULT 0, orelucrate numeric DEFAULT 0,
    oreinvoire numeric DEFAULT 0, ore_invoire_retribuite numeric DEFAULT 0,
    orenemotivate numeric DEFAULT 0, orenoapte numeric DEFAULT 0,
    orestopproductie numeric DEFAULT 0, oresup1 numeric DEFAULT 0, oresup2 numeric DEFAULT 0,
    oresd numeric DEFAULT 0, oslalunaanterioara numeric DEFAULT 0, oreavans numeric DEFAULT 0,
    oreplora numeric DEFAULT 0, oreplora1 numeric DEFAULT 0, oreplora2 numeric DEFAULT 0,
    orecumul numeric DEFAULT 0, orecumul1 numeric DEFAULT 0, orecumul2 numeric DEFAULT 0,
    oregarda1 numeric DEFAULT 0, oregarda2 numeric DEFAULT 0, oremasterat numeric DEFAULT 0,
    orepsiho numeric DEFAULT 0, orecercetare numeric DEFAULT 0, orel329 numeric DEFAULT 0,
    ore_reducere numeric DEFAULT 0, orelucrate_regie numeric DEFAULT 0,
    ore_suplimentare_neplatite numeric DEFAULT 0, normalunii numeric DEFAULT 0,
    min_acord numeric DEFAULT 0, min_regie numeric DEFAULT 0, min_pauza numeric DEFAULT 0,
    -- days, and the spread of holiday pay and advances over months
    zileco numeric DEFAULT 0, zileco1 numeric DEFAULT 0, zileco2 numeric DEFAULT 0,
    zileco3 numeric DEFAULT 0, zilecmu numeric DEFAULT 0, zilecmbfunass numeric DEFAULT 0,
    zilecmfambp numeric DEFAULT 0, zilecmriscu numeric DEFAULT 0,
    zileconeefectuat numeric DEFAULT 0, zilecfs numeric DEFAULT 0,
    zilecmneplatit numeric DEFAULT 0, zilecmfarasomaj numeric DEFAULT 0,
    zilenel numeric DEFAULT 0, ziledelegatie numeric DEFAULT 0,
    zile_crestere_copil numeric DEFAULT 0, zlp numeric DEFAULT 0, zile_st numeric DEFAULT 0,
    zile_detasare numeric DEFAULT 0, zile_lg192020 numeric DEFAULT 0,
    zile_cml numeric DEFAULT 0, zi_avans numeric DEFAULT 0,
    ziuaacordariiavansco numeric DEFAULT 0, startco date, sfarsitco date,
    -- rates, bases and piece-work
    bazaplora integer DEFAULT 0, procrealizari integer DEFAULT 0,
    penalizari_procent numeric DEFAULT 0, majorare_15 numeric DEFAULT 0,
    servicii numeric DEFAULT 0, plafon_cercetare numeric DEFAULT 0, salbaza numeric DEFAULT 0,
    salbazalucrat numeric DEFAULT 0, seflucrat numeric DEFAULT 0, tb numeric DEFAULT 0,
    baza2009 numeric DEFAULT 0, bazacumul numeric DEFAULT 0, baza_cas numeric DEFAULT 0,
    baza_sanatate numeric DEFAULT 0, baza_somaj numeric DEFAULT 0, bazaco numeric DEFAULT 0,
    proccumul numeric DEFAULT 0, randament numeric DEFAULT 0, val_min_acord numeric DEFAULT 0,
    valoare_tichet numeric DEFAULT 0, valoare_tichete numeric DEFAULT 0,
    exceptie_4 numeric DEFAULT 0, net2017 numeric DEFAULT 0, scutireog6 numeric DEFAULT 0,
    -- gross amounts
    sumaco numeric DEFAULT 0, brutco1 numeric DEFAULT 0, brutco2 numeric DEFAULT 0,
    brutco3 numeric DEFAULT 0, sumanoapte numeric DEFAULT 0,
    sumaoresuplimentare numeric DEFAULT 0, sumaoresd numeric DEFAULT 0,
    sumastopproducetie numeric DEFAULT 0, spor1 numeric DEFAULT 0, spor2 numeric DEFAULT 0,
    sporuri numeric DEFAULT 0, sumaacord numeric DEFAULT 0, suma_min_acord numeric DEFAULT 0,
    suma_min_regie numeric DEFAULT 0, suma_zlp numeric DEFAULT 0, sumaplora numeric DEFAULT 0,
    sumacumul numeric DEFAULT 0, sumagarda1 numeric DEFAULT 0, sumagarda2 numeric DEFAULT 0,
    sumacercetare numeric DEFAULT 0, sumacercetareacordata numeric DEFAULT 0,
    sumamasterat numeric DEFAULT 0, sumapsiho numeric DEFAULT 0, sumacursuri numeric DEFAULT 0,
    sumacursuriacordata numeric DEFAULT 0, venituriproprii numeric DEFAULT 0,
    indprofconsultanti numeric DEFAULT 0, activitatiproprii numeric DEFAULT 0,
    diferente numeric DEFAULT 0, diferentediurna numeric DEFAULT 0,
    drepturibrute numeric DEFAULT 0, penalizari_suma numeric DEFAULT 0,
    suma_majorare_15 numeric DEFAULT 0, surplus_co numeric DEFAULT 0, bonus numeric DEFAULT 0,
    bonus_net numeric DEFAULT 0, primabruta numeric DEFAULT 0, primaneta numeric DEFAULT 0,
    prima8 numeric DEFAULT 0, prima10 numeric DEFAULT 0, prima_somaj numeric DEFAULT 0,
    prima_cas numeric DEFAULT 0, prima_sanatate numeric DEFAULT 0,
    prima_impozit numeric DEFAULT 0, primaneimpozabila numeric DEFAULT 0,
    primavacanta numeric DEFAULT 0, primavacantaacordata numeric DEFAULT 0,
    salariul13 numeric DEFAULT 0, salariul13net numeric DEFAULT 0,
    participarelaprofit numeric DEFAULT 0, ajutordeces numeric DEFAULT 0,
    ajutorunitate numeric DEFAULT 0, venitaltaunitate numeric DEFAULT 0,
    dobanzi_hotarari numeric DEFAULT 0, difsimultan numeric DEFAULT 0,
    difrural numeric DEFAULT 0, gratuitati numeric DEFAULT 0, suma_hrana numeric DEFAULT 0,
    suma_lg192020 numeric DEFAULT 0, suma_st numeric DEFAULT 0,
    suma_st_suplim numeric DEFAULT 0, altasuma_oug132 numeric DEFAULT 0,
    valoarecuponpensie numeric DEFAULT 0, pensiiocupationale numeric DEFAULT 0,
    -- sick pay
    suma_cmu numeric DEFAULT 0, suma_cma numeric DEFAULT 0, suma_cmr numeric DEFAULT 0,
    suma_cmru numeric DEFAULT 0, suma_cml numeric DEFAULT 0, sumacmfarasomaj numeric DEFAULT 0,
    -- incentives and tickets
    stimulente numeric DEFAULT 0, stimulente_somaj numeric DEFAULT 0,
    stimulente_cas numeric DEFAULT 0, stimulente_sanatate numeric DEFAULT 0,
    stimulente_impozit numeric DEFAULT 0, stimulente_nete numeric DEFAULT 0,
    tichete_cadou numeric DEFAULT 0, tichete_cadou_salariati numeric DEFAULT 0,
    tichete_cadou_impo numeric DEFAULT 0, tichete_vacanta numeric DEFAULT 0,
    tichete_restituite numeric DEFAULT 0, numartichete numeric DEFAULT 0,
    nrtichete_avans numeric DEFAULT 0, tichete_retinute numeric DEFAULT 0,
    suma_tichete_compensate numeric DEFAULT 0, suma_compensare_n numeric DEFAULT 0,
    -- contributions, tax, net, advances and card payments
    salbrut numeric DEFAULT 0, somaj numeric DEFAULT 0, cas numeric DEFAULT 0,
    cass numeric DEFAULT 0, venitnet numeric DEFAULT 0, deducere numeric DEFAULT 0,
    altededuceri numeric DEFAULT 0, venitdebaza numeric DEFAULT 0, impozit numeric DEFAULT 0,
    salnet numeric DEFAULT 0, retineri numeric DEFAULT 0, restplata numeric DEFAULT 0,
    avans numeric DEFAULT 0, avansco numeric DEFAULT 0, avansco1 numeric DEFAULT 0,
    avansco2 numeric DEFAULT 0, avansco3 numeric DEFAULT 0, avanscoluni numeric DEFAULT 0,
    avanscoluni1 numeric DEFAULT 0, avanscoluni2 numeric DEFAULT 0,
    cassperantd numeric DEFAULT 0, cassperantv numeric DEFAULT 0,
    contrib_somaj_unitate numeric DEFAULT 0, cardlichidare numeric DEFAULT 0,
    cardavans numeric DEFAULT 0, cardavansco numeric DEFAULT 0, cardprime numeric DEFAULT 0,
    cardsalariul13 numeric DEFAULT 0,
    -- debts carried between months
    debit_impozit numeric DEFAULT 0, debit_cas numeric DEFAULT 0, debit_somaj numeric DEFAULT 0,
    debit_sanatate numeric DEFAULT 0, debit_b3_7 numeric DEFAULT 0,
    debit_anterior numeric DEFAULT 0, debit_urmator numeric DEFAULT 0,
    -- switches and the JSON text
    intraog3 boolean DEFAULT false, primeste_hrana boolean DEFAULT false,
    cususpendare boolean DEFAULT false, imp_st boolean DEFAULT false,
    cs_st boolean DEFAULT false, profesorconsultant boolean DEFAULT false,
    penalizarilabaza boolean DEFAULT false, zlp_suspendare boolean DEFAULT false,
    incasat_st boolean DEFAULT false, iforesp_oug132 boolean DEFAULT false, myjson text DEFAULT '{}',
    CONSTRAINT salarizare_pkey PRIMARY KEY (id),
    CONSTRAINT salarizare_idpers_luna_anul_key UNIQUE (idpers, luna, anul)
);


-- Meal-ticket series of a pay line (idsalarizare = salarizare.id); deleted with the pay line.
CREATE TABLE IF NOT EXISTS :schema.tichete (
    id serial,
    serie text,
    de_avans boolean,
    idsalarizare integer,
    CONSTRAINT tichete_pkey PRIMARY KEY (id)
);
CREATE INDEX IF NOT EXISTS tichete_idsalarizare_idx ON :schema.tichete (idsalarizare);

-- A person's bank accounts in a month and the amounts paid into each; carried to the new
-- month with the sums set to 0.
CREATE TABLE IF NOT EXISTS :schema.conturilabanci (
    id serial,
    idpers integer,
    luna integer,
    anul integer,
    idbanca integer,
    simbol text,
    nr_cont text,
    sumalichidare numeric,
    sumaavans numeric,
    sumaprima numeric,
    sumaprima_neimpozabila numeric,
    sumasal13 numeric,
    sumastimulent numeric,
    avansco numeric,
    suma_pl numeric,
    suma_master numeric,
    suma_cercetare numeric,
    suma_modul numeric,
    suma_cursuri numeric,
    suma_cumul numeric,
    suma_venituri numeric,
    CONSTRAINT conturilabanci_pkey PRIMARY KEY (id)
);
CREATE INDEX IF NOT EXISTS conturilabanci_idpers_idx ON :schema.conturilabanci (idpers, anul, luna);

-- The rolling base of sick and holiday pay, one row per person: twelve slots of month,
-- contribution base and days (slot 1 the most recent closed month) and three of the holiday
-- base; rolled at the month close.
CREATE TABLE IF NOT EXISTS :schema.bazacalcul (
    id serial, idpers integer, luna1 integer, luna2 integer, luna3 integer, luna4 integer,
    luna5 integer, luna6 integer, luna7 integer, luna8 integer, luna9 integer, luna10 integer,
    luna11 integer, luna12 integer, anul1 integer, anul2 integer, anul3 integer, anul4 integer,
    anul5 integer, anul6 integer, anul7 integer, anul8 integer, anul9 integer, anul10 integer,
    anul11 integer, anul12 integer, bazacm1 integer, bazacm2 integer, bazacm3 integer,
    bazacm4 integer, bazacm5 integer, bazacm6 integer, bazacm7 integer, bazacm8 integer,
    bazacm9 integer, bazacm10 integer, bazacm11 integer, bazacm12 integer, zl1 integer,
    zl2 integer, zl3 integer, zl4 integer, zl5 integer, zl6 integer, zl7 integer, zl8 integer,
    zl9 integer, zl10 integer, zl11 integer, zl12 integer, zc1 integer, zc2 integer,
    zc3 integer, zc4 integer, zc5 integer, zc6 integer, zc7 integer, zc8 integer, zc9 integer,
    zc10 integer, zc11 integer, zc12 integer, bazaco1 integer, bazaco2 integer, bazaco3 integer,
    zco1 integer, zco2 integer, zco3 integer,
    CONSTRAINT bazacalcul_pkey PRIMARY KEY (id),
    CONSTRAINT bazacalcul_idpers_key UNIQUE (idpers)
);

-- Piece work: the pieces of an operation made by a person on a day.
CREATE TABLE IF NOT EXISTS :schema.acord (
    id serial,
    idpers integer,
    luna integer,
    anul integer,
    bucati integer,
    idoperatie integer,
    ziua integer,
    CONSTRAINT acord_pkey PRIMARY KEY (id)
);
CREATE INDEX IF NOT EXISTS acord_idpers_idx ON :schema.acord (idpers, anul, luna);

-- Research hours of a person by kind and day.
CREATE TABLE IF NOT EXISTS :schema.cercetare (
    id serial,
    idpers integer,
    luna integer,
    anul integer,
    tip integer,
    ziua integer,
    ore numeric,
    CONSTRAINT cercetare_pkey PRIMARY KEY (id)
);

-- Cumulated posts and other hourly pay of a person in a month, by kind.
CREATE TABLE IF NOT EXISTS :schema.cumulsialtele (
    id serial,
    idpers integer,
    luna integer,
    anul integer,
    tip integer,
    ore numeric,
    oreseminar numeric,
    suma numeric,
    denumire_treapta text,
    CONSTRAINT cumulsialtele_pkey PRIMARY KEY (id)
);
