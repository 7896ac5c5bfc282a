-- Shared tables the company schemas read that the set-up of the server does not create.

-- Public holidays: the days off that the working-day counts leave out.
CREATE TABLE IF NOT EXISTS public.zile_sarbatori (
    data date NOT NULL,
    sarbatoare boolean DEFAULT true,
    CONSTRAINT zile_sarbatori_pkey PRIMARY KEY (data)
);

-- The legal days off from 2019 to 2027 (Codul muncii art. 139; 7 January and 6 January from
-- 2024). A day already in the table is left as it is, so a day the user changed stays changed.
INSERT INTO public.zile_sarbatori (data, sarbatoare) VALUES
    ('2019-01-01', true),
    ('2019-01-02', true),
    ('2019-01-24', true),
    ('2019-04-26', true),
    ('2019-04-28', true),
    ('2019-04-29', true),
    ('2019-05-01', true),
    ('2019-06-01', true),
    ('2019-06-16', true),
    ('2019-06-17', true),
    ('2019-08-15', true),
    ('2019-11-30', true),
    ('2019-12-01', true),
    ('2019-12-25', true),
    ('2019-12-26', true),
    ('2020-01-01', true),
    ('2020-01-02', true),
    ('2020-01-24', true),
    ('2020-04-17', true),
    ('2020-04-19', true),
    ('2020-04-20', true),
    ('2020-05-01', true),
    ('2020-06-01', true),
    ('2020-06-07', true),
    ('2020-06-08', true),
    ('2020-08-15', true),
    ('2020-11-30', true),
    ('2020-12-01', true),
    ('2020-12-25', true),
    ('2020-12-26', true),
    ('2021-01-01', true),
    ('2021-01-02', true),
    ('2021-01-24', true),
    ('2021-04-30', true),
    ('2021-05-01', true),
    ('2021-05-02', true),
    ('2021-05-03', true),
    ('2021-06-01', true),
    ('2021-06-20', true),
    ('2021-06-21', true),
    ('2021-08-15', true),
    ('2021-11-30', true),
    ('2021-12-01', true),
    ('2021-12-25', true),
    ('2021-12-26', true),
    ('2022-01-01', true),
    ('2022-01-02', true),
    ('2022-01-24', true),
    ('2022-04-22', true),
    ('2022-04-24', true),
    ('2022-04-25', true),
    ('2022-05-01', true),
    ('2022-06-01', true),
    ('2022-06-12', true),
    ('2022-06-13', true),
    ('2022-08-15', true),
    ('2022-11-30', true),
    ('2022-12-01', true),
    ('2022-12-25', true),
    ('2022-12-26', true),
    ('2023-01-01', true),
    ('2023-01-02', true),
    ('2023-01-24', true),
    ('2023-04-14', true),
    ('2023-04-16', true),
    ('2023-04-17', true),
    ('2023-05-01', true),
    ('2023-06-01', true),
    ('2023-06-04', true),
    ('2023-06-05', true),
    ('2023-08-15', true),
    ('2023-11-30', true),
    ('2023-12-01', true),
    ('2023-12-25', true),
    ('2023-12-26', true),
    ('2024-01-01', true),
    ('2024-01-02', true),
    ('2024-01-06', true),
    ('2024-01-07', true),
    ('2024-01-24', true),
    ('2024-05-01', true),
    ('2024-05-03', true),
    ('2024-05-05', true),
    ('2024-05-06', true),
    ('2024-06-01', true),
    ('2024-06-23', true),
    ('2024-06-24', true),
    ('2024-08-15', true),
    ('2024-11-30', true),
    ('2024-12-01', true),
    ('2024-12-25', true),
    ('2024-12-26', true),
    ('2025-01-01', true),
    ('2025-01-02', true),
    ('2025-01-06', true),
    ('2025-01-07', true),
    ('2025-01-24', true),
    ('2025-04-18', true),
    ('2025-04-20', true),
    ('2025-04-21', true),
    ('2025-05-01', true),
    ('2025-06-01', true),
    ('2025-06-08', true),
    ('2025-06-09', true),
    ('2025-08-15', true),
    ('2025-11-30', true),
    ('2025-12-01', true),
    ('2025-12-25', true),
    ('2025-12-26', true),
    ('2026-01-01', true),
    ('2026-01-02', true),
    ('2026-01-06', true),
    ('2026-01-07', true),
    ('2026-01-24', true),
    ('2026-04-10', true),
    ('2026-04-12', true),
    ('2026-04-13', true),
    ('2026-05-01', true),
    ('2026-05-31', true),
    ('2026-06-01', true),
    ('2026-08-15', true),
    ('2026-11-30', true),
    ('2026-12-01', true),
    ('2026-12-25', true),
    ('2026-12-26', true),
    ('2027-01-01', true),
    ('2027-01-02', true),
    ('2027-01-06', true),
    ('2027-01-07', true),
    ('2027-01-24', true),
    ('2027-04-30', true),
    ('2027-05-01', true),
    ('2027-05-02', true),
    ('2027-05-03', true),
    ('2027-06-01', true),
    ('2027-06-20', true),
    ('2027-06-21', true),
    ('2027-08-15', true),
    ('2027-11-30', true),
    ('2027-12-01', true),
    ('2027-12-25', true),
    ('2027-12-26', true)
ON CONFLICT (data) DO NOTHING;

-- The shared functions: the empty-value helpers, also in public (the designed queries name
-- them without a schema and run before the search path reaches the company, which has its own
-- copies), and the value of a key of a flat JSON text ({"key":"value",...}) as text, '' when
-- the key is absent (the program's JsonGetValue inside SQL: the myjson columns and
-- calcul_stat's). Only the owner of a function may replace it: one made by the server's
-- superuser or by another administrator, and not yet passed to the group, is left as it is for
-- its owner's next start, so that the rest of this script still does its work for this user.
DO $do$
DECLARE
    functia record;
    existenta regprocedure;
BEGIN
    FOR functia IN
        SELECT * FROM (VALUES
            ('public.null2numeric(numeric)',
             $f$CREATE OR REPLACE FUNCTION public.null2numeric(x numeric) RETURNS numeric
                LANGUAGE sql IMMUTABLE AS 'SELECT coalesce(x, 0)'$f$),
            ('public.null2text(text)',
             $f$CREATE OR REPLACE FUNCTION public.null2text(x text) RETURNS text
                LANGUAGE sql IMMUTABLE AS $$SELECT coalesce(x, '')$$$f$),
            ('public.myjson_getval(text,text)',
             $f$CREATE OR REPLACE FUNCTION public.myjson_getval(j text, k text) RETURNS text
                LANGUAGE sql IMMUTABLE AS
                $$SELECT coalesce(substring(j from '"' || regexp_replace(k, '([^A-Za-z0-9_])', '\\\1', 'g') || '"\s*:\s*"([^"]*)"'), '')$$$f$)
        ) AS lista(semnatura, comanda)
    LOOP
        existenta := to_regprocedure(functia.semnatura);
        IF existenta IS NULL
           OR pg_has_role(current_user, (SELECT proowner FROM pg_proc WHERE oid = existenta), 'USAGE') THEN
            EXECUTE functia.comanda;
        END IF;
    END LOOP;
END
$do$;

-- Countries (the citizenship of the insured persons in the declarations); dinue marks the
-- member states of the European Union. Filled by the declarations.
CREATE TABLE IF NOT EXISTS public.tari (
    id serial,
    cod text,
    vers integer DEFAULT 0,
    denumire text,
    dinue boolean DEFAULT false,
    CONSTRAINT tari_pkey PRIMARY KEY (id)
);

-- The captions of the monthly declaration's elements and attributes by version of its
-- template, which the views of the saved declaration show. The installation's rows come from
-- dec112atribute.sql, the public script that follows this one.
CREATE TABLE IF NOT EXISTS public.dec112atribute (
    id serial,
    tip text,
    att text,
    def text,
    vers integer DEFAULT 0,
    CONSTRAINT dec112atribute_pkey PRIMARY KEY (id)
);

-- The disease codes of medical leave (made with the server): the family of a code (tipnou:
-- 1 emergencies, 2 infectious diseases, 3 those of allowance code 51) and its version (vers:
-- year x 100 + month, 0 for the first), which the disease-code picker reads. A server prepared
-- before them gets the two columns here, and a code without a family takes it from tip; family
-- 3 is made from family 2 when the table has none of it. Left
-- to the table's owners; a server without the table is passed over.
DO $$
DECLARE
    tabel oid := to_regclass('public.coduriboli');
BEGIN
    IF tabel IS NOT NULL
       AND pg_has_role(current_user, (SELECT relowner FROM pg_class WHERE oid = tabel), 'MEMBER') THEN
        ALTER TABLE public.coduriboli ADD COLUMN IF NOT EXISTS tipnou integer DEFAULT 0;
        ALTER TABLE public.coduriboli ADD COLUMN IF NOT EXISTS vers integer DEFAULT 0;
        UPDATE public.coduriboli SET tipnou = CASE WHEN tip THEN 1 ELSE 2 END
        WHERE coalesce(tipnou, 0) = 0 AND tip IS NOT NULL;
        UPDATE public.coduriboli SET vers = 0 WHERE vers IS NULL;
        -- Family 3 (allowance code 51: infectious diseases for which isolation is ordered)
        -- lists the infectious diseases of family 2, once, when the table has none of it.
        IF NOT EXISTS (SELECT 1 FROM public.coduriboli WHERE tipnou = 3) THEN
            INSERT INTO public.coduriboli (id, cod, denumire, tip, tipnou, vers)
            SELECT m.id + row_number() OVER (ORDER BY c.cod, c.vers, c.id), c.cod, c.denumire, false, 3, c.vers
            FROM public.coduriboli c CROSS JOIN (SELECT max(id) AS id FROM public.coduriboli) m
            WHERE c.tipnou = 2;
            PERFORM setval(pg_get_serial_sequence('public.coduriboli', 'id'), max(id)) FROM public.coduriboli
            WHERE pg_get_serial_sequence('public.coduriboli', 'id') IS NOT NULL;
        END IF;
    END IF;
END
$$;

-- The users kept out of a company (black_list), which the company list reads for every user.
-- A server prepared before it gets the column here, from the table's owners.
DO $$
DECLARE
    tabel oid := to_regclass('public.scheme_salarii');
BEGIN
    IF tabel IS NOT NULL
       AND pg_has_role(current_user, (SELECT relowner FROM pg_class WHERE oid = tabel), 'MEMBER') THEN
        ALTER TABLE public.scheme_salarii ADD COLUMN IF NOT EXISTS black_list name[];
    END IF;
END
$$;

-- The shared objects above belong to the group varnelt (the administrators, who run this
-- script), and every group reads the tables. An object made by another administrator, or
-- by the server's superuser before the groups had their rights, passes to varnelt when the
-- user running the script may give it away. A server without the groups keeps the owners.
DO $$
DECLARE
    proprietar oid := (SELECT oid FROM pg_roles WHERE rolname = 'varnelt');
    obiect record;
BEGIN
    IF proprietar IS NOT NULL AND pg_has_role(current_user, proprietar, 'MEMBER') THEN
        FOR obiect IN
            SELECT format('ALTER TABLE %s OWNER TO varnelt', c.oid::regclass) AS comanda
            FROM pg_class c
            WHERE c.oid IN ('public.zile_sarbatori'::regclass, 'public.tari'::regclass,
                            'public.dec112atribute'::regclass)
              AND c.relowner <> proprietar AND pg_has_role(current_user, c.relowner, 'MEMBER')
            UNION ALL
            SELECT format('ALTER FUNCTION %s OWNER TO varnelt', p.oid::regprocedure)
            FROM pg_proc p
            WHERE p.oid IN ('public.null2numeric(numeric)'::regprocedure, 'public.null2text(text)'::regprocedure,
                            'public.myjson_getval(text,text)'::regprocedure)
              AND p.proowner <> proprietar AND pg_has_role(current_user, p.proowner, 'MEMBER')
        LOOP
            EXECUTE obiect.comanda;
        END LOOP;
    END IF;
    IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'varneltvizualizare') THEN
        GRANT SELECT ON public.zile_sarbatori, public.tari, public.dec112atribute TO varneltvizualizare;
    END IF;
END
$$;
