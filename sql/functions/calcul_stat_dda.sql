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
-- wage, twelve of them and a third of it, each rate as a fraction) are computed once, in r.
-- The gross, the percentages and so the deduction, the tax base and the tax are whole numbers
-- here, computed in bigint: trunc(p * x * 0.01 + 0.5) is (p * x + 50) / 100, both rounding
-- toward zero; the contribution bases, which a ceiling or the average wage may make fractional,
-- and the contributions stay exact decimals. Each step is computed once (the OFFSET 0 levels:
-- the gross, deduction and base; the ceilings' bases and the contributions; their sum and the
-- tax base; the tax and the net).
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
SELECT x.id, x.nume, x.prenume, x.cnp, x.idsectie, x.tip, x.tip_plata, x.deducere::numeric,
       x.procentimpozit::numeric, x.fs, x.fp, x.fh, x.idcasaasigurari, x.luna_venit, x.g::numeric,
       x.dd::numeric, x.b, x.so, x.ca, x.cs, x.i::numeric, (x.g - x.k - x.i)::numeric, x.card,
       (x.g - x.k - x.i) - x.card, x.dataangajarii, x.dataplecarii, x.zile, x.bs, x.t::numeric, x.pp,
       x.suma_plafon_pensie, x.ps, x.suma_plafon_sanatate, x.debit_impozit
FROM (
    SELECT t.*, CASE WHEN coalesce(t.procentimpozit, 0) = 0 THEN 0
                     ELSE (t.procentimpozit::bigint * t.t + 50) / 100 END AS i
    FROM (
        SELECT c.*, (c.so + c.ca + c.cs)::bigint AS k, greatest(CASE
            WHEN p_anul >= 2018 AND c.tip IN (2, 4, 8) THEN c.g - c.dd
            WHEN p_anul >= 2016 AND c.tip = 2 THEN c.g - c.dd - (c.so + c.ca + c.cs)::bigint
            WHEN p_anul BETWEEN 2012 AND 2017 AND c.procentimpozit = 10 THEN c.g - (c.so + c.ca + c.cs)::bigint
            ELSE c.g END, 0) AS t
        FROM (
            SELECT v.*,
                CASE WHEN v.fs AND v.b > 0 AND v.rs > 0 THEN greatest(round(v.b * v.rs), 1) ELSE 0 END AS so,
                CASE WHEN v.fp AND v.rp > 0 AND v.bp > 0 THEN greatest(round(v.bp * v.rp), 1) ELSE 0 END AS ca,
                CASE WHEN v.fh AND v.rh > 0 AND v.bs > 0 THEN greatest(round(v.bs * v.rh), 1) ELSE 0 END AS cs
            FROM (
                SELECT u.*,
                    CASE u.pp WHEN 1 THEN least(u.b, coalesce(u.m1, u.b))
                              WHEN 2 THEN least(u.b, coalesce(u.m12, u.b))
                              WHEN 3 THEN least(u.b, coalesce(u.suma_plafon_pensie, u.b))
                              ELSE u.b END AS bp,
                    CASE u.ps WHEN 1 THEN least(u.b, coalesce(u.m1, u.b))
                              WHEN 2 THEN least(u.b, coalesce(u.m3, u.b))
                              WHEN 3 THEN least(u.b, coalesce(u.m12, u.b))
                              WHEN 4 THEN least(u.b, coalesce(u.suma_plafon_sanatate, u.b))
                              ELSE u.b END AS bs
                FROM (
                    SELECT a.*, CASE WHEN coalesce(a.tip, 0) <> 2 AND a.cap > 0
                                     THEN least((a.g - a.dd)::numeric, a.cap)
                                     ELSE (a.g - a.dd)::numeric END AS b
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
                               d.suma_plafon_sanatate, coalesce(s.debit_impozit, 0) AS debit_impozit,
                               r.cap, r.m1, r.m3, r.m12, r.rs, r.rp, r.rh
                        FROM :schema.dda AS d
                        JOIN :schema.sdda AS s ON s.idpers = d.id AND s.luna = p_luna AND s.anul = p_anul
                        CROSS JOIN (
                            SELECT 5 * p.salmediu AS cap, p.salminim::numeric AS m1,
                                   trunc(p.salminim::numeric / 3.0 + 0.5) AS m3, 12 * p.salminim::numeric AS m12,
                                   p.procentsomajangajat * 0.01 AS rs, p.procentcasangajat * 0.01 AS rp,
                                   p.procentcassangajat * 0.01 AS rh
                            FROM (SELECT 1) AS one
                            LEFT JOIN :schema.parametri AS p ON p.luna = p_luna AND p.anul = p_anul
                            OFFSET 0) AS r
                        ORDER BY d.id OFFSET 0) AS a
                    OFFSET 0) AS u
                OFFSET 0) AS v
            OFFSET 0) AS c
        OFFSET 0) AS t
    OFFSET 0) AS x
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
