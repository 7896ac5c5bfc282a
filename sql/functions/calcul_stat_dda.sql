-- The statement of the persons paid outside the payroll in a month: one row per person with a
-- payment row (sdda) in the month, in the order the persons were entered (idpers). The amounts
-- follow the rules of calcul_plata_dda at the month's rates (parametri of p_luna, p_anul; a month
-- without parameters has no rates and so no contributions). baza is the contribution base,
-- baza_sanatate the health one, baza_impozit the tax base; salnet = venit - contributions - tax
-- and restplata = salnet - suma_card. The card part, the days and the income month are as entered.
--
-- It is calcul_plata_dda computed for the whole month at once (a test holds the two equal, row
-- for row): a plain SQL query the server inlines into its caller, with no per-person function
-- call and no stored intermediate rows. The month's values (five average wages, the minimum
-- wage, twelve of them and a third of it, each rate as a fraction, whether there is a cap and
-- each rate is above 0) are computed once, in r. The gross, the percentages and so the
-- deduction, the tax base and the tax are whole numbers here, computed in bigint:
-- trunc(p * x * 0.01 + 0.5) is (p * x + 50) / 100, both rounding toward zero; the contribution
-- bases, which a ceiling or the average wage may make fractional, and the contributions stay
-- exact decimals. Each step is computed once, in the OFFSET 0 levels: the gross and the
-- deduction (j); the contribution base (a); the ceilings' bases (u); the contributions (v);
-- their sum, the tax base and the tax (t, the tax base written twice rather than in a level of
-- its own: it is a few whole-number operations); the net (the outer select). Being inlined, it runs
-- with its caller's settings: its estimate stays far below the server's JIT threshold at any
-- month of a few tens of thousands of persons.
CREATE OR REPLACE FUNCTION :schema.calcul_stat_dda(p_luna integer, p_anul integer)
RETURNS TABLE (idpers integer, nume text, prenume text, cnp text, idsectie integer, tip integer,
               tip_plata integer, deducere numeric, procentimpozit numeric,
               platestesomaj boolean, platestepensie boolean, platestesanatate boolean,
               idcasaasigurari integer, luna_venit integer, venit numeric, sumadeducere numeric,
               baza numeric, somaj numeric, cas numeric, cass numeric, impozit numeric,
               salnet numeric, suma_card numeric, restplata numeric,
               dataangajarii date, dataplecarii date, zile integer, baza_sanatate numeric,
               baza_impozit numeric, plafon_pensie integer, suma_plafon_pensie numeric,
               plafon_sanatate integer, suma_plafon_sanatate numeric, debit_impozit numeric)
LANGUAGE sql STABLE AS
$$
SELECT t.id, t.nume, t.prenume, t.cnp, t.idsectie, t.tip, t.tip_plata, t.deducere::numeric,
       t.procentimpozit::numeric, t.fs, t.fp, t.fh, t.idcasaasigurari, t.luna_venit, t.g::numeric,
       t.dd::numeric, t.b, t.so, t.ca, t.cs, t.i::numeric, (t.g - t.k - t.i)::numeric, t.card,
       (t.g - t.k - t.i) - t.card, t.dataangajarii, t.dataplecarii, t.zile, t.bs, t.t::numeric, t.pp,
       t.suma_plafon_pensie, t.ps, t.suma_plafon_sanatate, t.debit_impozit
FROM (
    SELECT v.*, (v.so + v.ca + v.cs)::bigint AS k, greatest(CASE
            WHEN p_anul >= 2018 AND v.tip IN (2, 4, 8) THEN v.g - v.dd
            WHEN p_anul >= 2016 AND v.tip = 2 THEN v.g - v.dd - (v.so + v.ca + v.cs)::bigint
            WHEN p_anul BETWEEN 2012 AND 2017 AND v.procentimpozit = 10 THEN v.g - (v.so + v.ca + v.cs)::bigint
            ELSE v.g END, 0) AS t,
           CASE WHEN coalesce(v.procentimpozit, 0) = 0 THEN 0
                ELSE (v.procentimpozit::bigint * greatest(CASE
                    WHEN p_anul >= 2018 AND v.tip IN (2, 4, 8) THEN v.g - v.dd
                    WHEN p_anul >= 2016 AND v.tip = 2 THEN v.g - v.dd - (v.so + v.ca + v.cs)::bigint
                    WHEN p_anul BETWEEN 2012 AND 2017 AND v.procentimpozit = 10 THEN v.g - (v.so + v.ca + v.cs)::bigint
                    ELSE v.g END, 0) + 50) / 100 END AS i
    FROM (
        SELECT u.*,
            CASE WHEN u.fs AND u.arers AND u.b > 0 THEN greatest(round(u.b * u.rs), 1) ELSE 0 END AS so,
            CASE WHEN u.fp AND u.arerp AND u.bp > 0 THEN greatest(round(u.bp * u.rp), 1) ELSE 0 END AS ca,
            CASE WHEN u.fh AND u.arerh AND u.bs > 0 THEN greatest(round(u.bs * u.rh), 1) ELSE 0 END AS cs
        FROM (
            SELECT a.*, CASE a.pp WHEN 1 THEN least(a.b, coalesce(a.m1, a.b))
                                  WHEN 2 THEN least(a.b, coalesce(a.m12, a.b))
                                  WHEN 3 THEN least(a.b, coalesce(a.suma_plafon_pensie, a.b))
                                  ELSE a.b END AS bp,
                        CASE a.ps WHEN 1 THEN least(a.b, coalesce(a.m1, a.b))
                                  WHEN 2 THEN least(a.b, coalesce(a.m3, a.b))
                                  WHEN 3 THEN least(a.b, coalesce(a.m12, a.b))
                                  WHEN 4 THEN least(a.b, coalesce(a.suma_plafon_sanatate, a.b))
                                  ELSE a.b END AS bs
                FROM (
                    SELECT j.*, r.*, CASE WHEN r.plafonat AND coalesce(j.tip, 0) <> 2
                                     THEN least((j.g - j.dd)::numeric, r.cap)
                                     ELSE (j.g - j.dd)::numeric END AS b
                    FROM (
                        SELECT d.id, d.nume, d.prenume, d.cnp, d.idsectie, d.tip, d.tip_plata, d.deducere,
                               d.procentimpozit, coalesce(d.platestesomaj, false) AS fs,
                               coalesce(d.platestepensie, false) AS fp, coalesce(d.platestesanatate, false) AS fh,
                               d.idcasaasigurari, s.luna_venit, coalesce(s.venit, 0)::bigint AS g,
                               coalesce(s.suma_card, 0) AS card,
                               CASE WHEN coalesce(d.deducere, 0) = 0 THEN 0
                                    ELSE (d.deducere::bigint * coalesce(s.venit, 0) + 50) / 100 END AS dd,
                               d.dataangajarii, d.dataplecarii, s.zile, coalesce(d.plafon_pensie, 0) AS pp,
                               d.suma_plafon_pensie, coalesce(d.plafon_sanatate, 0) AS ps,
                               d.suma_plafon_sanatate, coalesce(s.debit_impozit, 0) AS debit_impozit
                        FROM :schema.dda AS d
                        JOIN :schema.sdda AS s ON s.idpers = d.id AND s.luna = p_luna AND s.anul = p_anul
                        ORDER BY d.id OFFSET 0) AS j
                    CROSS JOIN (
                        SELECT 5 * p.salmediu AS cap, coalesce(p.salmediu > 0, false) AS plafonat,
                               p.salminim::numeric AS m1, trunc(p.salminim::numeric / 3.0 + 0.5) AS m3,
                               12 * p.salminim::numeric AS m12,
                               p.procentsomajangajat * 0.01 AS rs, coalesce(p.procentsomajangajat > 0, false) AS arers,
                               p.procentcasangajat * 0.01 AS rp, coalesce(p.procentcasangajat > 0, false) AS arerp,
                               p.procentcassangajat * 0.01 AS rh, coalesce(p.procentcassangajat > 0, false) AS arerh
                        FROM (SELECT 1) AS one
                        LEFT JOIN :schema.parametri AS p ON p.luna = p_luna AND p.anul = p_anul
                        OFFSET 0) AS r
                    OFFSET 0) AS a
            OFFSET 0) AS u
        OFFSET 0) AS v
    OFFSET 0) AS t
$$;

-- The gross amount whose payment nets p_net for person p_idpers in month p_luna of p_anul,
-- searched as the entry form always searched it (start at twice the net, steps of 1000 divided
-- by 10 at each change of direction, at most 5000 passes), each candidate computed by
-- calcul_plata_dda, the statement's own arithmetic. NULL when no gross nets exactly p_net.
CREATE OR REPLACE FUNCTION :schema.brut_din_net_dda(p_idpers integer, p_luna integer, p_anul integer,
                                                     p_net numeric)
RETURNS numeric LANGUAGE plpgsql STABLE SET jit = off AS
$$
DECLARE
    d record;
    p record;
    g numeric := 2 * p_net;
    pas numeric := 1000;
    dir integer := 0;
    prev integer := 0;
    net numeric;
BEGIN
    SELECT * INTO d FROM :schema.dda WHERE id = p_idpers;
    IF NOT FOUND THEN
        RETURN NULL;
    END IF;
    SELECT salmediu, salminim, procentsomajangajat, procentcasangajat, procentcassangajat INTO p
      FROM :schema.parametri WHERE luna = p_luna AND anul = p_anul;
    FOR trecere IN 1..5000 LOOP
        SELECT c.salnet INTO net FROM :schema.calcul_plata_dda(
            g, p_anul, d.tip, d.deducere::numeric, d.procentimpozit::numeric,
            d.platestesomaj, d.platestepensie, d.platestesanatate,
            d.plafon_pensie, d.suma_plafon_pensie, d.plafon_sanatate, d.suma_plafon_sanatate,
            p.salmediu, p.salminim::numeric, p.procentsomajangajat, p.procentcasangajat,
            p.procentcassangajat) AS c;
        IF net = p_net THEN
            RETURN g;
        ELSIF net > p_net THEN
            g := g - pas;
            dir := 1;
        ELSE
            g := g + pas;
            dir := 0;
        END IF;
        IF dir <> prev THEN
            pas := trunc(pas / 10);
            IF pas = 0 THEN pas := 1; END IF;
        END IF;
        prev := dir;
    END LOOP;
    RETURN NULL;
END
$$;
