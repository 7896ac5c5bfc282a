-- Employees and their records.

-- One row per employee (one contract). marca is a text holding a number. The defaults are
-- those of a new employee record; the record form sets dataangajarii itself.
CREATE TABLE IF NOT EXISTS :schema.personal (
    id serial,
    -- identity and documents
    marca text, nume text, prenume text, initiala text, cnp text, poza text,
    id_tip_act_identitate integer, seriabi text, numarulbi text, elibde text, elibla date,
    starecivila boolean DEFAULT false, nrcopii integer DEFAULT 0, handicapat boolean DEFAULT false,
    -- address and contact
    strada text, nr text, bloc text, scara text, etaj text, ap text, sector text,
    codpostal text, telefon text, email text, urban text, idlocalitate integer,
    -- organisation
    idsectie integer, idcompartiment integer, idformatie integer, id_centru_cost integer,
    idcasaasigurari integer, ordine integer,
    -- job and contract
    dataangajarii date, dataplecarii date, dataexpirarii date,
    angajatperioadadeterminata boolean DEFAULT false, tipvenitff2 integer,
    sedepuneff boolean DEFAULT true, arefunctiedebaza boolean DEFAULT true,
    functia text, cor text, isced text, nr_contract text, serie_contract text, nr_carte text,
    serie_carte text, nr_itm text, data_itm date, motiv_scutire_impozit text,
    id_functie integer, tip_contract integer, tipcadru integer DEFAULT 3, tip_asigurat integer,
    grupamunca integer DEFAULT 3, indcs integer, tasca integer DEFAULT 1,
    integrare boolean DEFAULT false, functieconducere boolean DEFAULT false,
    datafunctieconducere date, postocupat boolean DEFAULT false, postplora boolean DEFAULT false,
    postcumul boolean DEFAULT false, postvacant boolean DEFAULT false,
    -- working time: orepezi is the contract's hours a day, orenormale those of a full-time day
    orepezi numeric DEFAULT 8, orenormale numeric DEFAULT 8, norma_inegala boolean DEFAULT false,
    luni boolean DEFAULT true, marti boolean DEFAULT true, miercuri boolean DEFAULT true,
    joi boolean DEFAULT true, vineri boolean DEFAULT true, sambata boolean DEFAULT false,
    duminica boolean DEFAULT false,
    normaprescolar numeric, normaprimar numeric, normagimnazial numeric, normaliceal numeric,
    normaprofesional numeric, normapostliceal numeric,
    i1 integer DEFAULT 8, mi1 integer, s1 integer DEFAULT 16, ms1 integer, i2 integer,
    mi2 integer, s2 integer, ms2 integer, i3 integer, mi3 integer, s3 integer, ms3 integer,
    -- seniority and leave entitlement
    vechime_aa integer, vechime_ll integer, vechime_invatamant_ll integer,
    vechima_invatamant_aa integer, vechime_munca_ll integer, vechime_munca_aa integer,
    zilecocuvenite integer,
    -- who pays what
    pensionar boolean DEFAULT false, efunctionarpublic boolean DEFAULT false,
    platestesomaj boolean DEFAULT true, platestecas boolean DEFAULT true,
    platestecass boolean DEFAULT true, platesteimpozit boolean DEFAULT true,
    plateste_cci boolean DEFAULT true, plateste_garantare boolean DEFAULT true,
    plateste_fambp boolean DEFAULT true, tarifarlamedie boolean DEFAULT false,
    inacord boolean DEFAULT false, bonus_dublu boolean DEFAULT false,
    angajatextern boolean DEFAULT false,
    -- languages and driving licences
    engleza boolean DEFAULT false, franceza boolean DEFAULT false, germana boolean DEFAULT false,
    italiana boolean DEFAULT false, rusa boolean DEFAULT false, permisa boolean DEFAULT false,
    permisb boolean DEFAULT false, permisc boolean DEFAULT false, permisd boolean DEFAULT false,
    permise boolean DEFAULT false,
    CONSTRAINT personal_pkey PRIMARY KEY (id)
);
CREATE INDEX IF NOT EXISTS personal_idsectie_idx ON :schema.personal (idsectie);

-- The co-insured persons of an employee: spouse (tip 1), children (2), others (0). The
-- dependants (esteinintretinere) count for the personal deduction.
CREATE TABLE IF NOT EXISTS :schema.coasigurati (
    id serial,
    idpers integer,
    tip integer,
    seraporteazalacass boolean,
    esteinintretinere boolean,
    startintretinere date,
    stopintretinere date,
    idlocalitate integer,
    nume text,
    prenume text,
    cnp text,
    strada text,
    nr text,
    bloc text,
    scara text,
    etaj text,
    ap text,
    codpostal text,
    -- a child enrolled in school for whom this employee takes the supplementary deduction
    inscolarizat boolean DEFAULT false,
    CONSTRAINT coasigurati_pkey PRIMARY KEY (id)
);
CREATE INDEX IF NOT EXISTS coasigurati_idpers_idx ON :schema.coasigurati (idpers);

-- Studies of an employee (idpers) or of a recruit (idrecrutat).
CREATE TABLE IF NOT EXISTS :schema.studii (
    id serial,
    idpers integer,
    idrecrutat integer,
    nume text,
    specializare text,
    localitate text,
    promotia text,
    CONSTRAINT studii_pkey PRIMARY KEY (id)
);

-- The corrections of a person's declared data, at most one row per person.
CREATE TABLE IF NOT EXISTS :schema.rectificari (
    id serial,
    idpers integer,
    nume text,
    numevechi text,
    prenumevechi text,
    cnpvechi text,
    tipm text,
    rectsomaj boolean DEFAULT false,
    rectpensii boolean DEFAULT false,
    rectsanatate boolean DEFAULT false,
    rectconcedii boolean DEFAULT false,
    rectfiscala boolean DEFAULT false,
    CONSTRAINT rectificari_pkey PRIMARY KEY (id)
);

-- Decisions about an employee; the texts of tip ("Somaj tehnic", "OUG 132/2020" and others)
-- are read by the pay and the declarations.
CREATE TABLE IF NOT EXISTS :schema.personal_decizii (
    id serial,
    idpers integer,
    nr_zile integer,
    nr text,
    tip text,
    nr_dc text,
    activitate_suspendata text,
    data date,
    data_dc date,
    dela date,
    panala date,
    norma numeric,
    brut_redus numeric,
    CONSTRAINT personal_decizii_pkey PRIMARY KEY (id)
);

-- Contract addenda of an employee.
CREATE TABLE IF NOT EXISTS :schema.personal_acte_aditionale (
    id serial,
    idpers integer,
    luna integer,
    anul integer,
    multiplu integer,
    data date,
    dela date,
    salariuvechi numeric,
    salariunou numeric,
    conformcu text,
    altemodificari text,
    CONSTRAINT personal_acte_aditionale_pkey PRIMARY KEY (id)
);

CREATE TABLE IF NOT EXISTS :schema.personal_recrutat (
    id serial,
    engleza boolean DEFAULT false,
    franceza boolean DEFAULT false,
    germana boolean DEFAULT false,
    italiana boolean DEFAULT false,
    rusa boolean DEFAULT false,
    permisa boolean DEFAULT false,
    permisb boolean DEFAULT false,
    permisc boolean DEFAULT false,
    permisd boolean DEFAULT false,
    permise boolean DEFAULT false,
    casatorit boolean DEFAULT false,
    data date,
    CONSTRAINT personal_recrutat_pkey PRIMARY KEY (id)
);

-- Secondment periods of an employee.
CREATE TABLE IF NOT EXISTS :schema.detasat (
    id serial,
    idpers integer,
    detasat integer,
    cif_detasat text,
    datad1 date,
    datad2 date,
    bifa_stat integer,
    stat_detasat text,
    acord_stat boolean,
    plata_cas boolean,
    plata_cass boolean,
    plata_cam boolean,
    CONSTRAINT detasat_pkey PRIMARY KEY (id)
);

-- Beneficiaries of the amounts declared for other entities.
CREATE TABLE IF NOT EXISTS :schema.asigurat_e4 (
    id serial,
    identificator text,
    cnp_ctr text,
    nr_ctr text,
    den text,
    cui text,
    este_ctr boolean,
    cota numeric,
    data_ctr date,
    CONSTRAINT asigurat_e4_pkey PRIMARY KEY (id)
);

-- The amounts of an employee for a beneficiary in a month.
CREATE TABLE IF NOT EXISTS :schema.asigurat_e4_leg (
    id serial,
    luna integer,
    anul integer,
    cnppers text,
    suma integer,
    ide4 integer,
    CONSTRAINT asigurat_e4_leg_pkey PRIMARY KEY (id)
);

-- Employees whose pay is set by special rules, and the two amounts.
CREATE TABLE IF NOT EXISTS :schema.exceptii_og4 (
    id serial,
    idpers integer,
    suma_stat numeric,
    suma_majorata numeric,
    CONSTRAINT exceptii_og4_pkey PRIMARY KEY (id)
);

-- The 2017 and 2018 pay of an employee, for the equivalent gross of 2018.
CREATE TABLE IF NOT EXISTS :schema.modificari20172018 (
    id serial,
    idpers integer,
    sb2017 integer,
    somaj integer,
    pensie integer,
    sanatate integer,
    deducere integer,
    impozit integer,
    net2017 integer,
    sb2018 integer,
    pensie2018 integer,
    sanatate2018 integer,
    deducere2018 integer,
    impozit2018 integer,
    net2018 integer,
    CONSTRAINT modificari20172018_pkey PRIMARY KEY (id)
);
