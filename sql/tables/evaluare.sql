-- Staff evaluation (kept, edited by no form) and the usage log.

CREATE TABLE IF NOT EXISTS :schema.criterii (
    id serial,
    denumire text,
    CONSTRAINT criterii_pkey PRIMARY KEY (id)
);

-- Evaluations of a person, by date.
CREATE TABLE IF NOT EXISTS :schema.perseval (
    id serial,
    idpers integer,
    idcriteriu integer,
    data date,
    nota numeric,
    CONSTRAINT perseval_pkey PRIMARY KEY (id)
);

CREATE TABLE IF NOT EXISTS :schema.evaluari (
    id serial,
    CONSTRAINT evaluari_pkey PRIMARY KEY (id)
);

CREATE TABLE IF NOT EXISTS :schema.evaluaricriterii (
    id serial,
    idevaluare integer,
    idcriteriu integer,
    nota numeric,
    CONSTRAINT evaluaricriterii_pkey PRIMARY KEY (id)
);

-- The usage log: the object (acces), the event (tip) and the JSON text of the names passed.
CREATE TABLE IF NOT EXISTS :schema.log (
    id serial,
    myjson text,
    acces text,
    tip text,
    data timestamp DEFAULT now(),
    CONSTRAINT log_pkey PRIMARY KEY (id)
);
