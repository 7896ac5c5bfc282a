-- The thirteenth salary: the twelve monthly bases of each employee, the premium validated into
-- the working month's pay lines, its pay sheet and summary, and the rebuild of the base
-- salaries of past months. The bases are the pay-line column the Sal13 setting names
-- (p_index: 0 salbaza, 1 tarifar, 2 salbrut, 3 salbazalucrat), taken from the clerk's
-- corrections and the rebuilt bases of baze_sal13 when there are any, else from the pay line,
-- in whole lei. No function here writes a pay line of a month other than the working one.

-- The refusal of a Sal13 value that names no base column.
CREATE OR REPLACE FUNCTION :schema.sal13_verifica_index(p_index integer)
RETURNS void LANGUAGE plpgsql IMMUTABLE AS
$$
BEGIN
    IF p_index IS NULL OR p_index NOT BETWEEN 0 AND 3 THEN
        RAISE EXCEPTION USING ERRCODE = '22023',
            MESSAGE = format('Sal13 = %s nu numeste o coloana a bazei (0 salbaza, 1 tarifar, 2 salbrut, 3 salbazalucrat).', p_index);
    END IF;
END
$$;

-- The bases of the months that have any, of the persons of the section p_sectia (0 or below:
-- every section) with a pay line in the year: the correction when there is one, else the pay
-- line's column, in whole lei. A month without pay line or correction has no row (its base is 0).
CREATE OR REPLACE FUNCTION :schema.sal13_baze(p_anul integer, p_index integer, p_sectia integer)
RETURNS TABLE (idpers integer, luna integer, baza numeric)
LANGUAGE sql STABLE AS
$$
SELECT pe.id, s.luna,
       :schema.rotunjire_lei(coalesce(CASE p_index WHEN 0 THEN b.salbaza WHEN 1 THEN b.tarifar WHEN 2 THEN b.salbrut
                                          ELSE b.salbazalucrat END,
                                      CASE p_index WHEN 0 THEN s.salbaza WHEN 1 THEN s.tarifar WHEN 2 THEN s.salbrut
                                          ELSE s.salbazalucrat END, 0))
FROM :schema.personal pe
-- person by person, through the index of a person's year (OFFSET 0 keeps the planner from
-- reading the whole table for a section)
CROSS JOIN LATERAL (SELECT x.luna, x.salbaza, x.tarifar, x.salbrut, x.salbazalucrat FROM :schema.salarizare x
                    WHERE x.idpers = pe.id AND x.anul = p_anul AND x.luna BETWEEN 1 AND 12 OFFSET 0) s
LEFT JOIN :schema.baze_sal13 b ON b.idpers = pe.id AND b.anul = p_anul AND b.luna = s.luna
WHERE p_sectia <= 0 OR pe.idsectie = p_sectia
UNION ALL
SELECT b.idpers, b.luna,
       :schema.rotunjire_lei(coalesce(CASE p_index WHEN 0 THEN b.salbaza WHEN 1 THEN b.tarifar WHEN 2 THEN b.salbrut
                                          ELSE b.salbazalucrat END, 0))
FROM :schema.baze_sal13 b
JOIN :schema.personal pe ON pe.id = b.idpers AND (p_sectia <= 0 OR pe.idsectie = p_sectia)
WHERE b.anul = p_anul
  AND NOT EXISTS (SELECT 1 FROM :schema.salarizare x WHERE x.idpers = b.idpers AND x.anul = b.anul AND x.luna = b.luna)
  AND EXISTS (SELECT 1 FROM :schema.salarizare x WHERE x.idpers = b.idpers AND x.anul = b.anul)
$$;

-- The bases of the employees of a section with a pay line in the year, by name.
CREATE OR REPLACE FUNCTION :schema.calcul_date_sal13(p_anul integer, p_index integer, p_sectia integer)
RETURNS TABLE (idpers integer, nume text, prenume text, dataangajarii date,
               luna_1 numeric, luna_2 numeric, luna_3 numeric, luna_4 numeric, luna_5 numeric, luna_6 numeric,
               luna_7 numeric, luna_8 numeric, luna_9 numeric, luna_10 numeric, luna_11 numeric, luna_12 numeric)
LANGUAGE plpgsql STABLE AS
$$
BEGIN
    PERFORM :schema.sal13_verifica_index(p_index);
    RETURN QUERY
    SELECT pe.id, pe.nume, pe.prenume, pe.dataangajarii,
           coalesce(sum(b.baza) FILTER (WHERE b.luna = 1), 0), coalesce(sum(b.baza) FILTER (WHERE b.luna = 2), 0),
           coalesce(sum(b.baza) FILTER (WHERE b.luna = 3), 0), coalesce(sum(b.baza) FILTER (WHERE b.luna = 4), 0),
           coalesce(sum(b.baza) FILTER (WHERE b.luna = 5), 0), coalesce(sum(b.baza) FILTER (WHERE b.luna = 6), 0),
           coalesce(sum(b.baza) FILTER (WHERE b.luna = 7), 0), coalesce(sum(b.baza) FILTER (WHERE b.luna = 8), 0),
           coalesce(sum(b.baza) FILTER (WHERE b.luna = 9), 0), coalesce(sum(b.baza) FILTER (WHERE b.luna = 10), 0),
           coalesce(sum(b.baza) FILTER (WHERE b.luna = 11), 0), coalesce(sum(b.baza) FILTER (WHERE b.luna = 12), 0)
    FROM :schema.sal13_baze(p_anul, p_index, p_sectia) b
    JOIN :schema.personal pe ON pe.id = b.idpers
    GROUP BY pe.id, pe.nume, pe.prenume, pe.dataangajarii
    ORDER BY pe.nume, pe.prenume, pe.id;
END
$$;

-- The base column Sal13 names, of a pay line or of a correction.
CREATE OR REPLACE FUNCTION :schema.sal13_coloana(p_index integer, p_salbaza numeric, p_tarifar numeric,
                                                 p_salbrut numeric, p_salbazalucrat numeric)
RETURNS numeric LANGUAGE sql IMMUTABLE AS
$$
SELECT CASE p_index WHEN 0 THEN p_salbaza WHEN 1 THEN p_tarifar WHEN 2 THEN p_salbrut ELSE p_salbazalucrat END
$$;

-- The premium of every person with a pay line in the year: the twelve bases (as sal13_baze
-- gives them) times the percent over 1200 (the monthly average times the percent), in whole
-- lei. Over the whole company at once.
CREATE OR REPLACE FUNCTION :schema.sal13_prime(p_anul integer, p_procent integer, p_index integer)
RETURNS TABLE (idpers integer, prima numeric)
LANGUAGE sql STABLE AS
$$
SELECT x.idpers, :schema.rotunjire_lei(sum(x.baza) * p_procent / 1200)
FROM (SELECT s.idpers,
             :schema.rotunjire_lei(coalesce(:schema.sal13_coloana(p_index, b.salbaza, b.tarifar, b.salbrut, b.salbazalucrat),
                                            :schema.sal13_coloana(p_index, s.salbaza, s.tarifar, s.salbrut, s.salbazalucrat),
                                            0)) AS baza
      FROM :schema.salarizare s
      LEFT JOIN :schema.baze_sal13 b ON b.idpers = s.idpers AND b.anul = s.anul AND b.luna = s.luna
      WHERE s.anul = p_anul AND s.luna BETWEEN 1 AND 12
      UNION ALL
      SELECT b.idpers,
             :schema.rotunjire_lei(coalesce(:schema.sal13_coloana(p_index, b.salbaza, b.tarifar, b.salbrut, b.salbazalucrat), 0))
      FROM :schema.baze_sal13 b
      WHERE b.anul = p_anul
        AND NOT EXISTS (SELECT 1 FROM :schema.salarizare x WHERE x.idpers = b.idpers AND x.anul = b.anul AND x.luna = b.luna)
        AND EXISTS (SELECT 1 FROM :schema.salarizare x WHERE x.idpers = b.idpers AND x.anul = b.anul)) x
GROUP BY x.idpers
$$;

-- The thirteenth-salary sheet of a section (p_idsectie; 0 or below every section) in a month:
-- the persons whose thirteenth salary the validation stored on their pay lines (salariul13 with
-- its net, salariul13net), the one paid apart; an amount typed on the pay line without a net
-- is paid with the pay, on the pay statement. Each contribution on the amount alone at the
-- month's employee rates, by the person's switches; the tax on the amount less them, no
-- deduction; each in whole lei. rest is the net that calcul_stat takes off the month's rest to
-- pay (the same sal13_retineri on the same amount). card: the month's sumasal13 of the
-- person's accounts.
CREATE OR REPLACE FUNCTION :schema.calcul_stat_sal13(p_idsectie integer, p_luna integer, p_anul integer)
RETURNS TABLE (idpers integer, idsectie integer, marca text, nume text, functia text, suma_bruta numeric,
               somaj numeric, pensii numeric, sanatate numeric, impozit numeric, rest numeric, card numeric,
               rest_fara_card numeric)
LANGUAGE sql STABLE AS
$$
SELECT pe.id, pe.idsectie, pe.marca, pe.nume || ' ' || coalesce(pe.prenume, ''), pe.functia, a.suma,
       k.somaj, k.pensii, k.sanatate, k.impozit,
       a.suma - k.somaj - k.pensii - k.sanatate - k.impozit,
       coalesce(cb.card, 0),
       a.suma - k.somaj - k.pensii - k.sanatate - k.impozit - coalesce(cb.card, 0)
FROM (SELECT s.idpers, sum(coalesce(s.salariul13, 0)) AS suma
      FROM :schema.salarizare s
      WHERE s.luna = p_luna AND s.anul = p_anul AND coalesce(s.salariul13net, 0) <> 0
      GROUP BY s.idpers) a
JOIN :schema.personal pe ON pe.id = a.idpers AND (p_idsectie <= 0 OR pe.idsectie = p_idsectie)
LEFT JOIN :schema.parametri p ON p.luna = p_luna AND p.anul = p_anul
LEFT JOIN (SELECT c.idpers, sum(coalesce(c.sumasal13, 0)) AS card
           FROM :schema.conturilabanci c WHERE c.luna = p_luna AND c.anul = p_anul
           GROUP BY c.idpers) cb ON cb.idpers = a.idpers
CROSS JOIN LATERAL :schema.sal13_retineri(a.suma, pe.platestesomaj, pe.platestecas, pe.platestecass, pe.platesteimpozit,
                                          p.procentsomajangajat, p.procentcasangajat, p.procentcassangajat,
                                          p.procentimpozit, p.mod_rotunjire) k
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
-- salariul13 of his pay line of the working month (p_luna, p_anul_curent), replacing what was
-- there (0 for a person without premium), and its net (calcul_stat_sal13's rest, the same
-- sal13_retineri) into salariul13net. Refused, naming them, when persons with a premium also have an
-- other sum of tip 50 (the thirteenth salary) in the month, so that nobody is paid it twice.
-- One statement of the caller: whole or nothing. Returns one row: the persons paid and their
-- gross.
CREATE OR REPLACE FUNCTION :schema.validare_sal13(p_anul integer, p_procent integer, p_luna integer,
                                                  p_anul_curent integer, p_ind integer)
RETURNS TABLE (persoane integer, suma_bruta numeric)
LANGUAGE plpgsql AS
$$
DECLARE
    dubli text;
BEGIN
    PERFORM :schema.sal13_verifica_index(p_ind);
    IF EXISTS (SELECT 1 FROM :schema.alte_sume a WHERE a.luna = p_luna AND a.anul = p_anul_curent AND a.tip = 50
               AND coalesce(a.suma, 0) <> 0) THEN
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
    END IF;

    -- One pay line a person in a month (the table's key): the premium and its net, written
    -- where they differ.
    UPDATE :schema.salarizare s
    SET salariul13 = n.prima, salariul13net = n.neta
    FROM (SELECT pe.id AS idpers, coalesce(v.prima, 0) AS prima,
                 coalesce(v.prima, 0) - k.somaj - k.pensii - k.sanatate - k.impozit AS neta
          FROM :schema.personal pe
          LEFT JOIN :schema.sal13_prime(p_anul, p_procent, p_ind) v ON v.idpers = pe.id
          LEFT JOIN :schema.parametri p ON p.luna = p_luna AND p.anul = p_anul_curent
          CROSS JOIN LATERAL :schema.sal13_retineri(coalesce(v.prima, 0), pe.platestesomaj, pe.platestecas,
                                                    pe.platestecass, pe.platesteimpozit, p.procentsomajangajat,
                                                    p.procentcasangajat, p.procentcassangajat, p.procentimpozit,
                                                    p.mod_rotunjire) k) n
    WHERE s.idpers = n.idpers AND s.luna = p_luna AND s.anul = p_anul_curent
      AND (coalesce(s.salariul13, 0) <> n.prima OR coalesce(s.salariul13net, 0) <> n.neta);

    RETURN QUERY
    SELECT count(*)::integer, coalesce(sum(s.salariul13), 0) FROM :schema.salarizare s
    WHERE s.luna = p_luna AND s.anul = p_anul_curent AND coalesce(s.salariul13, 0) <> 0;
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
