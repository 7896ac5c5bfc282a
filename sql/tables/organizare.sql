-- Organisation of the company: sections, work points, departments, teams, cost centres,
-- signatories.

-- Sections. tip: 0 passive, 1 employees, 2 indemnities, 3 no contract, 4 administrators;
-- the pay run takes the sections whose tip is above 0.
CREATE TABLE IF NOT EXISTS :schema.sectii (
    id serial,
    tip integer,
    intraoug144 boolean DEFAULT false,
    selectat boolean,
    denumire text,
    cod text,
    id_punctlucru integer,
    id_capitol integer,
    impozit10 boolean,
    CONSTRAINT sectii_pkey PRIMARY KEY (id)
);

-- Work points; codfiscal tells the seat from the secondary ones.
CREATE TABLE IF NOT EXISTS :schema.punctelucru (
    id serial,
    impozit integer,
    scutire_impozit_constructii integer,
    scutire_impozit_div integer,
    deducere_impozit_e4 integer,
    impozitzilieri integer,
    deducere_impozit_sportivi integer,
    codfiscal text,
    denumire text,
    CONSTRAINT punctelucru_pkey PRIMARY KEY (id)
);

-- Departments of a section.
CREATE TABLE IF NOT EXISTS :schema.compartimente (
    id serial,
    idsectie integer,
    tip integer,
    idsef integer,
    denumire text,
    cod text,
    codc text,
    valoare_manopera numeric,
    k numeric,
    CONSTRAINT compartimente_pkey PRIMARY KEY (id)
);

-- The direct teams of a department.
CREATE TABLE IF NOT EXISTS :schema.compartimenteformatii (
    id serial,
    idcompartiment integer,
    iddirecti integer,
    CONSTRAINT compartimenteformatii_pkey PRIMARY KEY (id)
);

-- Teams of a department.
CREATE TABLE IF NOT EXISTS :schema.formatii (
    id serial,
    idcompartiment integer,
    tip integer,
    idsef integer,
    denumire text,
    cod text,
    codc text,
    valoare_manopera numeric,
    k numeric,
    CONSTRAINT formatii_pkey PRIMARY KEY (id)
);

-- The direct teams of an indirect team.
CREATE TABLE IF NOT EXISTS :schema.formatiiformatii (
    id serial,
    idindirecti integer,
    iddirecti integer,
    CONSTRAINT formatiiformatii_pkey PRIMARY KEY (id)
);

CREATE TABLE IF NOT EXISTS :schema.centre_cost (
    id serial,
    denumire text,
    culoare text,
    CONSTRAINT centre_cost_pkey PRIMARY KEY (id)
);

CREATE TABLE IF NOT EXISTS :schema.repartizare_centre (
    id serial,
    data_start date,
    data_sfarsit date,
    ore_start numeric,
    ore_sfarsit numeric,
    idpers integer,
    idcentru integer,
    CONSTRAINT repartizare_centre_pkey PRIMARY KEY (id)
);

CREATE TABLE IF NOT EXISTS :schema.sectii_conventii (
    id serial,
    denumire text,
    CONSTRAINT sectii_conventii_pkey PRIMARY KEY (id)
);

CREATE TABLE IF NOT EXISTS :schema.directoare (
    id serial,
    denumire1 text,
    denumire text,
    CONSTRAINT directoare_pkey PRIMARY KEY (id)
);

-- Signatories by kind (declaratie 0 pay documents, 1 declarations).
CREATE TABLE IF NOT EXISTS :schema.responsabili (
    id serial,
    idpers integer,
    declaratie integer,
    CONSTRAINT responsabili_pkey PRIMARY KEY (id)
);
