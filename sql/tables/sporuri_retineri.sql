-- Bonuses and deductions: the kinds, the calculation bases, and what each person gets in a month.
-- calcul_sporuri and calcul_retineri read them.

-- Bonus kinds. modcalcul: 0 on the hours worked, 1 on a number of hours given per person,
-- 2 a fixed amount. idbazacalcul names the calculation base (bazesporuri) of the percent kinds;
-- without one the base is the contractual salary. permanent bonuses count as sporuri1, the
-- others as sporuri2; intralaco ones enter the holiday-pay base.
CREATE TABLE IF NOT EXISTS :schema.sporuri (
    id serial,
    denumire text,
    permanent boolean DEFAULT true,
    intralaplora boolean DEFAULT false,
    intralacumul boolean DEFAULT false,
    intralaco boolean DEFAULT true,
    innouabaza boolean DEFAULT false,
    labaza2009 boolean DEFAULT false,
    la_limita boolean DEFAULT false,
    laminimrealizat boolean DEFAULT false,
    se_afiseaza boolean DEFAULT true,
    sume_nete boolean DEFAULT false,
    modcalcul integer DEFAULT 0,
    idbazacalcul integer,
    selectat boolean DEFAULT false,
    CONSTRAINT sporuri_pkey PRIMARY KEY (id)
);

-- Calculation bases: a base is the contractual salary plus the bonus kinds listed for it in
-- bazelasporuri (a component may itself be computed on a base).
CREATE TABLE IF NOT EXISTS :schema.bazesporuri (
    id serial,
    denumire text,
    prioritate integer,
    CONSTRAINT bazesporuri_pkey PRIMARY KEY (id)
);

CREATE TABLE IF NOT EXISTS :schema.bazelasporuri (
    id serial,
    idbaza integer,
    idspor integer,
    denumire text,
    CONSTRAINT bazelasporuri_pkey PRIMARY KEY (id)
);
CREATE INDEX IF NOT EXISTS bazelasporuri_idbaza_idx ON :schema.bazelasporuri (idbaza);

-- The bonuses of a person in a month: procent for the percent kinds, suma for the fixed ones,
-- nrore for the kinds computed on a number of hours.
CREATE TABLE IF NOT EXISTS :schema.persoanesporuri (
    id serial,
    idpers integer,
    luna integer,
    anul integer,
    idspor integer,
    procent numeric DEFAULT 0,
    suma integer DEFAULT 0,
    net integer DEFAULT 0,
    nrore integer DEFAULT 0,
    datamodificarii date,
    CONSTRAINT persoanesporuri_pkey PRIMARY KEY (id)
);
CREATE INDEX IF NOT EXISTS persoanesporuri_idpers_idx ON :schema.persoanesporuri (idpers, anul, luna);

-- Deduction kinds. einprocent: a percentage of the net pay; esalonat: paid off in instalments
-- (sumaesalonataluna a month, up to sumaramasa); dinavans: withheld from the advance.
CREATE TABLE IF NOT EXISTS :schema.retineri (
    id serial,
    denumire text,
    edesindicat boolean DEFAULT false,
    einprocent boolean DEFAULT false,
    dinavans boolean DEFAULT false,
    dreptnet boolean DEFAULT false,
    sepastreaza boolean DEFAULT false,
    esalonat boolean DEFAULT false,
    apare boolean DEFAULT true,
    prioritate integer DEFAULT 0,
    seaplicala integer DEFAULT 0,
    procent numeric DEFAULT 0,
    total numeric DEFAULT 0,
    CONSTRAINT retineri_pkey PRIMARY KEY (id)
);

-- The deductions of a person in a month.
CREATE TABLE IF NOT EXISTS :schema.persoaneretineri (
    id serial,
    idpers integer,
    luna integer,
    anul integer,
    idretinere integer,
    procent numeric DEFAULT 0,
    suma integer DEFAULT 0,
    sumaramasa integer DEFAULT 0,
    sumaesalonataluna integer DEFAULT 0,
    sumamedical numeric DEFAULT 0,
    mandat text,
    CONSTRAINT persoaneretineri_pkey PRIMARY KEY (id)
);
CREATE INDEX IF NOT EXISTS persoaneretineri_idpers_idx ON :schema.persoaneretineri (idpers, anul, luna);
