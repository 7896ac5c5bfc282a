-- The rights held by the server. The groups give the table rights (versions/1.1-drepturi.sql,
-- versions/1.3-drepturi.sql); what every user must write at an opening and what moves the
-- company's working month go through the functions below. They run with the rights of their
-- owner, the group varnelt (SECURITY DEFINER, a fixed search_path), and check the connected
-- user (session_user) themselves: its row of public.utilizatori read together with its group
-- memberships, so a row alone gives nothing the groups do not. A refusal carries SQLSTATE
-- 42501 and the program's own message.

-- Whether the connected user is a member of the group; false when the server has no such group.
CREATE OR REPLACE FUNCTION :schema.drepturi_membru(p_grup text)
RETURNS boolean LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS
$$
    SELECT coalesce((SELECT pg_has_role(session_user, r.oid, 'MEMBER') FROM pg_roles r WHERE r.rolname = p_grup), false)
$$;

-- The connected user's rights as the server holds them. A role without a row of utilizatori
-- has administrare alone (as at login); administrare also needs the group varnelt, the clerks'
-- rights the writing groups.
CREATE OR REPLACE FUNCTION :schema.drepturi_sesiune(OUT administrare boolean, OUT scrie boolean,
                                                    OUT salarizare boolean, OUT personal boolean,
                                                    OUT vizitator boolean, OUT utilizator boolean)
LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS
$$
DECLARE
    u record;
    gasit boolean := false;
    admin constant boolean := :schema.drepturi_membru('varnelt');
BEGIN
    scrie := :schema.drepturi_membru('varneltmodificare');
    utilizator := :schema.drepturi_membru('varneltvizualizare');
    IF to_regclass('public.utilizatori') IS NOT NULL THEN
        EXECUTE 'SELECT x.id, x.administrare, x.salarizare, x.personal, x.guest FROM public.utilizatori x '
                'WHERE x.nume = session_user ORDER BY x.id LIMIT 1' INTO u;
        gasit := u.id IS NOT NULL;
    END IF;
    IF NOT gasit THEN
        administrare := admin;
        salarizare := false;
        personal := false;
        vizitator := false;
    ELSE
        administrare := admin AND coalesce(u.administrare, false);
        salarizare := scrie AND coalesce(u.salarizare, false);
        personal := scrie AND coalesce(u.personal, false);
        vizitator := coalesce(u.guest, false);
    END IF;
END
$$;

-- Refuses the statement unless the connected user holds the right:
--   'utilizator'   any user of the program (the writes of an opening);
--   'inchidere'    the month close: not a payroll clerk, and a visitor only as an administrator;
--   'administrare' a program administrator.
CREATE OR REPLACE FUNCTION :schema.drepturi_cere(p_drept text)
RETURNS void LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS
$$
DECLARE
    d record;
    permis boolean;
BEGIN
    SELECT * INTO d FROM :schema.drepturi_sesiune();
    permis := CASE p_drept
                  WHEN 'utilizator' THEN d.utilizator OR d.administrare
                  WHEN 'inchidere' THEN NOT d.salarizare AND (d.administrare OR (d.scrie AND NOT d.vizitator))
                  WHEN 'administrare' THEN d.administrare
                  ELSE false END;
    IF NOT coalesce(permis, false) THEN
        RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'Nu aveti drepturi pentru a accesa aceasta prelucrare !';
    END IF;
END
$$;

-- The opening: the working month's parameters row, made with the defaults of its period (the
-- working days among them) when it is missing, and the client switches written into it. The
-- month is the company's own, never one the caller names. True when the row was made.
CREATE OR REPLACE FUNCTION :schema.parametri_luna_lucru(p_setari jsonb, p_corvela boolean, p_quennel boolean,
                                                        p_brask boolean)
RETURNS boolean LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS
$$
DECLARE
    firma record;
    facut boolean := false;
BEGIN
    PERFORM :schema.drepturi_cere('utilizator');
    SELECT s.luna, s.anul INTO firma FROM public.scheme_salarii s WHERE s.nume = ':schema' ORDER BY s.id LIMIT 1;
    IF firma.luna IS NULL OR firma.anul IS NULL THEN
        RAISE EXCEPTION 'Firma inexistenta!!!!';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM :schema.parametri p WHERE p.luna = firma.luna AND p.anul = firma.anul) THEN
        -- The installation's own default values only from a user who may write the parameters;
        -- a visitor's row takes the law's.
        PERFORM 1 FROM :schema.parametri_implicite(firma.luna, firma.anul,
                                                   CASE WHEN (SELECT d.scrie FROM :schema.drepturi_sesiune() d)
                                                        THEN coalesce(p_setari, '{}'::jsonb) ELSE '{}'::jsonb END);
        facut := true;
    END IF;
    UPDATE :schema.parametri p SET corvela = p_corvela, quennel = p_quennel, brask = p_brask
    WHERE p.luna = firma.luna AND p.anul = firma.anul
      AND (p.corvela, p.quennel, p.brask) IS DISTINCT FROM (p_corvela, p_quennel, p_brask);
    RETURN facut;
END
$$;

-- The opening's tick of the zero-pay statements ("Stat cu total brut zero"), which the
-- declarations need, in the month the user works in, unless the company has closed it. True
-- when it was not ticked.
CREATE OR REPLACE FUNCTION :schema.parametri_stat_in_zero(p_luna integer, p_anul integer)
RETURNS boolean LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS
$$
DECLARE
    schimbat integer;
BEGIN
    PERFORM :schema.drepturi_cere('utilizator');
    UPDATE :schema.parametri p SET statinzero = true
    WHERE p.luna = p_luna AND p.anul = p_anul AND NOT coalesce(p.statinzero, false)
      AND NOT EXISTS (SELECT 1 FROM public.scheme_salarii s WHERE s.nume = ':schema'
                      AND (p_anul < s.anul OR (p_anul = s.anul AND p_luna < s.luna)));
    GET DIAGNOSTICS schimbat = ROW_COUNT;
    RETURN schimbat > 0;
END
$$;

-- The accident-fund rate of the company's CAEN class taken over once into the month the user
-- works in (from June 2013; not a month the company has closed), and the company row marked
-- as having taken it. True when it was done now.
CREATE OR REPLACE FUNCTION :schema.parametri_tarif_caen(p_luna integer, p_anul integer)
RETURNS boolean LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS
$$
DECLARE
    firma record;
BEGIN
    PERFORM :schema.drepturi_cere('utilizator');
    SELECT s.id, s.luna, s.anul, coalesce(s.caennou, false) AS preluat INTO firma
    FROM public.scheme_salarii s WHERE s.nume = ':schema' ORDER BY s.id LIMIT 1 FOR UPDATE;
    IF NOT FOUND OR firma.preluat THEN
        RETURN false;
    END IF;
    IF (p_anul > 2013 OR (p_anul = 2013 AND p_luna >= 6))
       AND NOT (p_anul < firma.anul OR (p_anul = firma.anul AND p_luna < firma.luna)) THEN
        UPDATE :schema.parametri p
        SET procentfambp = (SELECT c.tarif FROM public.caen c WHERE c.caen = p.caen LIMIT 1)
        WHERE p.luna = p_luna AND p.anul = p_anul
          AND (SELECT c.tarif FROM public.caen c WHERE c.caen = p.caen LIMIT 1) IS NOT NULL;
    END IF;
    UPDATE public.scheme_salarii s SET caennou = true WHERE s.id = firma.id;
    RETURN true;
END
$$;

-- The parameter script of every opening: the law of their period over the months of current
-- law, and each month's deduction rows.
CREATE OR REPLACE FUNCTION :schema.parametri_deschidere(OUT luni_actualizate bigint, OUT randuri_impozitar integer)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS
$$
BEGIN
    PERFORM :schema.drepturi_cere('utilizator');
    SELECT count(*) FILTER (WHERE schimbat) INTO luni_actualizate
    FROM (SELECT :schema.parametri_lege(p.luna, p.anul) AS schimbat
          FROM :schema.parametri p WHERE p.anul >= 2018 ORDER BY p.anul, p.luna) AS luni;
    randuri_impozitar := :schema.impozitar_actualizeaza();
END
$$;

-- A row of the usage log.
CREATE OR REPLACE FUNCTION :schema.jurnal_scrie(p_acces text, p_tip text, p_myjson text)
RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS
$$
BEGIN
    PERFORM :schema.drepturi_cere('utilizator');
    INSERT INTO :schema.log (acces, tip, myjson) VALUES (p_acces, p_tip, p_myjson);
END
$$;

-- The head office of a company without work points, with the company's fiscal code, and every
-- section assigned to it. True when it was made.
CREATE OR REPLACE FUNCTION :schema.punct_lucru_sediu()
RETURNS boolean LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS
$$
DECLARE
    cod text;
BEGIN
    PERFORM :schema.drepturi_cere('utilizator');
    IF EXISTS (SELECT 1 FROM :schema.punctelucru) THEN
        RETURN false;
    END IF;
    SELECT btrim(s.cui) INTO cod FROM public.scheme_salarii s WHERE s.nume = ':schema' ORDER BY s.id LIMIT 1;
    IF coalesce(cod, '') IN ('', '0') THEN
        RETURN false;
    END IF;
    INSERT INTO :schema.punctelucru (id, denumire, codfiscal) VALUES (1, 'SEDIU CENTRAL', cod);
    UPDATE :schema.sectii SET id_punctlucru = 1;
    RETURN true;
END
$$;

-- The month close's hold on the company row: every write of the company's month tables waits
-- for it (luna_inchisa_firma) until the close ends. Returns the row's working month.
CREATE OR REPLACE FUNCTION :schema.inchidere_luna_blocheaza(OUT luna integer, OUT anul integer)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS
$$
BEGIN
    PERFORM :schema.drepturi_cere('inchidere');
    SELECT s.luna, s.anul INTO luna, anul FROM public.scheme_salarii s WHERE s.nume = ':schema'
    ORDER BY s.id LIMIT 1 FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Firma inexistenta!!!!';
    END IF;
END
$$;

-- The month close moves the company from (p_luna, p_anul), its working month, to the next one.
CREATE OR REPLACE FUNCTION :schema.inchidere_luna_muta(p_luna integer, p_anul integer,
                                                       OUT luna integer, OUT anul integer)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS
$$
DECLARE
    firma record;
BEGIN
    PERFORM :schema.drepturi_cere('inchidere');
    SELECT s.id, s.luna, s.anul INTO firma FROM public.scheme_salarii s WHERE s.nume = ':schema'
    ORDER BY s.id LIMIT 1 FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Firma inexistenta!!!!';
    END IF;
    IF firma.luna IS DISTINCT FROM p_luna OR firma.anul IS DISTINCT FROM p_anul THEN
        RAISE EXCEPTION USING ERRCODE = 'RRL02', MESSAGE = 'Luna a fost deja inchisa!';
    END IF;
    luna := CASE WHEN p_luna >= 12 THEN 1 ELSE p_luna + 1 END;
    anul := CASE WHEN p_luna >= 12 THEN p_anul + 1 ELSE p_anul END;
    UPDATE public.scheme_salarii s SET luna = inchidere_luna_muta.luna, anul = inchidere_luna_muta.anul
    WHERE s.id = firma.id;
END
$$;

-- After a month close has committed: the statistics of the month tables it filled, so that the
-- plans of the new month (the next close first of all) count its rows. Until autovacuum comes
-- by, the new month's rows are none to the planner; a close on the next month then reads them
-- with plans made for no rows (its step 2 took 19-73 s instead of 1 s). Only the columns the
-- month is found and joined by: a column list leaves autovacuum's count of changes standing, so
-- its whole analysis still comes. Run by the owner (a user may not analyze another's tables).
-- One table at a time: a table another maintenance holds is left to autovacuum, the others are
-- still done. The wait is longer than the server's deadlock_timeout (1 s unless set otherwise),
-- after which the server cancels an autovacuum that stands in the way (one against wraparound
-- it leaves, and then the table is given up); a wait of exactly that long gave up the table
-- just as the autovacuum was told to go, and every table with it. A sample of 6,000 rows a
-- table (statistics target 20) counts a month within a few per cent: the default sample of
-- 30,000 read nearly every page of the pay lines, and so grew with the company's history (eight
-- months of 10,000 persons: 250-280 ms, against 63-65 ms now). Autovacuum's own analysis, with
-- the server's target, follows as before.
CREATE OR REPLACE FUNCTION :schema.inchidere_luna_analizeaza()
RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp SET lock_timeout = '3s'
SET default_statistics_target = 20 AS
$$
DECLARE
    t text;
BEGIN
    PERFORM :schema.drepturi_cere('inchidere');
    FOREACH t IN ARRAY ARRAY[':schema.salarizare (idpers, luna, anul)',
                             ':schema.persoanesporuri (idpers, luna, anul, idspor)',
                             ':schema.persoaneretineri (idpers, luna, anul, idretinere)',
                             ':schema.conturilabanci (idpers, luna, anul, idbanca)',
                             ':schema.bazacalcul (idpers)',
                             ':schema.stat_social (idpers, luna, anul)',
                             ':schema.sdda (idpers, luna, anul)'] LOOP
        BEGIN
            EXECUTE 'ANALYZE ' || t;
        EXCEPTION WHEN lock_not_available THEN
            NULL;
        END;
    END LOOP;
END
$$;

-- The administrator's change of the working month (the company window), to any valid month;
-- a company that has no month yet takes its first month from any user's opening.
CREATE OR REPLACE FUNCTION :schema.luna_lucru_schimba(p_luna integer, p_anul integer)
RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS
$$
BEGIN
    IF EXISTS (SELECT 1 FROM :schema.parametri) THEN
        PERFORM :schema.drepturi_cere('administrare');
    ELSE
        PERFORM :schema.drepturi_cere('utilizator');
    END IF;
    IF p_luna IS NULL OR p_anul IS NULL OR p_luna NOT BETWEEN 1 AND 12 OR p_anul NOT BETWEEN 1 AND 9999 THEN
        RAISE EXCEPTION USING ERRCODE = '22008', MESSAGE = 'Pentru a continua,' || chr(10) ||
                                                          'trebuie sa introduceti o data corecta!';
    END IF;
    PERFORM 1 FROM public.scheme_salarii s WHERE s.nume = ':schema' FOR UPDATE;
    UPDATE public.scheme_salarii s SET luna = p_luna, anul = p_anul
    WHERE s.nume = ':schema' AND (s.luna, s.anul) IS DISTINCT FROM (p_luna, p_anul);
END
$$;

-- Nobody but the program's users calls the functions that run with the group's rights (a
-- server without the groups keeps the default).
DO $$
DECLARE
    f text;
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'varneltvizualizare') THEN
        RETURN;
    END IF;
    FOREACH f IN ARRAY ARRAY[':schema.parametri_luna_lucru(jsonb, boolean, boolean, boolean)',
                             ':schema.parametri_deschidere()', ':schema.parametri_stat_in_zero(integer, integer)', ':schema.parametri_tarif_caen(integer, integer)', ':schema.jurnal_scrie(text, text, text)',
                             ':schema.punct_lucru_sediu()', ':schema.inchidere_luna_blocheaza()',
                             ':schema.inchidere_luna_muta(integer, integer)', ':schema.inchidere_luna_analizeaza()',
                             ':schema.luna_lucru_schimba(integer, integer)', ':schema.luna_inchisa_firma(text)'] LOOP
        EXECUTE format('REVOKE ALL ON FUNCTION %s FROM PUBLIC', f);
        EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO varneltvizualizare', f);
    END LOOP;
END
$$;
