-- The certificates registered in a month, one row per certificate: days and amounts by
-- payer. A certificate whose payer days were entered keeps them (and its amounts, when
-- entered); otherwise it is split here: for an initial certificate the unpaid first days and
-- then the days the employer bears (parametri.zile_cm_neplatite, zile_cm_unitate, or
-- zile_cm_accident for work accidents) for the codes whose first days the employer bears,
-- the rest to the fund. The unpaid first days stored with the certificate (zilecmneplatit)
-- are always the certificate's, whether the other days were entered or not. An amount is
-- days x daily average x the code's rate; the daily average is the certificate's (medie) or,
-- without one, that of the rolling base, rounded to the ban. The rate is that of the code for the certificate's start and the length of its
-- episode so far.
CREATE OR REPLACE FUNCTION :schema.concedii_lunii(p_luna integer, p_anul integer)
RETURNS TABLE (idpers integer, idconcediu integer, cod text, zilecmneplatit numeric,
               zilecmu numeric, suma_cmu numeric, zilecma numeric, suma_cma numeric,
               zilecmr numeric, suma_cmr numeric, zilecmru numeric, suma_cmru numeric)
LANGUAGE sql STABLE AS
$$
SELECT c.idpers, c.id, z.cod, z.neplatite, z.zu, z.su, z.za, z.sa, z.zr, z.sr, z.zru, z.sru
FROM :schema.concediimedicale c
JOIN :schema.parametri p ON p.luna = p_luna AND p.anul = p_anul
CROSS JOIN LATERAL (
    SELECT lpad(trim(coalesce(c.cod, '01')), 2, '0') AS cod,
           coalesce(c.nrzile, 0) AS nrzile,
           coalesce(c.initial, true) AS initial,
           coalesce(c.zilecmu, 0) + coalesce(c.zilecma, 0) + coalesce(c.zilecmr, 0)
               + coalesce(c.zilecmru, 0) > 0 AS introduse,
           CASE WHEN c.serie IS NULL OR c.numar IS NULL OR c.dela IS NULL THEN coalesce(c.panala - c.dela + 1, 0)
                ELSE :schema.calcul_zile_cm(c.serie, c.numar) END AS episod
) k
LEFT JOIN LATERAL (
    SELECT CASE WHEN c.cu80 AND ci.procent_cu80 IS NOT NULL THEN ci.procent_cu80 ELSE ci.procent END / 100 AS rata,
           ci.zile_unitate, ci.accident
    FROM :schema.coduri_indemnizatie ci
    WHERE ci.cod = k.cod AND ci.valabil_dela <= coalesce(c.dela, make_date(p_anul, p_luna, 1))
      AND ci.zile_min <= greatest(k.episod, 1) AND (ci.zile_max IS NULL OR greatest(k.episod, 1) <= ci.zile_max)
    ORDER BY ci.valabil_dela DESC, ci.zile_min DESC
    LIMIT 1
) r ON true
CROSS JOIN LATERAL (
    SELECT round(CASE WHEN coalesce(c.medie, 0) > 0 THEN c.medie
                      ELSE (SELECT m.mediecm FROM :schema.calcul_mediecocm(c.idpers, p_luna, p_anul) m) END, 2) AS medie
) m
CROSS JOIN LATERAL (
    -- the unpaid first days as the certificate keeps them (the window stores the split it
    -- proposed or the clerk's), else for an initial certificate without entered days as the
    -- month's parameters say
    SELECT coalesce(c.zilecmneplatit,
                    CASE WHEN k.introduse OR NOT k.initial THEN 0
                         ELSE least(k.nrzile, coalesce(p.zile_cm_neplatite, 0)) END) AS neplatite
) n
CROSS JOIN LATERAL (
    SELECT CASE WHEN k.initial AND coalesce(r.zile_unitate, true)
                THEN least(greatest(k.nrzile - n.neplatite, 0),
                           coalesce(CASE WHEN r.accident THEN p.zile_cm_accident ELSE p.zile_cm_unitate END, 0))
                ELSE 0 END AS primele
) u
CROSS JOIN LATERAL (
    SELECT CASE WHEN k.introduse THEN coalesce(c.zilecmu, 0)
                WHEN coalesce(r.accident, false) THEN 0 ELSE u.primele END AS zu,
           CASE WHEN k.introduse THEN coalesce(c.zilecma, 0)
                WHEN coalesce(r.accident, false) THEN 0 ELSE greatest(k.nrzile - n.neplatite - u.primele, 0) END AS za,
           CASE WHEN k.introduse THEN coalesce(c.zilecmr, 0)
                WHEN coalesce(r.accident, false) THEN greatest(k.nrzile - n.neplatite - u.primele, 0) ELSE 0 END AS zr,
           CASE WHEN k.introduse THEN coalesce(c.zilecmru, 0)
                WHEN coalesce(r.accident, false) THEN u.primele ELSE 0 END AS zru
) d
CROSS JOIN LATERAL (
    SELECT k.cod,
           n.neplatite,
           d.zu, d.za, d.zr, d.zru,
           CASE WHEN k.introduse AND coalesce(c.sumacmu, 0) <> 0 THEN c.sumacmu
                ELSE :schema.rotunjire_lei(d.zu * m.medie * coalesce(r.rata, 0), p.mod_rotunjire) END AS su,
           CASE WHEN k.introduse AND coalesce(c.sumacma, 0) <> 0 THEN c.sumacma
                ELSE :schema.rotunjire_lei(d.za * m.medie * coalesce(r.rata, 0), p.mod_rotunjire) END AS sa,
           CASE WHEN k.introduse AND coalesce(c.sumacmr, 0) <> 0 THEN c.sumacmr
                ELSE :schema.rotunjire_lei(d.zr * m.medie * coalesce(r.rata, 0), p.mod_rotunjire) END AS sr,
           CASE WHEN k.introduse AND coalesce(c.sumacmru, 0) <> 0 THEN c.sumacmru
                ELSE :schema.rotunjire_lei(d.zru * m.medie * coalesce(r.rata, 0), p.mod_rotunjire) END AS sru
) z
WHERE c.luna = p_luna AND c.anul = p_anul
$$;

-- The sick leave of a person in the month: the certificates added up by payer; maternity
-- (code 08) and child care (09, 91) also on their own.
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
       coalesce(sum(k.suma_cma), 0), coalesce(sum(k.zilecmr), 0), coalesce(sum(k.suma_cmr), 0),
       coalesce(sum(k.zilecmru), 0), coalesce(sum(k.suma_cmru), 0),
       coalesce(sum(k.zilecma) FILTER (WHERE k.cod = '08'), 0),
       coalesce(sum(k.suma_cma) FILTER (WHERE k.cod = '08'), 0),
       coalesce(sum(k.suma_cmu + k.suma_cma) FILTER (WHERE k.cod IN ('09', '91')), 0),
       coalesce(sum(k.zilecmneplatit), 0)
FROM :schema.concedii_lunii(p_luna, p_anul) k
WHERE k.idpers = p_idpers
$$;
