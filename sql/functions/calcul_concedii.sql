-- The rules of a certificate's period, from its own start and code (never the month it is
-- entered or paid in): the rate of its code for its first day and the length of its episode
-- so far, whether the employer bears the first days of the code, whether it is a work
-- accident (accident columns), the unpaid first days (the certificate's month's parametri,
-- else the law's value at its first day, and only for the codes whose first day the law
-- leaves unpaid), the days the employer bears, and the earlier certificates of its episode
-- (the initial one and the continuations that name it, started before it): their number,
-- working days and calendar days. A certificate that says the leave is spent in hospital
-- (continuous or day care) or is for a patient of a national health programme
-- (p_spitalizare) keeps its first day paid; a continuation follows its initial certificate,
-- whose first day is the episode's (what the continuation says changes nothing: its days are
-- never the episode's first).
DROP FUNCTION IF EXISTS :schema.reguli_cm(integer, integer, text, boolean, boolean, text, text, date, date);
DROP FUNCTION IF EXISTS :schema.impartire_cm(integer, integer, text, boolean, boolean, text, text, date, date,
                                             integer, integer);
CREATE OR REPLACE FUNCTION :schema.reguli_cm(p_id integer, p_idpers integer, p_cod text, p_cu80 boolean,
                                             p_initial boolean, p_seriei text, p_numari text,
                                             p_dela date, p_panala date, p_spitalizare boolean)
RETURNS TABLE (procent numeric, zile_unitate boolean, accident boolean, neplatite integer, unitate integer,
               anterioare integer, zile_anterioare integer, episod integer)
LANGUAGE sql STABLE AS
$$
WITH cert AS (
    SELECT coalesce(p_id, 0) AS id, p_idpers AS idpers, lpad(trim(coalesce(p_cod, '01')), 2, '0') AS cod,
           coalesce(p_cu80, false) AS cu80, coalesce(p_initial, true) AS initial,
           trim(coalesce(p_seriei, '')) AS seriei, trim(coalesce(p_numari, '')) AS numari,
           p_dela AS dela, coalesce(p_panala, p_dela) AS panala, coalesce(p_spitalizare, false) AS spitalizare
),
lant AS (
    SELECT count(*)::integer AS n, coalesce(sum(coalesce(c.nrzile, 0)), 0)::integer AS zile,
           coalesce(sum(c.panala - c.dela + 1), 0)::integer AS calendar,
           coalesce(bool_or(coalesce(c.spitalizare_pns, false))
                        FILTER (WHERE trim(c.serie) = cert.seriei AND trim(c.numar) = cert.numari), false) AS spitalizare
    FROM :schema.concediimedicale c, cert
    WHERE NOT cert.initial AND cert.numari <> '' AND c.idpers = cert.idpers AND c.id <> cert.id
      AND c.dela IS NOT NULL AND c.panala IS NOT NULL AND c.dela < cert.dela
      AND ((trim(c.serie) = cert.seriei AND trim(c.numar) = cert.numari)
        OR (NOT coalesce(c.initial, true) AND trim(c.seriei) = cert.seriei AND trim(c.numari) = cert.numari))
),
legal AS (
    SELECT DISTINCT ON (v.coloana) v.coloana, v.valoare FROM :schema.valori_legale v, cert
    WHERE v.coloana IN ('zile_cm_neplatite', 'zile_cm_unitate', 'zile_cm_accident')
      AND v.valabil_dela <= cert.dela AND (v.valabil_panala IS NULL OR v.valabil_panala >= cert.dela)
    ORDER BY v.coloana, v.valabil_dela DESC
),
luna AS (
    SELECT p.zile_cm_neplatite, p.zile_cm_unitate, p.zile_cm_accident FROM :schema.parametri p, cert
    WHERE p.luna = extract(month FROM cert.dela) AND p.anul = extract(year FROM cert.dela) LIMIT 1
)
SELECT r.procent, coalesce(r.zile_unitate, false), coalesce(r.accident, false),
       CASE WHEN coalesce(r.zi_neplatita, true) AND NOT CASE WHEN cert.initial THEN cert.spitalizare ELSE lant.spitalizare END
            THEN coalesce((SELECT zile_cm_neplatite FROM luna),
                          (SELECT valoare::integer FROM legal WHERE coloana = 'zile_cm_neplatite'), 0)
            ELSE 0 END,
       CASE WHEN coalesce(r.accident, false)
            THEN coalesce((SELECT zile_cm_accident FROM luna), (SELECT valoare::integer FROM legal WHERE coloana = 'zile_cm_accident'), 0)
            ELSE coalesce((SELECT zile_cm_unitate FROM luna), (SELECT valoare::integer FROM legal WHERE coloana = 'zile_cm_unitate'), 0) END,
       lant.n, lant.zile, lant.calendar + (cert.panala - cert.dela + 1)
FROM cert CROSS JOIN lant
LEFT JOIN LATERAL (
    SELECT CASE WHEN cert.cu80 AND ci.procent_cu80 IS NOT NULL THEN ci.procent_cu80 ELSE ci.procent END AS procent,
           ci.zile_unitate, ci.accident, ci.zi_neplatita
    FROM :schema.coduri_indemnizatie ci
    WHERE ci.cod = cert.cod AND ci.valabil_dela <= cert.dela
      AND ci.zile_min <= greatest(lant.calendar + (cert.panala - cert.dela + 1), 1)
      AND (ci.zile_max IS NULL OR lant.calendar + (cert.panala - cert.dela + 1) <= ci.zile_max)
    ORDER BY ci.valabil_dela DESC, ci.zile_min DESC
    LIMIT 1
) r ON true
WHERE cert.dela IS NOT NULL
$$;

-- The split of a certificate's p_nrzile working days among the payers, by its rules: the
-- days run on from the working days of the earlier certificates of its episode (a
-- continuation whose earlier certificates are not found is no start of an episode: its first
-- days were borne before); the first unpaid days of the episode are nobody's, the next days
-- the employer bears are the employer's (for the codes whose first days the employer bears),
-- the rest the fund's; a work accident's go to the accident columns. p_neplatite, when given,
-- stands for the unpaid first days the certificate keeps.
CREATE OR REPLACE FUNCTION :schema.impartire_cm(p_id integer, p_idpers integer, p_cod text, p_cu80 boolean,
                                                p_initial boolean, p_seriei text, p_numari text,
                                                p_dela date, p_panala date, p_spitalizare boolean,
                                                p_nrzile integer, p_neplatite integer DEFAULT NULL)
RETURNS TABLE (neplatit integer, zilecmu integer, zilecma integer, zilecmru integer, zilecmr integer)
LANGUAGE sql STABLE AS
$$
WITH r AS (
    SELECT g.procent, g.zile_unitate, g.accident, coalesce(p_neplatite, g.neplatite) AS neplatite, g.unitate,
           g.anterioare, g.zile_anterioare, g.episod, greatest(coalesce(p_nrzile, 0), 0) AS nrzile,
           CASE WHEN NOT coalesce(p_initial, true) AND g.anterioare = 0
                THEN greatest(g.zile_anterioare, g.neplatite + g.unitate) ELSE g.zile_anterioare END AS inainte
    FROM :schema.reguli_cm(p_id, p_idpers, p_cod, p_cu80, p_initial, p_seriei, p_numari, p_dela, p_panala,
                           p_spitalizare) g
),
z AS (
    SELECT r.*,
           greatest(0, least(r.inainte + r.nrzile, r.neplatite) - r.inainte) AS np,
           CASE WHEN r.zile_unitate
                THEN greatest(0, least(r.inainte + r.nrzile, r.neplatite + r.unitate) - greatest(r.inainte, r.neplatite))
                ELSE 0 END AS un
    FROM r
)
SELECT z.np,
       CASE WHEN z.accident THEN 0 ELSE z.un END,
       CASE WHEN z.accident THEN 0 ELSE z.nrzile - z.np - z.un END,
       CASE WHEN z.accident THEN z.un ELSE 0 END,
       CASE WHEN z.accident THEN z.nrzile - z.np - z.un ELSE 0 END
FROM z
$$;

-- The certificates registered in a month, one row per certificate: the days by payer. A
-- certificate whose payer days were entered keeps them, its unpaid first days as it stores
-- them; otherwise it is split here by the same routine as the certificate window
-- (impartire_cm: the rules of its own start, its code and its episode). The lists that count
-- days read this; the pay reads concedii_lunii, which prices these days.
CREATE OR REPLACE FUNCTION :schema.concedii_lunii_zile(p_luna integer, p_anul integer)
RETURNS TABLE (idpers integer, idconcediu integer, cod text, introduse boolean, inceput date,
               zilecmneplatit numeric, zilecmu numeric, zilecma numeric, zilecmr numeric,
               zilecmru numeric)
LANGUAGE sql STABLE AS
$$
SELECT c.idpers, c.id, k.cod, k.introduse, k.inceput, d.neplatite, d.zu, d.za, d.zr, d.zru
FROM :schema.concediimedicale c
CROSS JOIN LATERAL (
    SELECT lpad(trim(coalesce(c.cod, '01')), 2, '0') AS cod,
           coalesce(c.nrzile, 0) AS nrzile,
           coalesce(c.dela, make_date(p_anul, p_luna, 1)) AS inceput,
           coalesce(c.zilecmu, 0) + coalesce(c.zilecma, 0) + coalesce(c.zilecmr, 0)
               + coalesce(c.zilecmru, 0) > 0 AS introduse
) k
LEFT JOIN LATERAL (
    SELECT * FROM :schema.impartire_cm(c.id, c.idpers, k.cod, c.cu80, c.initial, c.seriei, c.numari, c.dela, c.panala,
                                       c.spitalizare_pns, k.nrzile, c.zilecmneplatit)
) s ON NOT k.introduse
CROSS JOIN LATERAL (
    SELECT CASE WHEN k.introduse THEN coalesce(c.zilecmu, 0) ELSE coalesce(s.zilecmu, 0) END AS zu,
           CASE WHEN k.introduse THEN coalesce(c.zilecma, 0) ELSE coalesce(s.zilecma, k.nrzile) END AS za,
           CASE WHEN k.introduse THEN coalesce(c.zilecmr, 0) ELSE coalesce(s.zilecmr, 0) END AS zr,
           CASE WHEN k.introduse THEN coalesce(c.zilecmru, 0) ELSE coalesce(s.zilecmru, 0) END AS zru,
           coalesce(c.zilecmneplatit, CASE WHEN k.introduse THEN 0 ELSE coalesce(s.neplatit, 0) END) AS neplatite
) d
WHERE c.luna = p_luna AND c.anul = p_anul
$$;

-- The certificates registered in a month, one row per certificate: days and amounts by
-- payer, the days as concedii_lunii_zile gives them. An amount entered on a certificate whose
-- payer days were entered is kept. Otherwise an amount is days x daily average x the code's
-- rate; the daily average is the certificate's (medie) or, without one, that of the rolling
-- base before the month the leave starts in, rounded to the ban. The rate is that of the code
-- for the certificate's start and the length of its episode so far.
CREATE OR REPLACE FUNCTION :schema.concedii_lunii(p_luna integer, p_anul integer)
RETURNS TABLE (idpers integer, idconcediu integer, cod text, zilecmneplatit numeric,
               zilecmu numeric, suma_cmu numeric, zilecma numeric, suma_cma numeric,
               zilecmr numeric, suma_cmr numeric, zilecmru numeric, suma_cmru numeric)
LANGUAGE sql STABLE AS
$$
SELECT d.idpers, d.idconcediu, d.cod, d.zilecmneplatit, d.zilecmu, z.su, d.zilecma, z.sa, d.zilecmr, z.sr,
       d.zilecmru, z.sru
FROM :schema.concedii_lunii_zile(p_luna, p_anul) d
JOIN :schema.concediimedicale c ON c.id = d.idconcediu
JOIN :schema.parametri p ON p.luna = p_luna AND p.anul = p_anul
-- the days of the episode as calcul_zile_cm counts them, its query put inline (a call of
-- calcul_zile_cm runs its own queries once per certificate)
CROSS JOIN LATERAL :schema.zile_cm_episod(c.serie, c.numar) e
CROSS JOIN LATERAL (
    SELECT CASE WHEN c.serie IS NULL OR c.numar IS NULL OR c.dela IS NULL THEN coalesce(c.panala - c.dela + 1, 0)
                ELSE e.zile END AS episod
) k
LEFT JOIN LATERAL (
    SELECT CASE WHEN c.cu80 AND ci.procent_cu80 IS NOT NULL THEN ci.procent_cu80 ELSE ci.procent END / 100 AS rata
    FROM :schema.coduri_indemnizatie ci
    WHERE ci.cod = d.cod AND ci.valabil_dela <= d.inceput
      AND ci.zile_min <= greatest(k.episod, 1) AND (ci.zile_max IS NULL OR greatest(k.episod, 1) <= ci.zile_max)
    ORDER BY ci.valabil_dela DESC, ci.zile_min DESC
    LIMIT 1
) r ON true
CROSS JOIN LATERAL (
    SELECT round(CASE WHEN coalesce(c.medie, 0) > 0 THEN c.medie
                      ELSE (SELECT m.mediecm FROM :schema.calcul_mediecocm(c.idpers, extract(month FROM d.inceput)::integer,
                                                                          extract(year FROM d.inceput)::integer) m) END, 2) AS medie
    -- the average once per certificate, not once per payer's amount
    OFFSET 0
) m
CROSS JOIN LATERAL (
    SELECT CASE WHEN d.introduse AND coalesce(c.sumacmu, 0) <> 0 THEN c.sumacmu
                ELSE :schema.rotunjire_lei(d.zilecmu * m.medie * coalesce(r.rata, 0), p.mod_rotunjire) END AS su,
           CASE WHEN d.introduse AND coalesce(c.sumacma, 0) <> 0 THEN c.sumacma
                ELSE :schema.rotunjire_lei(d.zilecma * m.medie * coalesce(r.rata, 0), p.mod_rotunjire) END AS sa,
           CASE WHEN d.introduse AND coalesce(c.sumacmr, 0) <> 0 THEN c.sumacmr
                ELSE :schema.rotunjire_lei(d.zilecmr * m.medie * coalesce(r.rata, 0), p.mod_rotunjire) END AS sr,
           CASE WHEN d.introduse AND coalesce(c.sumacmru, 0) <> 0 THEN c.sumacmru
                ELSE :schema.rotunjire_lei(d.zilecmru * m.medie * coalesce(r.rata, 0), p.mod_rotunjire) END AS sru
) z
$$;

-- The sick leave of a person in the month: the certificates added up by payer. The fund's
-- days include maternity's (zile_cml their part); its amount does not: maternity (code 08) is
-- suma_cml, the fund's other sick pay suma_cma, as calcul_stat gives them. Child care (09, 91)
-- is also given on its own, as a part of the employer's and the fund's amounts.
CREATE OR REPLACE FUNCTION :schema.calcul_concedii(p_idpers integer, p_luna integer, p_anul integer)
RETURNS TABLE (certificate integer,
               zilecmu numeric, suma_cmu numeric, zilecma numeric, suma_cma numeric,
               zilecmr numeric, suma_cmr numeric, zilecmru numeric, suma_cmru numeric,
               zile_cml numeric, suma_cml numeric, suma_ingrijire_copil numeric,
               zilecmneplatit numeric)
LANGUAGE sql STABLE AS
$$
SELECT count(*)::integer,
       coalesce(sum(k.zilecmu), 0), coalesce(sum(k.suma_cmu), 0), coalesce(sum(k.zilecma), 0),
       coalesce(sum(k.suma_cma) FILTER (WHERE k.cod IS DISTINCT FROM '08'), 0), coalesce(sum(k.zilecmr), 0),
       coalesce(sum(k.suma_cmr), 0),
       coalesce(sum(k.zilecmru), 0), coalesce(sum(k.suma_cmru), 0),
       coalesce(sum(k.zilecma) FILTER (WHERE k.cod = '08'), 0),
       coalesce(sum(k.suma_cma) FILTER (WHERE k.cod = '08'), 0),
       coalesce(sum(k.suma_cmu + k.suma_cma) FILTER (WHERE k.cod IN ('09', '91')), 0),
       coalesce(sum(k.zilecmneplatit), 0)
FROM :schema.concedii_lunii(p_luna, p_anul) k
WHERE k.idpers = p_idpers
$$;
