-- Attendance: the monthly sheet, the daily justifications, imports of outside time systems.

-- The attendance sheet of a person in a month: minutes and cause of each day, and totals.
CREATE TABLE IF NOT EXISTS :schema.prezenta (
    id serial, idpers integer, luna integer, anul integer, idsect integer, nume text,
    prenume text, marca text, functia text, plecat boolean, gresit boolean, minute_1 integer,
    minute_2 integer, minute_3 integer, minute_4 integer, minute_5 integer, minute_6 integer,
    minute_7 integer, minute_8 integer, minute_9 integer, minute_10 integer, minute_11 integer,
    minute_12 integer, minute_13 integer, minute_14 integer, minute_15 integer,
    minute_16 integer, minute_17 integer, minute_18 integer, minute_19 integer,
    minute_20 integer, minute_21 integer, minute_22 integer, minute_23 integer,
    minute_24 integer, minute_25 integer, minute_26 integer, minute_27 integer,
    minute_28 integer, minute_29 integer, minute_30 integer, minute_31 integer, causal_1 text,
    causal_2 text, causal_3 text, causal_4 text, causal_5 text, causal_6 text, causal_7 text,
    causal_8 text, causal_9 text, causal_10 text, causal_11 text, causal_12 text,
    causal_13 text, causal_14 text, causal_15 text, causal_16 text, causal_17 text,
    causal_18 text, causal_19 text, causal_20 text, causal_21 text, causal_22 text,
    causal_23 text, causal_24 text, causal_25 text, causal_26 text, causal_27 text,
    causal_28 text, causal_29 text, causal_30 text, causal_31 text, total_lucrate integer,
    total_lucrate_norma integer, noapte integer, invoire_retribuita integer,
    invoire_neretribuita integer, suplim1 integer, suplim2 integer, oresd integer,
    suplimneplatite integer, orenel integer, orenemotivate integer, stopproductie integer,
    co integer, cc integer, bo integer, lehuzie integer, st integer, ore_lg192020 integer,
    ore_det integer, total_nelucrate integer, cfs integer, suplimneplatite_ numeric,
    CONSTRAINT prezenta_pkey PRIMARY KEY (id)
);

-- The split of a day's hours of an employee (idpers, ziua) for the working month.
CREATE TABLE IF NOT EXISTS :schema.justificari (
    id serial,
    idpers integer,
    ziua integer,
    lucr integer,
    suplim1 integer,
    suplim2 integer,
    nem integer,
    noapte integer,
    ivr integer,
    stp integer,
    intarzieri integer,
    i1 integer,
    mi1 integer,
    s1 integer,
    ms1 integer,
    i2 integer,
    mi2 integer,
    s2 integer,
    ms2 integer,
    i3 integer,
    mi3 integer,
    s3 integer,
    ms3 integer,
    CONSTRAINT justificari_pkey PRIMARY KEY (id)
);

-- Minutes by day copied from the outside time system.
CREATE TABLE IF NOT EXISTS :schema.arhiva (
    id serial,
    marca text,
    data date,
    minute numeric,
    CONSTRAINT arhiva_pkey PRIMARY KEY (id)
);

-- Results imported from the outside time system (CSV file or Access table).
CREATE TABLE IF NOT EXISTS :schema.risultati (
    id serial,
    marca text,
    causale text,
    sedeappa text,
    codprofilo text,
    data date,
    minute_causale numeric,
    CONSTRAINT risultati_pkey PRIMARY KEY (id)
);
