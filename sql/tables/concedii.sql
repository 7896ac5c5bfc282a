-- Medical-leave certificates and the allowance rates by code.

-- One row per certificate, in the month (luna, anul) it is registered in; a continuation names
-- its initial certificate in seriei/numari. The days split among the payers (zilecmu employer,
-- zilecma health-insurance fund, zilecmru/zilecmr work accident: employer/fund) and their amounts
-- are written by the certificate window; calcul_stat splits and prices a certificate itself when
-- none of the four day columns is set.
CREATE TABLE IF NOT EXISTS :schema.concediimedicale (
    id serial, idpers integer, luna integer, anul integer, serie text, numar text,
    cod_diagnostic text, codurgent text, codcontag text, cnp_copil text, nr_aviz text,
    seriei text, numari text, cod text, cu80 boolean, initial boolean, cas_vontar boolean,
    dinaltaluna boolean, rectificare boolean, loc_pres integer, data_acord date, dela date,
    panala date, data_cmi date, nrzile integer, baza_calc integer, zi_bz_calc integer,
    zilecmu integer, sumacmu integer, zilecma integer, sumacma integer, zilecmru integer,
    sumacmru integer, zilecmr integer, sumacmr integer, sumacml integer, medie numeric,
    l1 integer, l2 integer, l3 integer, l4 integer, l5 integer, l6 integer, l7 integer,
    l8 integer, l9 integer, l10 integer, l11 integer, l12 integer, a1 integer, a2 integer,
    a3 integer, a4 integer, a5 integer, a6 integer, a7 integer, a8 integer, a9 integer,
    a10 integer, a11 integer, a12 integer, zile1 integer, zile2 integer, zile3 integer,
    zile4 integer, zile5 integer, zile6 integer, zile7 integer, zile8 integer, zile9 integer,
    zile10 integer, zile11 integer, zile12 integer, baza1 integer, baza2 integer, baza3 integer,
    baza4 integer, baza5 integer, baza6 integer, baza7 integer, baza8 integer, baza9 integer,
    baza10 integer, baza11 integer, baza12 integer, tipm text,
    CONSTRAINT concediimedicale_pkey PRIMARY KEY (id)
);
CREATE INDEX IF NOT EXISTS concediimedicale_idpers_idx ON :schema.concediimedicale (idpers, anul, luna);
CREATE INDEX IF NOT EXISTS concediimedicale_serie_idx ON :schema.concediimedicale (serie, numar);
CREATE INDEX IF NOT EXISTS concediimedicale_seriei_idx ON :schema.concediimedicale (seriei, numari);

-- The allowance rate of each certificate code, by the date the certificate starts and, where
-- the rate depends on it, by the length of the episode in calendar days (zile_min..zile_max).
-- procent_cu80 is the reduced rate the "cu 80%" box selects. zile_unitate: the employer bears
-- the first days of the episode (as many as the month's parametri say); accident: those days and
-- the rest go to the work-accident columns.
CREATE TABLE IF NOT EXISTS :schema.coduri_indemnizatie (
    id serial,
    cod text NOT NULL,
    valabil_dela date NOT NULL,
    zile_min integer NOT NULL DEFAULT 1,
    zile_max integer,
    procent numeric NOT NULL,
    procent_cu80 numeric,
    zile_unitate boolean NOT NULL DEFAULT true,
    accident boolean NOT NULL DEFAULT false,
    denumire text,
    CONSTRAINT coduri_indemnizatie_pkey PRIMARY KEY (id),
    CONSTRAINT coduri_indemnizatie_key UNIQUE (cod, valabil_dela, zile_min)
);
