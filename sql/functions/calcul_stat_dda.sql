-- The statement of the persons paid outside the payroll in a month: one row per person with a
-- payment row (sdda) in the month, in the order the persons were entered (idpers). The amounts
-- follow the rules of calcul_dda at the month's rates (parametri of p_luna, p_anul; a month
-- without parameters has no rates and so no contributions). baza is the contribution base,
-- baza_sanatate the health one, baza_impozit the tax base; salnet = venit - contributions - tax
-- and restplata = salnet - suma_card. The card part, the days and the income month are as entered.
--
-- The amounts are calcul_dda's, the one arithmetic (calcul_plata_dda.sql), at the month's
-- values of valori_luna_dda worked out once (r) and each person's own values, as
-- calcul_plata_dda computes one payment. All are plain SQL functions the server inlines into
-- the caller's query: no function call per person, no stored intermediate rows; being inlined,
-- it runs with its caller's settings, and its estimate stays far below the server's JIT
-- threshold at any month of a few tens of thousands of persons.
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
SELECT d.id, d.nume, d.prenume, d.cnp, d.idsectie, d.tip, d.tip_plata, d.deducere::numeric,
       d.procentimpozit::numeric, coalesce(d.platestesomaj, false), coalesce(d.platestepensie, false),
       coalesce(d.platestesanatate, false), d.idcasaasigurari, s.luna_venit,
       coalesce(s.venit, 0)::numeric, c.sumadeducere, c.baza, c.somaj, c.cas, c.cass, c.impozit, c.salnet,
       coalesce(s.suma_card, 0), c.salnet - coalesce(s.suma_card, 0), d.dataangajarii, d.dataplecarii, s.zile,
       c.baza_sanatate, c.baza_impozit, coalesce(d.plafon_pensie, 0), d.suma_plafon_pensie,
       coalesce(d.plafon_sanatate, 0), d.suma_plafon_sanatate, coalesce(s.debit_impozit, 0)
FROM :schema.dda AS d
JOIN :schema.sdda AS s ON s.idpers = d.id AND s.luna = p_luna AND s.anul = p_anul
CROSS JOIN (SELECT l.*
            FROM (SELECT 1) AS one
            LEFT JOIN :schema.parametri AS p ON p.luna = p_luna AND p.anul = p_anul
            CROSS JOIN LATERAL :schema.valori_luna_dda(p.salmediu, p.salminim::numeric, p.procentsomajangajat,
                                                        p.procentcasangajat, p.procentcassangajat) AS l
            OFFSET 0) AS r
CROSS JOIN LATERAL :schema.calcul_dda(
    s.venit, p_anul, d.tip, d.deducere, d.procentimpozit, d.platestesomaj, d.platestepensie, d.platestesanatate,
    d.plafon_pensie, d.suma_plafon_pensie, d.plafon_sanatate, d.suma_plafon_sanatate,
    r.plafon, r.salminim, r.salminim_treime, r.salminim_12, r.rata_somaj, r.rata_cas, r.rata_cass) AS c
ORDER BY d.id
$$;

-- The gross amount whose payment nets p_net for person p_idpers in month p_luna of p_anul,
-- searched as the entry form always searched it (start at twice the net, steps of 1000 divided
-- by 10 at each change of direction, at most 5000 passes), each candidate computed by
-- calcul_plata_dda (calcul_dda, the statement's arithmetic). NULL when no gross nets exactly p_net.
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
