-- The lists of the pay of a month set against another period, and of the year's pay.

-- Whether p_schema is a later period of this company kept as a company of its own: a name of
-- the company-schema form, a company of public.scheme_salarii with this company's fiscal
-- code, whose working month is after this company's. Raises otherwise, so that no other
-- schema is ever read.
CREATE OR REPLACE FUNCTION :schema.perioada_ulterioara(p_schema text)
RETURNS text LANGUAGE plpgsql STABLE AS
$$
DECLARE
    gasit boolean;
BEGIN
    SELECT EXISTS (
        SELECT 1 FROM public.scheme_salarii o
        JOIN public.scheme_salarii a ON a.nume = ':schema'
        WHERE o.nume = p_schema AND o.nume <> a.nume
          AND coalesce(o.cui, '') = coalesce(a.cui, '')
          AND o.anul * 100 + o.luna > a.anul * 100 + a.luna)
    INTO gasit;
    IF p_schema IS NULL OR p_schema !~ '^salarii[0-9]{4,}$' OR NOT gasit THEN
        RAISE EXCEPTION 'Schema % nu este o perioada ulterioara a acestei firme', coalesce(p_schema, '')
            USING ERRCODE = 'invalid_schema_name';
    END IF;
    RETURN p_schema;
END
$$;

-- The pay statement of the differences of a section (0: every section) for a month: one row
-- per person of the open company's calcul_stat, matched by CNP with the rows of the same month
-- of the company p_schema (a later period of this company, perioada_ulterioara); every amount
-- is the compared company's less the open company's, a side without the person counting as
-- zeros. The identity, the norms, the salary and the switches are the open company's.
CREATE OR REPLACE FUNCTION :schema.calcul_stat_diferente(p_idsectie integer, p_luna integer, p_anul integer,
                                                         p_schema text)
RETURNS SETOF :schema.calcul_stat_rand LANGUAGE plpgsql STABLE AS
$$
DECLARE
    neschimbate constant text[] := ARRAY['idpers', 'idsectie', 'id_centru_cost', 'idcasaasigurari',
        'tip_contract', 'tipcadru', 'tip_asigurat', 'grupamunca', 'indcs', 'tasca',
        'orepezi', 'orenorma', 'orenormale', 'tarifarut', 'valoarecuponpensie',
        'penalizari_procent', 'zi_avans'];
    schema_comparata text := :schema.perioada_ulterioara(p_schema);
    coloane text;
BEGIN
    SELECT string_agg(
               CASE WHEN t.typcategory <> 'N' OR a.attname = ANY (neschimbate) THEN format('a.%I', a.attname)
                    ELSE format('CAST(coalesce(b.%1$I, 0) - coalesce(a.%1$I, 0) AS %2$s)',
                                a.attname, format_type(a.atttypid, a.atttypmod))
               END, ', ' ORDER BY a.attnum)
    INTO coloane
    FROM pg_attribute a
    JOIN pg_type t ON t.oid = a.atttypid
    WHERE a.attrelid = CAST(':schema.calcul_stat_rand' AS regclass) AND a.attnum > 0 AND NOT a.attisdropped;
    RETURN QUERY EXECUTE
        'WITH b AS MATERIALIZED (SELECT DISTINCT ON (x.cnp) x.* FROM ' || format('%I', schema_comparata) ||
        '.calcul_stat(0, $2, $3, 0, 0, 1) x ORDER BY x.cnp, x.idpers)'
        ' SELECT ' || coloane ||
        ' FROM (SELECT c.*, row_number() OVER () AS n FROM :schema.calcul_stat($1, $2, $3, 0, 0, 1) c) a'
        ' LEFT JOIN b ON b.cnp = a.cnp'
        ' ORDER BY a.n'
        USING p_idsectie, p_luna, p_anul;
END
$$;

-- The bonus lines of the difference statement of a section (0: every section): for each
-- person of the open company's calcul_stat, each bonus (by name) of the compared company's
-- lines for the person of the same CNP less the open company's, each side's lines as its own
-- pay row gives them (calcul_sporuri with the row's hours and salary); lines of no
-- difference are left out.
CREATE OR REPLACE FUNCTION :schema.calcul_sporuri_diferenta(p_idsectie integer, p_luna integer, p_anul integer,
                                                            p_schema text)
RETURNS TABLE (idpers integer, denumire text, sumastat numeric) LANGUAGE plpgsql STABLE AS
$$
DECLARE
    schema_comparata text := :schema.perioada_ulterioara(p_schema);
    s text := format('%I', schema_comparata);
BEGIN
    RETURN QUERY EXECUTE
        'WITH r AS MATERIALIZED (SELECT * FROM :schema.calcul_stat($1, $2, $3, 0, 0, 1)),'
        ' a AS (SELECT c.idpers, c.cnp, sp.denumire, coalesce(sp.sumastat, 0) AS suma'
        '           FROM r c'
        '           CROSS JOIN LATERAL :schema.calcul_sporuri(c.idpers, $2, $3, c.orelucrate + c.zlp * c.orepezi,'
        '                 c.orepezi, c.tarifar, c.tipcadru, c.sumaacord) sp),'
        ' p AS (SELECT DISTINCT ON (c.cnp) c.idpers, c.cnp FROM r c ORDER BY c.cnp, c.idpers),'
        ' b AS (SELECT p.idpers, sp.denumire, coalesce(sp.sumastat, 0) AS suma'
        '       FROM ' || s || '.calcul_stat(0, $2, $3, 0, 0, 1) c JOIN p ON p.cnp = c.cnp'
        '       CROSS JOIN LATERAL ' || s || '.calcul_sporuri(c.idpers, $2, $3, c.orelucrate + c.zlp * c.orepezi,'
        '             c.orepezi, c.tarifar, c.tipcadru, c.sumaacord) sp)'
        ' SELECT coalesce(b.idpers, a.idpers), coalesce(b.denumire, a.denumire),'
        '        coalesce(b.suma, 0) - coalesce(a.suma, 0)'
        ' FROM a FULL JOIN b ON b.idpers = a.idpers AND b.denumire = a.denumire'
        ' WHERE coalesce(b.suma, 0) - coalesce(a.suma, 0) <> 0'
        ' ORDER BY 1, 2'
        USING p_idsectie, p_luna, p_anul;
END
$$;

-- The pay of the year of a section (0: every section): one row per person of the section
-- with a pay line in the year; incadrare<m> the contractual salary (tarifar) and brut<m> the
-- gross of month m: a month before p_luna from its pay lines (closed), p_luna from
-- calcul_stat, a later month 0.
CREATE OR REPLACE FUNCTION :schema.evolutie_salarii(p_idsectie integer, p_luna integer, p_anul integer)
RETURNS TABLE (idpers integer, marca text, nume text, functie text,
               incadrare1 numeric, brut1 numeric, incadrare2 numeric, brut2 numeric,
               incadrare3 numeric, brut3 numeric, incadrare4 numeric, brut4 numeric,
               incadrare5 numeric, brut5 numeric, incadrare6 numeric, brut6 numeric,
               incadrare7 numeric, brut7 numeric, incadrare8 numeric, brut8 numeric,
               incadrare9 numeric, brut9 numeric, incadrare10 numeric, brut10 numeric,
               incadrare11 numeric, brut11 numeric, incadrare12 numeric, brut12 numeric)
LANGUAGE sql STABLE AS
$$
WITH luni AS (
    SELECT s.idpers, s.luna, sum(coalesce(s.tarifar, 0))::numeric AS incadrare, sum(coalesce(s.salbrut, 0)) AS brut
    FROM :schema.salarizare s
    JOIN :schema.personal pe ON pe.id = s.idpers
    WHERE s.anul = p_anul AND s.luna < p_luna AND (p_idsectie = 0 OR pe.idsectie = p_idsectie)
    GROUP BY s.idpers, s.luna
    UNION ALL
    SELECT c.idpers, p_luna, sum(coalesce(c.tarifar, 0)), sum(coalesce(c.salbrut, 0))
    FROM :schema.calcul_stat(p_idsectie, p_luna, p_anul, 0, 0, 1) c
    GROUP BY c.idpers
)
SELECT pe.id, pe.marca, coalesce(pe.nume, '') || ' ' || coalesce(pe.prenume, ''), coalesce(pe.functia, ''),
       coalesce(sum(l.incadrare) FILTER (WHERE l.luna = 1), 0), coalesce(sum(l.brut) FILTER (WHERE l.luna = 1), 0),
       coalesce(sum(l.incadrare) FILTER (WHERE l.luna = 2), 0), coalesce(sum(l.brut) FILTER (WHERE l.luna = 2), 0),
       coalesce(sum(l.incadrare) FILTER (WHERE l.luna = 3), 0), coalesce(sum(l.brut) FILTER (WHERE l.luna = 3), 0),
       coalesce(sum(l.incadrare) FILTER (WHERE l.luna = 4), 0), coalesce(sum(l.brut) FILTER (WHERE l.luna = 4), 0),
       coalesce(sum(l.incadrare) FILTER (WHERE l.luna = 5), 0), coalesce(sum(l.brut) FILTER (WHERE l.luna = 5), 0),
       coalesce(sum(l.incadrare) FILTER (WHERE l.luna = 6), 0), coalesce(sum(l.brut) FILTER (WHERE l.luna = 6), 0),
       coalesce(sum(l.incadrare) FILTER (WHERE l.luna = 7), 0), coalesce(sum(l.brut) FILTER (WHERE l.luna = 7), 0),
       coalesce(sum(l.incadrare) FILTER (WHERE l.luna = 8), 0), coalesce(sum(l.brut) FILTER (WHERE l.luna = 8), 0),
       coalesce(sum(l.incadrare) FILTER (WHERE l.luna = 9), 0), coalesce(sum(l.brut) FILTER (WHERE l.luna = 9), 0),
       coalesce(sum(l.incadrare) FILTER (WHERE l.luna = 10), 0), coalesce(sum(l.brut) FILTER (WHERE l.luna = 10), 0),
       coalesce(sum(l.incadrare) FILTER (WHERE l.luna = 11), 0), coalesce(sum(l.brut) FILTER (WHERE l.luna = 11), 0),
       coalesce(sum(l.incadrare) FILTER (WHERE l.luna = 12), 0), coalesce(sum(l.brut) FILTER (WHERE l.luna = 12), 0)
FROM luni l
JOIN :schema.personal pe ON pe.id = l.idpers
GROUP BY pe.id, pe.marca, pe.nume, pe.prenume, pe.functia
ORDER BY pe.nume, pe.prenume, pe.id
$$;

-- The salary changes of a month: one row per person of the section (-1: the whole company)
-- whose contractual salary (tarifar) of the month differs from the previous month's (December
-- of the year before in January): nume, marca, functia, the section, the old and the new
-- salary, the difference and its percentage of the old one (two decimals; empty when the old
-- one is 0). A person with no pay line in the previous month has no change.
CREATE OR REPLACE FUNCTION :schema.modificari_salarii(p_luna integer, p_anul integer, p_idsectie integer)
RETURNS TABLE (idpers integer, nume text, marca text, functia text, idsectie integer, sectia text,
               salariu_vechi numeric, salariu_nou numeric, diferenta numeric, procent numeric)
LANGUAGE sql STABLE AS
$$
WITH luna AS (
    SELECT s.idpers, sum(coalesce(s.tarifar, 0))::numeric AS tarifar FROM :schema.salarizare s
    WHERE s.luna = p_luna AND s.anul = p_anul GROUP BY s.idpers
),
precedenta AS (
    SELECT s.idpers, sum(coalesce(s.tarifar, 0))::numeric AS tarifar FROM :schema.salarizare s
    WHERE s.luna = CASE WHEN p_luna = 1 THEN 12 ELSE p_luna - 1 END
      AND s.anul = CASE WHEN p_luna = 1 THEN p_anul - 1 ELSE p_anul END
    GROUP BY s.idpers
)
SELECT pe.id, coalesce(pe.nume, '') || ' ' || coalesce(pe.prenume, ''), pe.marca, coalesce(pe.functia, ''),
       pe.idsectie, coalesce(se.denumire, ''), v.tarifar, l.tarifar, l.tarifar - v.tarifar,
       CASE WHEN v.tarifar <> 0 THEN round((l.tarifar - v.tarifar) * 100 / v.tarifar, 2) END
FROM luna l
JOIN precedenta v ON v.idpers = l.idpers
JOIN :schema.personal pe ON pe.id = l.idpers
LEFT JOIN :schema.sectii se ON se.id = pe.idsectie
WHERE l.tarifar <> v.tarifar AND (p_idsectie = -1 OR pe.idsectie = p_idsectie)
ORDER BY se.denumire, pe.nume, pe.prenume, pe.id
$$;
