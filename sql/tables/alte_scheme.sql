-- Other pay schemes: other sums, incentives, social aid, civil conventions and authors' rights,
-- research contracts.

-- Other sums paid to a person in a month, by kind tip (10 court decisions, 20 occasional
-- bonuses, 30 profit shares, 40 contractual bonuses, 50 thirteenth salary, 60 arrears, 100 other).
CREATE TABLE IF NOT EXISTS :schema.alte_sume (
    id serial,
    idpers integer,
    luna integer,
    anul integer,
    tip integer,
    luna_start integer,
    an_start integer,
    luna_sfarsit integer,
    an_sfarsit integer,
    suma numeric,
    impozit numeric,
    somaj numeric,
    pensie numeric,
    sanatate numeric,
    edevacanta boolean,
    CONSTRAINT alte_sume_pkey PRIMARY KEY (id)
);

-- Incentives: one row per part of a person's incentive in a month, kind tip (0, 43, 69).
CREATE TABLE IF NOT EXISTS :schema.stimulente (
    id serial,
    idpers integer,
    luna integer,
    anul integer,
    tip integer,
    suma_bruta numeric,
    suma_cas numeric,
    suma_cass numeric,
    suma_imp numeric,
    suma_neta numeric,
    plata_cas boolean,
    plata_cass boolean,
    plata_cam boolean,
    plata_imp boolean,
    CONSTRAINT stimulente_pkey PRIMARY KEY (id)
);

-- Social-aid beneficiaries.
CREATE TABLE IF NOT EXISTS :schema.ajutor_social (
    id serial,
    procent_impozit integer,
    nume text,
    prenume text,
    cnp text,
    serie text,
    numar text,
    adresa text,
    cont text,
    plateste_sanatate boolean,
    idcasaasigurari integer,
    idbanca integer,
    suma numeric,
    date_angajarii date,
    CONSTRAINT ajutor_social_pkey PRIMARY KEY (id)
);

-- The co-insured persons of a social-aid beneficiary (idpers is ajutor_social.id).
CREATE TABLE IF NOT EXISTS :schema.coasigurati_sociali (
    id serial,
    idpers integer,
    tip integer,
    nume text,
    prenume text,
    cnp text,
    adresa text,
    CONSTRAINT coasigurati_sociali_pkey PRIMARY KEY (id)
);

-- The social aid of a beneficiary in a month.
CREATE TABLE IF NOT EXISTS :schema.stat_social (
    id serial,
    idpers integer,
    luna integer,
    anul integer,
    suma_calc numeric,
    incalzire numeric,
    diferente numeric,
    suma_card numeric,
    CONSTRAINT stat_social_pkey PRIMARY KEY (id)
);

-- Persons paid under civil conventions or for authors' rights: one row per person and income
-- kind (the same CNP may appear for several kinds); lists show them with id + 10000.
CREATE TABLE IF NOT EXISTS :schema.dda (
    id serial,
    tip integer,
    idsectie integer,
    idbanca integer,
    idcasaasigurari integer,
    plafon_pensie integer,
    plafon_sanatate integer,
    deducere integer,
    procentimpozit integer,
    tip_plata integer,
    nume text,
    prenume text,
    cnp text,
    cont text,
    dataangajarii date,
    dataplecarii date,
    platestesomaj boolean,
    platestepensie boolean,
    platestesanatate boolean,
    suma_plafon_pensie numeric,
    suma_plafon_sanatate numeric,
    divid_d numeric,
    divid_p numeric,
    CONSTRAINT dda_pkey PRIMARY KEY (id)
);

-- The month's payment of a dda person (idpers is dda.id), one row per month.
CREATE TABLE IF NOT EXISTS :schema.sdda (
    id serial,
    idpers integer,
    luna integer,
    anul integer,
    zile integer,
    venit integer,
    luna_venit integer,
    suma_card numeric,
    debit_impozit numeric,
    bazaimpozit numeric,
    impozit numeric,
    sumadeducere numeric,
    somaj numeric,
    cas numeric,
    cass numeric,
    salnet numeric,
    restplata numeric,
    CONSTRAINT sdda_pkey PRIMARY KEY (id)
);

-- Research contracts; attendance imports also keep one row per outside site code in numar.
CREATE TABLE IF NOT EXISTS :schema.contracte_cercetare (
    id serial,
    numar text,
    data date,
    CONSTRAINT contracte_cercetare_pkey PRIMARY KEY (id)
);
