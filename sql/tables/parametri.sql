-- Monthly parameters, company settings and the personal-deduction table.

-- The parameters of one month: rates, minimum and average wage, working days, ticket values
-- and the switches of the month's calculation. One row per (luna, anul); parametri_implicite
-- fills a row with the values of its period. Rates are percentages. The pay engine reads every
-- rate and amount of the law from here.
CREATE TABLE IF NOT EXISTS :schema.parametri (
    id serial,
    luna integer NOT NULL, anul integer NOT NULL, numeluna text,
    -- days, wages and references
    zilelucratoare integer, zileavans integer, salminim integer, salmediu numeric,
    salminimc numeric, normamedie numeric, valoare_minut_acord numeric, prag_randament numeric,
    tichetnet numeric, tichetbrut numeric, valoareorastop numeric, capital numeric,
    deducerepersonala numeric, curs numeric, tipsalarizare integer DEFAULT 0,
    referintaconsultant integer, referintaconducere integer, idsporvechime integer,
    idsporfidelitate integer, procgarda1 integer, procgarda2 integer, idtrez integer,
    oreminimtichet integer, nr_mediu numeric, debit_fambp numeric, cciant integer,
    limita_impozit_tichete integer,
    -- rates, per cent
    procentsomajangajator numeric, procentsomajangajat numeric, procentcasangajator numeric,
    procentcasgrupa1 numeric, procentcasgrupa2 numeric, procentcasangajat numeric,
    procentcasangajator_separat numeric, procentcasangajat_separat numeric,
    procentcassangajator numeric, procentcassangajat numeric, procentimpozit numeric,
    procentfambp numeric, procentcci numeric, procentgarantare numeric, procentcam numeric,
    procentcomisionitm numeric, procentoranoapte numeric, procentoresup1 numeric,
    procentoresup2 numeric, procentoresd numeric, procentorastop numeric,
    procent_social numeric,
    -- texts
    caen text, caenc_sec text, semnatura text, sigla text, iso text, site text, text text,
    schemacealalta text,
    -- switches
    intraoug144 boolean DEFAULT false, intraoug43 boolean DEFAULT false,
    ini_tichete boolean DEFAULT false, sei_tichete boolean DEFAULT false,
    servicii_euro boolean DEFAULT false, pastrareavans boolean DEFAULT false,
    pastrezpensii boolean DEFAULT false, notedefalcate boolean DEFAULT false,
    acord boolean DEFAULT false, statinzero boolean DEFAULT false,
    statavansinzero boolean DEFAULT false, neplatitor_tva boolean DEFAULT false,
    intarzieri_penalizate boolean DEFAULT false, folosescsectiiconventii boolean DEFAULT false,
    farahandicapati boolean DEFAULT false, sanatatefaracodcivil boolean DEFAULT false,
    ccifaracolaboratori boolean DEFAULT false, sanatate_sase_virgula_cinci boolean DEFAULT false,
    hrana_la_curenta boolean DEFAULT false, nemotivate_taie_vechime boolean DEFAULT false,
    pensieocupationala_retinuta boolean DEFAULT false, diminuari boolean DEFAULT false,
    diminuarilimitate boolean DEFAULT false, suplimlabaza boolean DEFAULT false,
    noaptelabaza boolean DEFAULT false, sdlabaza boolean DEFAULT false,
    suplimlamedie boolean DEFAULT false, noaptelamedie boolean DEFAULT false,
    sdlamedie boolean DEFAULT false, suplimlabaza2009 boolean DEFAULT false,
    sdlabaza2009 boolean DEFAULT false, noaptelabaza2009 boolean DEFAULT false,
    garda_la2009 boolean DEFAULT false, colasalariuldinluna boolean DEFAULT false,
    medie_cm_fara_imprumut boolean DEFAULT false, vacantaautomat boolean DEFAULT false,
    cas_la_cadou boolean DEFAULT false, impozit_la_cadou boolean DEFAULT false,
    restplata_pozitiv boolean DEFAULT false, limitaresporuri boolean DEFAULT false,
    participare boolean DEFAULT false, indemnizatiifarafambp boolean DEFAULT false,
    contributii_la_diurna boolean DEFAULT false, fara_cci_compensatii boolean DEFAULT false,
    suspendare_cfs boolean DEFAULT false, suspendare_nemotivate boolean DEFAULT false,
    primaneimpozabilalichidare boolean DEFAULT false, sanatate_profit boolean DEFAULT false,
    trec_co_pe_avans boolean DEFAULT false,
    -- client switches written at start-up from the installation's settings
    corvela boolean DEFAULT false, quennel boolean DEFAULT false, brask boolean DEFAULT false,
    -- current law read by calcul_stat (filled by parametri_implicite for its period):
    -- meal tickets: the cap of one ticket
    plafon_tichet numeric,
    -- the tax-free slice of minimum-wage jobs and the gross ceiling up to which it applies;
    -- plafon_fara_tichete: the ceiling test leaves out meal tickets and vouchers
    suma_neimpozabila numeric, plafon_suma_neimpozabila numeric,
    plafon_fara_tichete boolean DEFAULT false,
    -- the personal-deduction rule from which the month's impozitar rows are generated:
    -- procent_deducere_N of the minimum wage for N dependants (4 = four or more) up to the
    -- minimum wage, less scadere_deducere points for each started pas_deducere lei above it,
    -- nothing beyond plafon_deducere lei above it; the supplementary deductions for the young
    -- (under varsta_deducere_tineri years) and for each child in school (under
    -- varsta_copil_scolar years)
    procent_deducere_0 numeric, procent_deducere_1 numeric, procent_deducere_2 numeric,
    procent_deducere_3 numeric, procent_deducere_4 numeric, pas_deducere numeric,
    scadere_deducere numeric, plafon_deducere numeric, procent_deducere_tineri numeric,
    varsta_deducere_tineri integer, deducere_copil_scolar numeric, varsta_copil_scolar integer,
    -- sick leave: health contribution withheld from sick pay, CAM on sick pay, the unpaid first
    -- days and the days borne by the employer (ordinary and work-accident certificates)
    cass_la_cm boolean DEFAULT false, cam_la_cm boolean DEFAULT true,
    zile_cm_neplatite integer DEFAULT 0, zile_cm_unitate integer, zile_cm_accident integer,
    -- whole-lei rounding of contributions and tax: 'half-up' or 'down'
    mod_rotunjire text DEFAULT 'half-up',
    CONSTRAINT parametri_pkey PRIMARY KEY (id),
    CONSTRAINT parametri_luna_anul_key UNIQUE (luna, anul)
);

-- Settings of the company, one row per key nume.
CREATE TABLE IF NOT EXISTS :schema.alteconfigurari (
    id serial,
    nume text,
    valoare text,
    CONSTRAINT alteconfigurari_pkey PRIMARY KEY (id)
);

-- The personal deduction by gross monthly income (dela..panala, whole lei, both inclusive) and
-- number of dependants (d_0..d_4, four or more in d_4). The table holds one set of rows per
-- period: a set is valid from valabil_dela until the next set starts. The 2018-2022 set is the
-- statutory table; from 2023 a set is generated from the rule for the month's minimum wage
-- (salminim), whose steps can fall on fractions of a leu, hence the decimals.
CREATE TABLE IF NOT EXISTS :schema.impozitar (
    id serial NOT NULL,
    dela integer DEFAULT 0,
    panala integer DEFAULT 0,
    d_0 numeric DEFAULT 0,
    d_1 numeric DEFAULT 0,
    d_2 numeric DEFAULT 0,
    d_3 numeric DEFAULT 0,
    d_4 numeric DEFAULT 0,
    valabil_dela date NOT NULL DEFAULT DATE '2018-01-01',
    salminim integer,
    CONSTRAINT impozitar_pkey PRIMARY KEY (id)
);
CREATE INDEX IF NOT EXISTS impozitar_perioada_idx ON :schema.impozitar (valabil_dela, dela);

-- The values the law and the installation set for parametri, by period. A row gives the value
-- of one parametri column for the months from valabil_dela to valabil_panala (open when null);
-- where several rows cover a month the one that starts last wins. A row with cheie_ini takes
-- the installation setting of that name when the caller passes one, and valoare otherwise.
-- parametri_implicite writes all of them into a month's row; the parameter script of the
-- upgrade re-applies the fixed ones (cheie_ini null) to the months of current law. A change of
-- the law is a new row here.
CREATE TABLE IF NOT EXISTS :schema.valori_legale (
    id serial,
    coloana text NOT NULL,
    valabil_dela date NOT NULL,
    valabil_panala date,
    valoare text NOT NULL,
    cheie_ini text,
    CONSTRAINT valori_legale_pkey PRIMARY KEY (id),
    CONSTRAINT valori_legale_key UNIQUE (coloana, valabil_dela)
);
