-- The thirteenth salary: the twelve monthly bases of each employee, the premium validated into
-- the working month's pay lines, its pay sheet and summary, and the rebuild of the base
-- salaries of past months. The bases are the pay-line column the Sal13 setting names
-- (p_index: 0 salbaza, 1 tarifar, 2 salbrut, 3 salbazalucrat), taken from the clerk's
-- corrections and the rebuilt bases of baze_sal13 when there are any, else from the pay line,
-- in whole lei. No function here writes a pay line of a month other than the working one.

-- The base of every month of the year of the persons with a pay line in the year: twelve
-- rows per person (0 for a month without pay line or correction).
CREATE OR REPLACE FUNCTION :schema.sal13_baze(p_anul integer, p_index integer)
RETURNS TABLE (idpers integer, luna integer, baza numeric)
LANGUAGE plpgsql STABLE AS
$$
BEGIN
    IF p_index IS NULL OR p_index NOT BETWEEN 0 AND 3 THEN
        RAISE EXCEPTION USING ERRCODE = '22023',
            MESSAGE = format('Sal13 = %s nu numeste o coloana a bazei (0 salbaza, 1 tarifar, 2 salbrut, 3 salbazalucrat).', p_index);
    END IF;
    RETURN QUERY
    WITH linii AS (
        SELECT s.idpers, s.luna,
               sum(CASE p_index WHEN 0 THEN s.salbaza WHEN 1 THEN s.tarifar WHEN 2 THEN s.salbrut
                   ELSE s.salbazalucrat END) AS v
        FROM :schema.salarizare s
        WHERE s.anul = p_anul AND s.luna BETWEEN 1 AND 12
        GROUP BY s.idpers, s.luna),
    pers AS (SELECT DISTINCT l.idpers FROM linii l),
    corectate AS (
        SELECT b.idpers, b.luna,
               CASE p_index WHEN 0 THEN b.salbaza WHEN 1 THEN b.tarifar WHEN 2 THEN b.salbrut
               ELSE b.salbazalucrat END AS v
        FROM :schema.baze_sal13 b
        WHERE b.anul = p_anul)
    SELECT p.idpers, g.luna, :schema.rotunjire_lei(coalesce(c.v, l.v, 0))
    FROM pers p
    CROSS JOIN generate_series(1, 12) AS g (luna)
    LEFT JOIN linii l ON l.idpers = p.idpers AND l.luna = g.luna
    LEFT JOIN corectate c ON c.idpers = p.idpers AND c.luna = g.luna;
END
$$;

-- The bases of the employees of a section with a pay line in the year, by name.
CREATE OR REPLACE FUNCTION :schema.calcul_date_sal13(p_anul integer, p_index integer, p_sectia integer)
RETURNS TABLE (idpers integer, nume text, prenume text, dataangajarii date,
               luna_1 numeric, luna_2 numeric, luna_3 numeric, luna_4 numeric, luna_5 numeric, luna_6 numeric,
               luna_7 numeric, luna_8 numeric, luna_9 numeric, luna_10 numeric, luna_11 numeric, luna_12 numeric)
LANGUAGE sql STABLE AS
$$
SELECT pe.id, pe.nume, pe.prenume, pe.dataangajarii,
       max(b.baza) FILTER (WHERE b.luna = 1), max(b.baza) FILTER (WHERE b.luna = 2),
       max(b.baza) FILTER (WHERE b.luna = 3), max(b.baza) FILTER (WHERE b.luna = 4),
       max(b.baza) FILTER (WHERE b.luna = 5), max(b.baza) FILTER (WHERE b.luna = 6),
       max(b.baza) FILTER (WHERE b.luna = 7), max(b.baza) FILTER (WHERE b.luna = 8),
       max(b.baza) FILTER (WHERE b.luna = 9), max(b.baza) FILTER (WHERE b.luna = 10),
       max(b.baza) FILTER (WHERE b.luna = 11), max(b.baza) FILTER (WHERE b.luna = 12)
FROM :schema.sal13_baze(p_anul, p_index) b
JOIN :schema.personal pe ON pe.id = b.idpers AND pe.idsectie = p_sectia
GROUP BY pe.id, pe.nume, pe.prenume, pe.dataangajarii
ORDER BY pe.nume, pe.prenume, pe.id
$$;

-- The premium of every person with a pay line in the year: the twelve bases times the percent
-- over 1200 (the monthly average times the percent), in whole lei.
CREATE OR REPLACE FUNCTION :schema.sal13_prime(p_anul integer, p_procent integer, p_index integer)
RETURNS TABLE (idpers integer, prima numeric)
LANGUAGE sql STABLE AS
$$
SELECT b.idpers, :schema.rotunjire_lei(sum(b.baza) * p_procent / 1200)
FROM :schema.sal13_baze(p_anul, p_index) b
GROUP BY b.idpers
$$;

-- The thirteenth-salary sheet of a section (p_idsectie; 0 or below every section) in a month:
-- the persons with a thirteenth salary on their pay lines. Each contribution on the amount
-- alone at the month's employee rates, by the person's switches; the tax on the amount less
-- them, no deduction; each in whole lei. card: the month's sumasal13 of the person's accounts.
CREATE OR REPLACE FUNCTION :schema.calcul_stat_sal13(p_idsectie integer, p_luna integer, p_anul integer)
RETURNS TABLE (idpers integer, idsectie integer, marca text, nume text, functia text, suma_bruta numeric,
               somaj numeric, pensii numeric, sanatate numeric, impozit numeric, rest numeric, card numeric,
               rest_fara_card numeric)
LANGUAGE sql STABLE AS
$$
SELECT pe.id, pe.idsectie, pe.marca, pe.nume || ' ' || coalesce(pe.prenume, ''), pe.functia, a.suma,
       k.somaj, k.pensii, k.sanatate, t.impozit,
       a.suma - k.somaj - k.pensii - k.sanatate - t.impozit,
       coalesce(cb.card, 0),
       a.suma - k.somaj - k.pensii - k.sanatate - t.impozit - coalesce(cb.card, 0)
FROM (SELECT s.idpers, sum(coalesce(s.salariul13, 0)) AS suma
      FROM :schema.salarizare s
      WHERE s.luna = p_luna AND s.anul = p_anul
      GROUP BY s.idpers) a
JOIN :schema.personal pe ON pe.id = a.idpers AND (p_idsectie <= 0 OR pe.idsectie = p_idsectie)
LEFT JOIN :schema.parametri p ON p.luna = p_luna AND p.anul = p_anul
LEFT JOIN (SELECT c.idpers, sum(coalesce(c.sumasal13, 0)) AS card
           FROM :schema.conturilabanci c WHERE c.luna = p_luna AND c.anul = p_anul
           GROUP BY c.idpers) cb ON cb.idpers = a.idpers
CROSS JOIN LATERAL (
    SELECT CASE WHEN coalesce(pe.platestesomaj, false)
                THEN :schema.rotunjire_lei(a.suma * coalesce(p.procentsomajangajat, 0) / 100, coalesce(p.mod_rotunjire, 'half-up'))
                ELSE 0 END AS somaj,
           CASE WHEN coalesce(pe.platestecas, false)
                THEN :schema.rotunjire_lei(a.suma * coalesce(p.procentcasangajat, 0) / 100, coalesce(p.mod_rotunjire, 'half-up'))
                ELSE 0 END AS pensii,
           CASE WHEN coalesce(pe.platestecass, false)
                THEN :schema.rotunjire_lei(a.suma * coalesce(p.procentcassangajat, 0) / 100, coalesce(p.mod_rotunjire, 'half-up'))
                ELSE 0 END AS sanatate) k
CROSS JOIN LATERAL (
    SELECT CASE WHEN coalesce(pe.platesteimpozit, false)
                THEN :schema.rotunjire_lei(greatest(0, a.suma - k.somaj - k.pensii - k.sanatate)
                                           * coalesce(p.procentimpozit, 0) / 100, coalesce(p.mod_rotunjire, 'half-up'))
                ELSE 0 END AS impozit) t
WHERE a.suma <> 0
ORDER BY pe.nume, pe.prenume, pe.id
$$;

-- The sheet summed per section (nume: the section's name), with the gross of contract staff
-- and of civil servants (efunctionarpublic) and of the three work groups (grupamunca 1, 2, and
-- the normal conditions), the bases of the employer contributions.
CREATE OR REPLACE FUNCTION :schema.calcul_centralizator_sal13(p_luna integer, p_anul integer)
RETURNS TABLE (idsectie integer, nume text, suma_bruta numeric, somaj numeric, pensii numeric,
               sanatate numeric, impozit numeric, rest numeric, card numeric, rest_fara_card numeric,
               brut_contracte numeric, brut_functionari numeric,
               brut_grupa1 numeric, brut_grupa2 numeric, brut_grupa3 numeric)
LANGUAGE sql STABLE AS
$$
SELECT se.id, se.denumire, sum(r.suma_bruta), sum(r.somaj), sum(r.pensii), sum(r.sanatate), sum(r.impozit),
       sum(r.rest), sum(r.card), sum(r.rest_fara_card),
       sum(CASE WHEN coalesce(pe.efunctionarpublic, false) THEN 0 ELSE r.suma_bruta END),
       sum(CASE WHEN coalesce(pe.efunctionarpublic, false) THEN r.suma_bruta ELSE 0 END),
       sum(CASE WHEN pe.grupamunca = 1 THEN r.suma_bruta ELSE 0 END),
       sum(CASE WHEN pe.grupamunca = 2 THEN r.suma_bruta ELSE 0 END),
       sum(CASE WHEN coalesce(pe.grupamunca, 3) NOT IN (1, 2) THEN r.suma_bruta ELSE 0 END)
FROM :schema.calcul_stat_sal13(0, p_luna, p_anul) r
JOIN :schema.personal pe ON pe.id = r.idpers
JOIN :schema.sectii se ON se.id = r.idsectie
GROUP BY se.id, se.denumire
ORDER BY se.denumire, se.id
$$;

-- The validation: the premium of every person (sal13_prime of the year p_anul) into
-- salariul13 of his first pay line of the working month (p_luna, p_anul_curent), replacing
-- what was there, and its net (calcul_stat_sal13's rest) into salariul13net; his other pay
-- lines of the month get 0. Refused, naming them, when persons with a premium also have an
-- other sum of tip 50 (the thirteenth salary) in the month, so that nobody is paid it twice.
-- One statement of the caller: whole or nothing. Returns the persons paid.
CREATE OR REPLACE FUNCTION :schema.validare_sal13(p_anul integer, p_procent integer, p_luna integer,
                                                  p_anul_curent integer, p_ind integer)
RETURNS TABLE (idpers integer, salariul13 numeric, salariul13net numeric)
LANGUAGE plpgsql AS
$$
DECLARE
    dubli text;
BEGIN
    SELECT string_agg(pe.nume || ' ' || coalesce(pe.prenume, ''), ', ' ORDER BY pe.nume, pe.prenume, pe.id) INTO dubli
    FROM :schema.personal pe
    JOIN :schema.sal13_prime(p_anul, p_procent, p_ind) v ON v.idpers = pe.id AND v.prima <> 0
    WHERE EXISTS (SELECT 1 FROM :schema.alte_sume a WHERE a.idpers = pe.id AND a.luna = p_luna
                  AND a.anul = p_anul_curent AND a.tip = 50 AND coalesce(a.suma, 0) <> 0)
      AND EXISTS (SELECT 1 FROM :schema.salarizare s WHERE s.idpers = pe.id AND s.luna = p_luna AND s.anul = p_anul_curent);
    IF dubli IS NOT NULL THEN
        RAISE EXCEPTION USING ERRCODE = 'RRS13',
            MESSAGE = 'Au salariul 13 si in alte sume (tip 50) ale lunii: ' || dubli || '. Nu s-a validat nimic.';
    END IF;

    UPDATE :schema.salarizare s
    SET salariul13 = CASE WHEN s.id = f.id THEN coalesce(v.prima, 0) ELSE 0 END, salariul13net = 0
    FROM (SELECT DISTINCT ON (x.idpers) x.idpers, x.id FROM :schema.salarizare x
          WHERE x.luna = p_luna AND x.anul = p_anul_curent ORDER BY x.idpers, x.id) f
    LEFT JOIN :schema.sal13_prime(p_anul, p_procent, p_ind) v ON v.idpers = f.idpers
    WHERE s.idpers = f.idpers AND s.luna = p_luna AND s.anul = p_anul_curent
      AND (coalesce(s.salariul13, 0) <> CASE WHEN s.id = f.id THEN coalesce(v.prima, 0) ELSE 0 END
           OR coalesce(s.salariul13net, 0) <> 0);

    UPDATE :schema.salarizare s
    SET salariul13net = st.rest
    FROM (SELECT DISTINCT ON (x.idpers) x.idpers, x.id FROM :schema.salarizare x
          WHERE x.luna = p_luna AND x.anul = p_anul_curent ORDER BY x.idpers, x.id) f
    JOIN :schema.calcul_stat_sal13(0, p_luna, p_anul_curent) st ON st.idpers = f.idpers
    WHERE s.id = f.id;

    RETURN QUERY
    SELECT s.idpers, s.salariul13, s.salariul13net FROM :schema.salarizare s
    WHERE s.luna = p_luna AND s.anul = p_anul_curent AND coalesce(s.salariul13, 0) <> 0
    ORDER BY s.idpers;
END
$$;

-- The rebuild of the base salaries of the months p_luna1 to p_luna2 of the year p_anul from
-- the stored pay lines, into baze_sal13 (salbazalucrat and salbaza). For each person with a
-- pay line in a month: P the permanent bonuses of the month (calcul_sporuri, whole lei),
-- T = tarifar + P, Z the month's working days (21 when 0), W = seflucrat +
-- H(orelucrate x P / (orepezi x Z)), L = H(zileco x T / Z), H adding 0.5 and dropping the
-- fraction; salbazalucrat = W + L, salbaza = T when the base is below T (never lowered).
-- A person whose orepezi is 0 is passed over; the persons passed over are returned.
CREATE OR REPLACE FUNCTION :schema.refacere_salarii_baza(p_luna1 integer, p_luna2 integer, p_anul integer)
RETURNS TABLE (idpers integer, nume text, prenume text)
LANGUAGE plpgsql AS
$$
BEGIN
    INSERT INTO :schema.baze_sal13 AS b (idpers, anul, luna, salbaza, salbazalucrat)
    SELECT c.idpers, p_anul, c.luna,
           CASE WHEN c.baza < c.t THEN c.t ELSE c.baza END,
           c.seflucrat + trunc(c.orelucrate * c.p / (c.orepezi * c.z) + 0.5) + trunc(c.zileco * c.t / c.z + 0.5)
    FROM (
        SELECT l.idpers, l.luna, l.seflucrat, l.orelucrate, l.zileco, l.orepezi, l.z, l.baza, sp.p, l.tarifar + sp.p AS t
        FROM (
            SELECT DISTINCT ON (s.idpers, s.luna) s.idpers, s.luna,
                   round(coalesce(s.tarifar, 0)::numeric) AS tarifar, round(coalesce(s.baza2009, 0)::numeric) AS baza2009,
                   round(coalesce(s.orelucrate, 0)::numeric) AS orelucrate,
                   round(coalesce(s.ore_invoire_retribuite, 0)::numeric) AS ore_invoire,
                   round(coalesce(s.seflucrat, 0)::numeric) AS seflucrat, round(coalesce(s.zileco, 0)::numeric) AS zileco,
                   pe.orepezi::numeric AS orepezi, coalesce(nullif(pa.zilelucratoare, 0), 21)::numeric AS z,
                   coalesce(bz.salbaza, round(coalesce(s.salbaza, 0)::numeric)) AS baza
            FROM :schema.salarizare s
            JOIN :schema.personal pe ON pe.id = s.idpers
            LEFT JOIN :schema.parametri pa ON pa.luna = s.luna AND pa.anul = s.anul
            LEFT JOIN :schema.baze_sal13 bz ON bz.idpers = s.idpers AND bz.anul = s.anul AND bz.luna = s.luna
            WHERE s.anul = p_anul AND s.luna BETWEEN p_luna1 AND p_luna2 AND coalesce(pe.orepezi, 0) <> 0
            ORDER BY s.idpers, s.luna, s.id) l
        CROSS JOIN LATERAL (
            SELECT coalesce(sum(round(coalesce(x.sumai, 0))), 0) AS p
            FROM :schema.calcul_sporuri(l.idpers, l.luna, p_anul, (l.orelucrate + l.ore_invoire)::numeric,
                                        round(l.orepezi::numeric), l.tarifar::numeric, l.baza2009::numeric) x
            WHERE x.permanent) sp) c
    ON CONFLICT ON CONSTRAINT baze_sal13_idpers_anul_luna_key
    DO UPDATE SET salbaza = EXCLUDED.salbaza, salbazalucrat = EXCLUDED.salbazalucrat;

    RETURN QUERY
    SELECT DISTINCT pe.id, pe.nume, pe.prenume
    FROM :schema.salarizare s
    JOIN :schema.personal pe ON pe.id = s.idpers
    WHERE s.anul = p_anul AND s.luna BETWEEN p_luna1 AND p_luna2 AND coalesce(pe.orepezi, 0) = 0
    ORDER BY pe.nume, pe.prenume, pe.id;
END
$$;
