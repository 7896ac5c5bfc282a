-- Accounting notes, obligations, projects and payment orders.

CREATE TABLE IF NOT EXISTS :schema.note (
    id serial,
    cod text,
    denumire text,
    CONSTRAINT note_pkey PRIMARY KEY (id)
);

-- The lines of the accounting notes: one per obligation and section or note.
CREATE TABLE IF NOT EXISTS :schema.note_cont (
    id serial,
    id_oblig integer,
    id_sectie integer,
    contd text,
    contc text,
    suma numeric,
    CONSTRAINT note_cont_pkey PRIMARY KEY (id)
);

CREATE TABLE IF NOT EXISTS :schema.note_bugetare (
    id serial,
    id_capitol integer,
    id_clasificatie integer,
    denumire_capitol text,
    denumire_clasificatie text,
    cod_clasificatie text,
    contd text,
    contc text,
    CONSTRAINT note_bugetare_pkey PRIMARY KEY (id)
);

-- Obligations owed to the budgets and to third parties; deleted with their deduction kind.
CREATE TABLE IF NOT EXISTS :schema.obligatii (
    id serial,
    id_retinere integer,
    identificator integer,
    nume text,
    contd text,
    contc text,
    CONSTRAINT obligatii_pkey PRIMARY KEY (id)
);

-- A person's shares of pay in projects (note), by percentage.
CREATE TABLE IF NOT EXISTS :schema.persoane_note (
    id serial,
    idpers integer,
    idnota integer,
    procent numeric,
    baza boolean,
    sumalichidare numeric,
    sumaprima numeric,
    sumasal13 numeric,
    sumaavans numeric,
    CONSTRAINT persoane_note_pkey PRIMARY KEY (id)
);

-- The periods of a project share (persoane_note), each with its percentage.
CREATE TABLE IF NOT EXISTS :schema.proiecte_intervale (
    id serial,
    id_persoane_note integer,
    dela date,
    panala date,
    procent numeric,
    CONSTRAINT proiecte_intervale_pkey PRIMARY KEY (id)
);

-- Payment orders, by their number.
CREATE TABLE IF NOT EXISTS :schema.opeuri (
    id serial,
    numar text,
    beneficiar text,
    iban text,
    bic text,
    banca text,
    sucursala text,
    explicatie text,
    zi integer,
    suma numeric,
    fv boolean,
    CONSTRAINT opeuri_pkey PRIMARY KEY (id)
);

-- The rows of the declaration of obligations, by row number rand ("01".. "62").
CREATE TABLE IF NOT EXISTS :schema.d100 (
    id serial,
    rand text,
    cod text,
    denumire text,
    perioada text,
    val_nul boolean,
    suma_datorata integer,
    suma_deductibila integer,
    suma_plata integer,
    suma_recuperat integer,
    CONSTRAINT d100_pkey PRIMARY KEY (id)
);

-- The rows of the declaration of withheld taxes, by row number rand.
CREATE TABLE IF NOT EXISTS :schema.d102 (
    id serial,
    rand text,
    suma_datorata integer,
    suma_deductibila integer,
    suma_plata integer,
    suma_recuperat integer,
    CONSTRAINT d102_pkey PRIMARY KEY (id)
);
