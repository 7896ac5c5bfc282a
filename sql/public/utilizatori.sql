-- The administration of the program's users, held by the server. The set-up tool creates
-- these functions as the server's administrator who runs it; they run with that role's rights
-- (SECURITY DEFINER, a fixed search_path), so the program's administrators need no CREATEROLE,
-- by which a role of PostgreSQL 15 and older could grant itself any role of the server. Only
-- the group varnelt may call them, and each checks the connected user (session_user): a
-- member of varnelt whose row of utilizatori gives administrare (or who has no row). They
-- create, rename, re-password and drop only login roles that are members of the program's
-- groups and of nothing else, with no attribute beyond LOGIN and INHERIT, never postgres,
-- gestiune or the connected role, and they grant only the program's groups. A password comes
-- as the SCRAM digest the program computes, never as clear text. The role, its groups, its
-- row of utilizatori and its names in the companies' black_list change in one transaction.

-- The refusal, with the program's message.
CREATE OR REPLACE FUNCTION public.utilizator_refuza(p_mesaj text)
RETURNS void LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS
$$
BEGIN
    RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = p_mesaj;
END
$$;

-- Whether the connected user is a program administrator on the server.
CREATE OR REPLACE FUNCTION public.utilizator_este_administrator()
RETURNS boolean LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS
$$
    SELECT coalesce((SELECT pg_has_role(session_user, r.oid, 'MEMBER') FROM pg_roles r WHERE r.rolname = 'varnelt'), false)
           AND coalesce((SELECT coalesce(u.administrare, false) FROM public.utilizatori u
                         WHERE u.nume = session_user ORDER BY u.id LIMIT 1), true)
$$;

-- The groups of a set of rights: administrare all five; a clerk the four of reading and
-- writing; a visitor, or a user without rights, the reading group alone.
CREATE OR REPLACE FUNCTION public.utilizator_grupuri_drepturi(p_administrare boolean, p_salarizare boolean,
                                                               p_personal boolean, p_guest boolean)
RETURNS text[] LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS
$$
    SELECT CASE WHEN p_administrare THEN ARRAY['varnelt', 'varneltvizualizare', 'varneltinserare',
                                                'varneltmodificare', 'varneltstergere']
                WHEN p_salarizare OR p_personal THEN ARRAY['varneltvizualizare', 'varneltinserare',
                                                           'varneltmodificare', 'varneltstergere']
                ELSE ARRAY['varneltvizualizare'] END
$$;

-- The caller must be a program administrator.
CREATE OR REPLACE FUNCTION public.utilizator_cere_administrator()
RETURNS void LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS
$$
BEGIN
    IF NOT public.utilizator_este_administrator() THEN
        PERFORM public.utilizator_refuza('Nu aveti drepturi pentru a accesa aceasta prelucrare !');
    END IF;
END
$$;

-- A role the functions may change: a login role of the program's groups alone.
CREATE OR REPLACE FUNCTION public.utilizator_cere_al_programului(p_nume text)
RETURNS void LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS
$$
DECLARE
    r pg_roles%ROWTYPE;
    grupuri constant text[] := public.utilizator_grupuri_drepturi(true, false, false, false);
BEGIN
    IF p_nume IN ('postgres', 'gestiune') THEN
        PERFORM public.utilizator_refuza('Utilizatorii postgres si gestiune nu pot fi stersi sau redenumiti!');
    END IF;
    IF p_nume = session_user THEN
        PERFORM public.utilizator_refuza('Nu puteti modifica userul curent!');
    END IF;
    SELECT * INTO r FROM pg_roles WHERE rolname = p_nume;
    IF NOT FOUND THEN
        PERFORM public.utilizator_refuza('Utilizator inexistent!');
    END IF;
    IF NOT r.rolcanlogin OR r.rolsuper OR r.rolcreaterole OR r.rolcreatedb OR r.rolreplication OR r.rolbypassrls
       OR NOT EXISTS (SELECT 1 FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid
                      WHERE m.member = r.oid AND g.rolname = ANY (grupuri))
       OR EXISTS (SELECT 1 FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid
                  WHERE m.member = r.oid AND g.rolname <> ALL (grupuri))
       OR EXISTS (SELECT 1 FROM pg_auth_members m WHERE m.roleid = r.oid) THEN
        PERFORM public.utilizator_refuza('Utilizatorul ' || p_nume || ' nu este un utilizator al programului!');
    END IF;
END
$$;

-- The memberships of the program's groups made to be those of the rights.
CREATE OR REPLACE FUNCTION public.utilizator_pune_grupuri(p_nume text, p_administrare boolean, p_salarizare boolean,
                                                           p_personal boolean, p_guest boolean)
RETURNS void LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS
$$
DECLARE
    dorite constant text[] := public.utilizator_grupuri_drepturi(p_administrare, p_salarizare, p_personal, p_guest);
    g record;
BEGIN
    FOR g IN SELECT r.rolname, r.rolname = ANY (dorite) AS dorit,
                    EXISTS (SELECT 1 FROM pg_auth_members m WHERE m.roleid = r.oid
                            AND m.member = (SELECT oid FROM pg_roles WHERE rolname = p_nume)) AS membru
             FROM pg_roles r
             WHERE r.rolname = ANY (public.utilizator_grupuri_drepturi(true, false, false, false))
    LOOP
        IF g.dorit AND NOT g.membru THEN
            EXECUTE format('GRANT %I TO %I', g.rolname, p_nume);
        ELSIF NOT g.dorit AND g.membru THEN
            EXECUTE format('REVOKE %I FROM %I', g.rolname, p_nume);
        END IF;
    END LOOP;
END
$$;

-- A name the program may give a new role.
CREATE OR REPLACE FUNCTION public.utilizator_cere_nume_nou(p_nume text)
RETURNS void LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS
$$
BEGIN
    IF coalesce(p_nume, '') = '' THEN
        PERFORM public.utilizator_refuza('Introduceti un nume de utilizator!');
    END IF;
    IF length(p_nume) > 50 THEN
        PERFORM public.utilizator_refuza('Numele utilizatorului are cel mult 50 de caractere!');
    END IF;
    IF p_nume IN ('postgres', 'gestiune') OR p_nume LIKE 'pg\_%' OR EXISTS (SELECT 1 FROM pg_roles WHERE rolname = p_nume) THEN
        PERFORM public.utilizator_refuza('Utilizator deja existent!');
    END IF;
END
$$;

CREATE OR REPLACE FUNCTION public.utilizator_cere_parola(p_parola text)
RETURNS void LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog, pg_temp AS
$$
BEGIN
    IF coalesce(p_parola, '') NOT LIKE 'SCRAM-SHA-256$%' THEN
        PERFORM public.utilizator_refuza('Introduceti o parola pentru utilizator!');
    END IF;
END
$$;

-- A new login role with its password (a SCRAM digest), its groups and its row of utilizatori.
-- An administrator holds neither clerk right.
CREATE OR REPLACE FUNCTION public.utilizator_creeaza(p_nume text, p_parola text, p_administrare boolean,
                                                     p_salarizare boolean, p_personal boolean, p_guest boolean)
RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS
$$
DECLARE
    a constant boolean := coalesce(p_administrare, false);
BEGIN
    PERFORM public.utilizator_cere_administrator();
    PERFORM public.utilizator_cere_nume_nou(p_nume);
    PERFORM public.utilizator_cere_parola(p_parola);
    EXECUTE format('CREATE ROLE %I LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS INHERIT PASSWORD %L',
                   p_nume, p_parola);
    PERFORM public.utilizator_pune_grupuri(p_nume, a, coalesce(p_salarizare, false), coalesce(p_personal, false),
                                           coalesce(p_guest, false));
    INSERT INTO public.utilizatori (nume, administrare, salarizare, personal, guest)
    VALUES (p_nume, a, NOT a AND coalesce(p_salarizare, false), NOT a AND coalesce(p_personal, false),
            coalesce(p_guest, false));
END
$$;

-- The rights of a user: its row of utilizatori (made when it has none) and its groups.
CREATE OR REPLACE FUNCTION public.utilizator_drepturi(p_nume text, p_administrare boolean, p_salarizare boolean,
                                                      p_personal boolean, p_guest boolean)
RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS
$$
DECLARE
    a constant boolean := coalesce(p_administrare, false);
    s constant boolean := NOT a AND coalesce(p_salarizare, false);
    p constant boolean := NOT a AND coalesce(p_personal, false);
    g constant boolean := coalesce(p_guest, false);
BEGIN
    PERFORM public.utilizator_cere_administrator();
    PERFORM public.utilizator_cere_al_programului(p_nume);
    UPDATE public.utilizatori SET administrare = a, salarizare = s, personal = p, guest = g WHERE nume = p_nume;
    IF NOT FOUND THEN
        INSERT INTO public.utilizatori (nume, administrare, salarizare, personal, guest) VALUES (p_nume, a, s, p, g);
    END IF;
    PERFORM public.utilizator_pune_grupuri(p_nume, a, s, p, g);
END
$$;

-- A user's new name, with its row of utilizatori and its names in black_list.
CREATE OR REPLACE FUNCTION public.utilizator_redenumeste(p_vechi text, p_nou text)
RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS
$$
BEGIN
    PERFORM public.utilizator_cere_administrator();
    PERFORM public.utilizator_cere_al_programului(p_vechi);
    PERFORM public.utilizator_cere_nume_nou(p_nou);
    EXECUTE format('ALTER ROLE %I RENAME TO %I', p_vechi, p_nou);
    UPDATE public.utilizatori SET nume = p_nou WHERE nume = p_vechi;
    IF EXISTS (SELECT 1 FROM pg_attribute WHERE attrelid = 'public.scheme_salarii'::regclass
               AND attname = 'black_list' AND NOT attisdropped) THEN
        EXECUTE 'UPDATE public.scheme_salarii SET black_list = '
                'array_append(array_remove(array_remove(black_list, $1::name), $2::name), $2::name) '
                'WHERE $1::name = ANY (black_list)' USING p_vechi, p_nou;
    END IF;
END
$$;

-- A user's new password (a SCRAM digest).
CREATE OR REPLACE FUNCTION public.utilizator_parola(p_nume text, p_parola text)
RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS
$$
BEGIN
    PERFORM public.utilizator_cere_administrator();
    PERFORM public.utilizator_cere_al_programului(p_nume);
    PERFORM public.utilizator_cere_parola(p_parola);
    EXECUTE format('ALTER ROLE %I PASSWORD %L', p_nume, p_parola);
END
$$;

-- A user dropped, with its row of utilizatori and its names in black_list.
CREATE OR REPLACE FUNCTION public.utilizator_sterge(p_nume text)
RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS
$$
BEGIN
    PERFORM public.utilizator_cere_administrator();
    IF p_nume = session_user THEN
        PERFORM public.utilizator_refuza('Nu puteti sterge userul curent!');
    END IF;
    PERFORM public.utilizator_cere_al_programului(p_nume);
    EXECUTE format('DROP ROLE %I', p_nume);
    DELETE FROM public.utilizatori WHERE nume = p_nume;
    IF EXISTS (SELECT 1 FROM pg_attribute WHERE attrelid = 'public.scheme_salarii'::regclass
               AND attname = 'black_list' AND NOT attisdropped) THEN
        EXECUTE 'UPDATE public.scheme_salarii SET black_list = array_remove(black_list, $1::name) '
                'WHERE $1::name = ANY (black_list)' USING p_nume;
    END IF;
END
$$;

-- Only the administrators' group calls the changing functions; everyone may ask whether they
-- are an administrator.
REVOKE ALL ON FUNCTION public.utilizator_creeaza(text, text, boolean, boolean, boolean, boolean),
    public.utilizator_drepturi(text, boolean, boolean, boolean, boolean),
    public.utilizator_redenumeste(text, text), public.utilizator_parola(text, text),
    public.utilizator_sterge(text), public.utilizator_pune_grupuri(text, boolean, boolean, boolean, boolean)
    FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.utilizator_creeaza(text, text, boolean, boolean, boolean, boolean),
    public.utilizator_drepturi(text, boolean, boolean, boolean, boolean),
    public.utilizator_redenumeste(text, text), public.utilizator_parola(text, text),
    public.utilizator_sterge(text)
    TO varnelt;
