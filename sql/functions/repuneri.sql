-- The program's own lists of three reference tables, and the resets that put a table back to
-- its list (the repair form's "Repunere explicatii prezenta!", "Repunere corespondente" and
-- "Zile lucratoare"). Each reset is one statement from the program, so it is whole or nothing.

-- The attendance causes: (order, name, code).
CREATE OR REPLACE FUNCTION :schema.lista_causale(OUT nr integer, OUT denumire text, OUT prescurtare text)
RETURNS SETOF record LANGUAGE sql IMMUTABLE AS
$$
    VALUES
        (1, 'Timp lucrat', 'LUC'),
        (2, 'Odihna', 'CO'),
        (3, 'Ore noapte', 'NP'),
        (4, 'Invoire retribuita', 'IR'),
        (5, 'Invoire neretribuita', 'IN'),
        (6, 'Suplimentare', 'SP'),
        (7, 'Suplimentare neplatite', 'NPL'),
        (8, 'Ore Sambata/Duminica', 'OSD'),
        (9, 'Stop productie', 'STP'),
        (10, 'Ore sarbatoare', 'SRB'),
        (11, 'Ore nelucrate', 'NL'),
        (12, 'Medicale', 'BO'),
        (13, 'Lehuzie', 'MT'),
        (14, 'Crestere copil', 'CC'),
        (15, 'Accident de munca', 'AM'),
        (16, 'Libera decizie interna', 'LI'),
        (17, 'Libera', 'L'),
        (18, 'Weekend', 'S'),
        (19, 'Weekend', 'D'),
        (20, 'Libera platita', 'ZL'),
        (21, 'Sarb.legala', 'SL'),
        (22, 'Somaj tehnic', 'ST'),
        (23, 'CFS', 'CFS'),
        (24, 'Nemotivate', 'N'),
        (25, 'Recuperari', 'REC'),
        (26, 'Fara contract', 'FC'),
        (27, 'Libera L19/2020', 'L19'),
        (28, 'Detasare', 'DET')
$$;

-- The payslip labels of slot 1: (order, column, label); the slots 2 to 4 take the column with
-- the slot's digit appended and the same labels, but for the two of slot 2 below.
CREATE OR REPLACE FUNCTION :schema.lista_corespondente(OUT nr integer, OUT denumire text, OUT descriere text)
RETURNS SETOF record LANGUAGE sql IMMUTABLE AS
$$
    VALUES
        (1, 'tarifar', 'Salariu baza'),
        (2, 'orelucrate', 'Timp lucrat(ore)'),
        (3, 'seflucrat', 'Salariu efectiv'),
        (4, 'oresup1', 'Ore suplim. 100%'),
        (5, 'oresup2', 'Ore suplim.  50%'),
        (6, 'orenoapte', 'Ore noapte'),
        (7, 'zileco', 'Ore odihna'),
        (8, 'zilecmu', 'Ore medical'),
        (9, 'zilecmriscu', 'Ore accident numca'),
        (10, 'zilecc', 'Ore crestere copil'),
        (11, 'zilecfs', 'Ore CFS'),
        (12, 'sumaoresuplim', 'Spor ore suplim'),
        (13, 'sumanoapte', 'Spor ore noapte'),
        (14, 'primabruta', 'Prima'),
        (15, 'salariul13', 'Salariul 13'),
        (16, 'sumaco', 'Suma CO'),
        (17, 'drepturibrute', 'Alte drepturi brute'),
        (18, 'sumaacord', 'Majorari'),
        (19, 'diferente', 'Diferente'),
        (20, 'penalizari_suma', 'Penalizari'),
        (21, 'ajutordeces', 'Ajutor deces'),
        (22, 'sumacercetare', 'Suma cercetare'),
        (23, 'stimulente', 'Brut salarii'),
        (24, 'sumaplora', 'Plata cu ora'),
        (25, 'sumacumul', 'Cumul'),
        (26, 'sumamasterat', 'I.D.'),
        (27, 'brutfaramedicale', 'Total VBL'),
        (28, 'suma_cmu', 'Suma medical'),
        (29, 'suma_cmru', 'Suma accident munca'),
        (30, 'salbrut', 'Total VBL+CB'),
        (31, 'somaj', 'Ajutor somaj'),
        (32, 'cas', 'C.I.A.S'),
        (33, 'cass', 'C.A.S.S.'),
        (34, 'pensieocupationala', 'Pensie facultativa'),
        (35, 'venitnet', 'Venit net'),
        (36, 'deducere', 'Deducere'),
        (37, 'sindicat', 'Sindicat'),
        (38, 'venitdebaza', 'Venit baza calcul'),
        (39, 'impozit', 'Impozit'),
        (40, 'salnet', 'Salariu net'),
        (41, 'primaneta', 'Prima acordata'),
        (42, 'salariul13net', 'Salariul 13 acordat'),
        (43, 'avans', 'Avans'),
        (44, 'avansco', 'Avans CO'),
        (45, 'cardlichidare', 'CARD'),
        (46, 'drnete', 'Drepturi nete'),
        (47, 'restplata', 'Rest plata')
$$;

-- The working days of 2013 to 2022, as the program lists them (not derived from a calendar).
CREATE OR REPLACE FUNCTION :schema.lista_zile_lucratoare(OUT anul integer, OUT luna integer, OUT zilelucratoare integer)
RETURNS SETOF record LANGUAGE sql IMMUTABLE AS
$$
    SELECT g.anul, z.luna::integer, z.zile
    FROM (VALUES
        (2013, ARRAY[21, 20, 21, 22, 21, 20, 23, 22, 21, 23, 21, 20]),
        (2014, ARRAY[21, 20, 21, 21, 21, 21, 23, 21, 22, 23, 20, 20]),
        (2015, ARRAY[20, 20, 22, 21, 20, 22, 23, 21, 22, 22, 21, 21]),
        (2016, ARRAY[20, 21, 23, 21, 21, 22, 21, 23, 22, 21, 22, 20]),
        (2017, ARRAY[21, 20, 23, 19, 22, 22, 21, 23, 21, 22, 22, 18]),
        (2018, ARRAY[21, 20, 22, 20, 22, 21, 22, 23, 20, 23, 22, 19]),
        (2019, ARRAY[20, 20, 21, 20, 22, 19, 23, 21, 21, 23, 21, 20]),
        (2020, ARRAY[20, 20, 22, 20, 20, 20, 23, 21, 22, 22, 20, 21]),
        (2021, ARRAY[20, 20, 23, 21, 20, 20, 22, 22, 22, 21, 21, 22]),
        (2022, ARRAY[20, 20, 23, 19, 22, 20, 21, 22, 22, 21, 21, 20])
) AS g (anul, zile)
    CROSS JOIN LATERAL unnest(g.zile) WITH ORDINALITY AS z (zile, luna)
    ORDER BY g.anul, z.luna
$$;

-- The attendance causes put back to the list, in its order. A cause that the company's
-- attendance sheets use and the list lacks stays, so that no day cell loses its cause; the
-- result names those kept ("COD (Denumire)"), in code order.
CREATE OR REPLACE FUNCTION :schema.repunere_causale()
RETURNS text[] LANGUAGE plpgsql AS
$$
DECLARE
    pastrate text[];
    rand record;
BEGIN
    CREATE TEMP TABLE IF NOT EXISTS repunere_coduri_folosite (cod text) ON COMMIT DROP;
    TRUNCATE repunere_coduri_folosite;
    INSERT INTO repunere_coduri_folosite
    SELECT DISTINCT trim(e.value)
    FROM :schema.prezenta p CROSS JOIN LATERAL jsonb_each_text(to_jsonb(p)) e
    WHERE e.key LIKE 'causal\_%' AND trim(coalesce(e.value, '')) <> '';
    SELECT coalesce(array_agg(coalesce(c.prescurtare, '') || ' (' || coalesce(c.denumire, '') || ')'
                              ORDER BY c.prescurtare, c.id), '{}')
    INTO pastrate
    FROM :schema.causale c
    WHERE trim(coalesce(c.prescurtare, '')) IN (SELECT cod FROM repunere_coduri_folosite)
      AND trim(coalesce(c.prescurtare, '')) NOT IN (SELECT l.prescurtare FROM :schema.lista_causale() l);
    DELETE FROM :schema.causale c
    WHERE NOT (trim(coalesce(c.prescurtare, '')) IN (SELECT cod FROM repunere_coduri_folosite)
               AND trim(coalesce(c.prescurtare, '')) NOT IN (SELECT l.prescurtare FROM :schema.lista_causale() l));
    FOR rand IN SELECT * FROM :schema.lista_causale() ORDER BY nr LOOP
        INSERT INTO :schema.causale (denumire, prescurtare) VALUES (rand.denumire, rand.prescurtare);
    END LOOP;
    DROP TABLE repunere_coduri_folosite;
    RETURN pastrate;
END
$$;

-- The payslip labels put back: slot by slot (1 to 4), each in the list's order, so that the
-- layouts, which read a slot ordered by id, print them in that order. The number of rows.
CREATE OR REPLACE FUNCTION :schema.repunere_corespondente()
RETURNS integer LANGUAGE plpgsql AS
$$
DECLARE
    rand record;
    n integer := 0;
BEGIN
    DELETE FROM :schema.corespondente;
    FOR rand IN
        SELECT f.slot, l.nr,
               l.denumire || CASE WHEN f.slot = 1 THEN '' ELSE f.slot::text END AS denumire,
               CASE WHEN f.slot = 2 AND l.denumire = 'zilecmriscu' THEN 'ORe accident'
                    WHEN f.slot = 2 AND l.denumire = 'zilecfs' THEN 'ORe CFS'
                    ELSE l.descriere END AS descriere
        FROM generate_series(1, 4) AS f (slot) CROSS JOIN :schema.lista_corespondente() l
        ORDER BY f.slot, l.nr
    LOOP
        INSERT INTO :schema.corespondente (denumire, descriere, fluturas)
        VALUES (rand.denumire, rand.descriere, rand.slot::text);
        n := n + 1;
    END LOOP;
    RETURN n;
END
$$;

-- The working days of 2013 to 2022 in the shared table put back to the list, for a program
-- administrator only. The table keeps its primary key; the years are replaced under a lock
-- that keeps every reader out until the transaction ends, so nobody sees them half done; the
-- new rows take their ids from the table's sequence. It runs with its owner's rights (the
-- shared table is the administrators'). The number of rows written.
CREATE OR REPLACE FUNCTION :schema.repunere_zile_lucratoare()
RETURNS integer LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS
$$
DECLARE
    rand record;
    n integer := 0;
BEGIN
    PERFORM :schema.drepturi_cere('administrare');
    LOCK TABLE public.zilelucratoare IN ACCESS EXCLUSIVE MODE;
    DELETE FROM public.zilelucratoare WHERE anul BETWEEN 2013 AND 2022;
    FOR rand IN SELECT * FROM :schema.lista_zile_lucratoare() LOOP
        INSERT INTO public.zilelucratoare (luna, anul, zilelucratoare) VALUES (rand.luna, rand.anul, rand.zilelucratoare);
        n := n + 1;
    END LOOP;
    RETURN n;
END
$$;
