-- The shared tables of the database that the company schema needs, as the server set-up
-- creates them (the company list and the working days), for databases the tests make.
CREATE TABLE IF NOT EXISTS public.scheme_salarii (
    id serial NOT NULL,
    nume character varying(50) NOT NULL,
    numefirma character varying(50),
    luna int2 DEFAULT 1,
    anul int2 DEFAULT 2009,
    versiune_major int2 DEFAULT 0,
    versiune_minor int2 DEFAULT 0,
    versiune_text character varying(25),
    ziualichidarii int2,
    lichidareainluna bool,
    sector numeric(1) DEFAULT 0,
    black_list name[],
    CONSTRAINT cheieprimaraschemesalarii PRIMARY KEY (id)
);

CREATE TABLE IF NOT EXISTS public.zilelucratoare (
    luna int2,
    anul int2,
    zilelucratoare int2,
    id serial NOT NULL,
    CONSTRAINT "cheiePrimaraZilelucratoare" PRIMARY KEY (id)
);
