-- Reference lists of the company.

-- Banks, with the layout of their card-payment files (tip_raportare).
CREATE TABLE IF NOT EXISTS :schema.banci (
    id serial,
    denumire text,
    cont_banca text,
    codois text,
    tip_raportare integer,
    comision numeric,
    ordine integer,
    CONSTRAINT banci_pkey PRIMARY KEY (id)
);

-- Health-insurance houses; the row with sediu true is the house of the company's seat.
CREATE TABLE IF NOT EXISTS :schema.casesanatate (
    id serial,
    denumire text,
    nr_contract text,
    nr text,
    telefon text,
    fax text,
    oras text,
    strada text,
    judet text,
    abreviere text,
    reprezentant text,
    executiv text,
    juridic text,
    sediu boolean,
    casigvirat boolean,
    data_contract date,
    sdla integer,
    svla integer,
    sdta integer,
    svta integer,
    sdl_asig integer,
    svt_asig integer,
    CONSTRAINT casesanatate_pkey PRIMARY KEY (id)
);

-- Functions (jobs) of the company.
CREATE TABLE IF NOT EXISTS :schema.functii (
    id serial,
    denumire text,
    studii text,
    id_treapta integer,
    sal_ref numeric,
    conducere boolean,
    tip integer,
    ordine integer,
    gradatia integer,
    orenorma numeric,
    coef_min numeric,
    coef_max numeric,
    sum_min numeric,
    sum_max numeric,
    CONSTRAINT functii_pkey PRIMARY KEY (id)
);

CREATE TABLE IF NOT EXISTS :schema.trepte_ierarhice (
    id serial,
    denumire text,
    CONSTRAINT trepte_ierarhice_pkey PRIMARY KEY (id)
);

-- Salary classes.
CREATE TABLE IF NOT EXISTS :schema.clase (
    id serial,
    denumire text,
    salariul numeric,
    CONSTRAINT clase_pkey PRIMARY KEY (id)
);

-- Localities, in their county (idjudet).
CREATE TABLE IF NOT EXISTS :schema.localitati (
    id serial,
    nume text,
    idjudet integer,
    CONSTRAINT localitati_pkey PRIMARY KEY (id)
);

-- Counties.
CREATE TABLE IF NOT EXISTS :schema.judete (
    id serial,
    nume text,
    cod text,
    idtara integer,
    CONSTRAINT judete_pkey PRIMARY KEY (id)
);

-- Countries (the lists read the shared public.tari).
CREATE TABLE IF NOT EXISTS :schema.tari (
    id serial,
    nume text,
    cod text,
    CONSTRAINT tari_pkey PRIMARY KEY (id)
);

CREATE TABLE IF NOT EXISTS :schema.nationalitate (
    id serial,
    denumire text,
    CONSTRAINT nationalitate_pkey PRIMARY KEY (id)
);

CREATE TABLE IF NOT EXISTS :schema.cetatenii (
    id serial,
    denumire text,
    CONSTRAINT cetatenii_pkey PRIMARY KEY (id)
);

CREATE TABLE IF NOT EXISTS :schema.categorii (
    id serial,
    denumire text,
    CONSTRAINT categorii_pkey PRIMARY KEY (id)
);

CREATE TABLE IF NOT EXISTS :schema.statii (
    id serial,
    denumire text,
    CONSTRAINT statii_pkey PRIMARY KEY (id)
);

CREATE TABLE IF NOT EXISTS :schema.conturi (
    id serial,
    denumire text,
    CONSTRAINT conturi_pkey PRIMARY KEY (id)
);

CREATE TABLE IF NOT EXISTS :schema.posturi (
    id serial,
    denumire text,
    CONSTRAINT posturi_pkey PRIMARY KEY (id)
);

CREATE TABLE IF NOT EXISTS :schema.tip_act_identitate (
    id serial,
    tip_act_identitate_denumire text,
    CONSTRAINT tip_act_identitate_pkey PRIMARY KEY (id)
);

CREATE TABLE IF NOT EXISTS :schema.operatii (
    id serial,
    denumire text,
    valoare numeric,
    idsectie integer,
    CONSTRAINT operatii_pkey PRIMARY KEY (id)
);

-- Attendance codes (prescurtare, the code of prezenta.causal_N).
CREATE TABLE IF NOT EXISTS :schema.causale (
    id serial,
    prescurtare text,
    denumire text,
    CONSTRAINT causale_pkey PRIMARY KEY (id)
);

CREATE TABLE IF NOT EXISTS :schema.corespondente (
    id serial,
    denumire text,
    descriere text,
    fluturas text,
    CONSTRAINT corespondente_pkey PRIMARY KEY (id)
);

CREATE TABLE IF NOT EXISTS :schema.temeiuri_legale (
    id serial,
    denumire text,
    CONSTRAINT temeiuri_legale_pkey PRIMARY KEY (id)
);

CREATE TABLE IF NOT EXISTS :schema.export (
    id serial,
    denumire text,
    CONSTRAINT export_pkey PRIMARY KEY (id)
);

-- Seniority brackets: the bonus percentage and the holiday days of each range of years.
CREATE TABLE IF NOT EXISTS :schema.transev (
    id serial,
    dela integer,
    panala integer,
    procvech integer,
    zileco integer,
    CONSTRAINT transev_pkey PRIMARY KEY (id)
);

-- Word translations of the reports.
CREATE TABLE IF NOT EXISTS :schema.translate (
    id serial,
    cuvant text,
    traducere text,
    limba text,
    CONSTRAINT translate_pkey PRIMARY KEY (id)
);
