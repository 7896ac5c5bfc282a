-- The closed-month guard: once a company has moved on to a working month (its row of
-- public.scheme_salarii, `nume` = the schema), the pay data of every earlier month is frozen
-- on the server, whichever workstation or plain SQL writes it. The triggers of the month
-- tables (sql/versions/1.2-luna-inchisa.sql) run once per statement over the rows the
-- statement wrote (REFERENCING NEW TABLE nou / OLD TABLE vechi) and call these functions.
--
-- A row counts as in a closed month when its (anul, luna) comes before the company's; rows
-- without a month and schemas without a company row are not checked. The few legitimate
-- writers of past months (restoring a backup, a data takeover, building history) set
--     SET LOCAL riradur.istoric = 'on'
-- for their transaction, which counts for program administrators only; the tax-card writers
-- set riradur.fisa_fiscala, which lets through only their columns of the working year's pay
-- lines (luna_inchisa_verifica). The refusal carries its own SQLSTATE, RRL01, which the program
-- recognises to offer the re-reading of the working month.

-- The company's working month, or nothing when the guard does not apply to this statement.
-- The company row is held (FOR SHARE) to the end of the writing transaction: a month close,
-- which holds it FOR UPDATE from its start, makes every write of the month tables wait for it
-- and then read the month it committed, so a write of the closing month is refused once the
-- close has moved on; a close waits for the writes begun before it. The writers of history
-- pass only as program administrators. It runs with its owner's rights (varnelt), since
-- holding the row needs a right to change it.
CREATE OR REPLACE FUNCTION :schema.luna_inchisa_firma(p_schema text, OUT luna integer, OUT anul integer)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS
$$
BEGIN
    IF coalesce(current_setting('riradur.istoric', true), '') = 'on'
       AND (SELECT d.administrare FROM :schema.drepturi_sesiune() d) THEN
        RETURN;
    END IF;
    SELECT s.luna, s.anul INTO luna, anul FROM public.scheme_salarii s
    WHERE s.nume = p_schema ORDER BY s.id LIMIT 1 FOR SHARE;
END
$$;

-- The refusal of a write into (luna, anul) while the company works in (fl, fa).
CREATE OR REPLACE FUNCTION :schema.luna_inchisa_refuza(luna integer, anul integer, fl integer, fa integer)
RETURNS void LANGUAGE plpgsql AS
$$
BEGIN
    RAISE EXCEPTION USING ERRCODE = 'RRL01',
        MESSAGE = format('Luna %s/%s este inchisa: firma lucreaza in luna %s/%s.', luna, anul, fl, fa);
END
$$;

-- Whether a pay line written by a tax-card writer touches more than the tax-card columns (tb,
-- venitnet, deducere, altededuceri, venitdebaza, impozit, salnet). An update (vechi given)
-- changes another column, a null made 0 counting as no change; an insert (vechi null) gives
-- a column other than those and its keys (id, idpers, luna, anul) a value besides an empty one
-- (null, 0, false, '', an empty array or object, the text '{}'): the defaults of a new line.
CREATE OR REPLACE FUNCTION :schema.luna_inchisa_alte_coloane(vechi jsonb, nou jsonb)
RETURNS boolean LANGUAGE sql IMMUTABLE AS
$$
    SELECT EXISTS (
        SELECT 1 FROM jsonb_each(nou - ARRAY['tb', 'venitnet', 'deducere', 'altededuceri', 'venitdebaza', 'impozit',
                                             'salnet']) AS e(k, v)
        WHERE CASE WHEN vechi IS NULL
                   THEN e.k NOT IN ('id', 'idpers', 'luna', 'anul')
                        AND e.v NOT IN ('null'::jsonb, '0'::jsonb, 'false'::jsonb, '""'::jsonb, '[]'::jsonb, '{}'::jsonb, '"{}"'::jsonb)
                   ELSE e.v IS DISTINCT FROM (vechi -> e.k)
                        AND NOT ((vechi -> e.k) = 'null'::jsonb AND e.v = '0'::jsonb)
              END)
$$;

-- The trigger function of the tables that carry their month in luna/anul.
CREATE OR REPLACE FUNCTION :schema.luna_inchisa_verifica()
RETURNS trigger LANGUAGE plpgsql AS
$$
DECLARE
    firma record;
    rand record;
BEGIN
    SELECT * INTO firma FROM :schema.luna_inchisa_firma(TG_TABLE_SCHEMA::text);
    IF firma.luna IS NULL OR firma.anul IS NULL THEN
        RETURN NULL;
    END IF;
    -- The tax-card writers (the yearly fiscal sheets and the corrections of the year's pay
    -- lines) set riradur.fisa_fiscala for their transaction: in the pay lines of the company's
    -- working year they may change the tax-card columns of its closed months, and insert lines
    -- that hold nothing but their keys and those columns. Any other change stays refused.
    IF TG_TABLE_NAME = 'salarizare' AND TG_OP IN ('INSERT', 'UPDATE')
       AND coalesce(current_setting('riradur.fisa_fiscala', true), '') = 'on' THEN
        IF TG_OP = 'UPDATE' THEN
            SELECT coalesce(v.luna, n.luna) AS luna, coalesce(v.anul, n.anul) AS anul INTO rand
            FROM nou n LEFT JOIN vechi v ON v.id = n.id
            WHERE (n.anul < firma.anul OR (n.anul = firma.anul AND n.luna < firma.luna)
                   OR v.anul < firma.anul OR (v.anul = firma.anul AND v.luna < firma.luna))
              AND (v.id IS NULL OR n.anul <> firma.anul OR v.anul <> firma.anul
                   OR :schema.luna_inchisa_alte_coloane(to_jsonb(v), to_jsonb(n)))
            ORDER BY 2, 1 LIMIT 1;
        ELSE
            SELECT n.luna, n.anul INTO rand FROM nou n
            WHERE (n.anul < firma.anul OR (n.anul = firma.anul AND n.luna < firma.luna))
              AND (n.anul <> firma.anul OR :schema.luna_inchisa_alte_coloane(NULL, to_jsonb(n)))
            ORDER BY n.anul, n.luna LIMIT 1;
        END IF;
        IF FOUND THEN
            PERFORM :schema.luna_inchisa_refuza(rand.luna, rand.anul, firma.luna, firma.anul);
        END IF;
        RETURN NULL;
    END IF;
    IF TG_OP IN ('INSERT', 'UPDATE') THEN
        SELECT n.luna, n.anul INTO rand FROM nou n
        WHERE n.anul < firma.anul OR (n.anul = firma.anul AND n.luna < firma.luna)
        ORDER BY n.anul, n.luna LIMIT 1;
        IF FOUND THEN
            PERFORM :schema.luna_inchisa_refuza(rand.luna, rand.anul, firma.luna, firma.anul);
        END IF;
    END IF;
    IF TG_OP IN ('UPDATE', 'DELETE') THEN
        SELECT v.luna, v.anul INTO rand FROM vechi v
        WHERE v.anul < firma.anul OR (v.anul = firma.anul AND v.luna < firma.luna)
        ORDER BY v.anul, v.luna LIMIT 1;
        IF FOUND THEN
            PERFORM :schema.luna_inchisa_refuza(rand.luna, rand.anul, firma.luna, firma.anul);
        END IF;
    END IF;
    RETURN NULL;
END
$$;

-- The trigger function of the meal tickets, whose month is that of their pay line.
CREATE OR REPLACE FUNCTION :schema.luna_inchisa_verifica_tichete()
RETURNS trigger LANGUAGE plpgsql AS
$$
DECLARE
    firma record;
    rand record;
BEGIN
    SELECT * INTO firma FROM :schema.luna_inchisa_firma(TG_TABLE_SCHEMA::text);
    IF firma.luna IS NULL OR firma.anul IS NULL THEN
        RETURN NULL;
    END IF;
    IF TG_OP IN ('INSERT', 'UPDATE') THEN
        SELECT s.luna, s.anul INTO rand FROM nou n JOIN :schema.salarizare s ON s.id = n.idsalarizare
        WHERE s.anul < firma.anul OR (s.anul = firma.anul AND s.luna < firma.luna)
        ORDER BY s.anul, s.luna LIMIT 1;
        IF FOUND THEN
            PERFORM :schema.luna_inchisa_refuza(rand.luna, rand.anul, firma.luna, firma.anul);
        END IF;
    END IF;
    IF TG_OP IN ('UPDATE', 'DELETE') THEN
        SELECT s.luna, s.anul INTO rand FROM vechi v JOIN :schema.salarizare s ON s.id = v.idsalarizare
        WHERE s.anul < firma.anul OR (s.anul = firma.anul AND s.luna < firma.luna)
        ORDER BY s.anul, s.luna LIMIT 1;
        IF FOUND THEN
            PERFORM :schema.luna_inchisa_refuza(rand.luna, rand.anul, firma.luna, firma.anul);
        END IF;
    END IF;
    RETURN NULL;
END
$$;

-- Before a statement of a month table touches a row, the company row is held: a write waits
-- for a month close that is running before it locks any row of its own, so the close never
-- waits for it in turn, and the check after the statement reads the month the close left.
-- This is the one lock order of the month tables' writers and the close: the company row
-- first, then the rows. A writer that locks rows itself before its statements run (a save's
-- SELECT ... FOR NO KEY UPDATE of the row it is about to change, of the pay line and of its
-- person) calls luna_inchisa_firma first in the same transaction; a statement that locks a
-- row of a table the close writes and then waits here would otherwise close a cycle with the
-- close (it holds the company row and then writes those rows) and end in a deadlock.
CREATE OR REPLACE FUNCTION :schema.luna_inchisa_asteapta()
RETURNS trigger LANGUAGE plpgsql AS
$$
BEGIN
    PERFORM :schema.luna_inchisa_firma(TG_TABLE_SCHEMA::text);
    RETURN NULL;
END
$$;

DO $$
DECLARE
    tabel text;
BEGIN
    FOREACH tabel IN ARRAY ARRAY['salarizare', 'persoanesporuri', 'persoaneretineri', 'concediimedicale',
                                 'conturilabanci', 'prezenta', 'alte_sume', 'stimulente', 'cumulsialtele',
                                 'acord', 'tichete'] LOOP
        CONTINUE WHEN to_regclass(format('%I.%I', ':schema', tabel)) IS NULL;
        EXECUTE format('CREATE OR REPLACE TRIGGER luna_inchisa_asteapta BEFORE INSERT OR UPDATE OR DELETE ON %I.%I '
                       'FOR EACH STATEMENT EXECUTE FUNCTION %I.luna_inchisa_asteapta()', ':schema', tabel, ':schema');
    END LOOP;
END
$$;
