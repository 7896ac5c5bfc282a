-- The arithmetic of one payment of a person paid outside the payroll (convention, authors'
-- rights and the other income types of table dda), for a gross amount g of a month of year
-- p_anul, at the month's employee rates. The statement (calcul_stat_dda) and the form's search
-- of a gross amount from a net one (gross_din_net_dda) both compute through it, so they agree
-- to the leu. Every amount is whole lei, each rounded once, half up: trunc(x + 0.5), in exact
-- decimals. The rules (docs/conventions.md):
--   deduction       D = round(deducere% of g)
--   contribution    B = g - D, at most five average wages (salmediu) except for type 2
--   base            pension base  = B under the pension ceiling (plafon_pensie: 1 the minimum
--                   wage, 2 twelve minimum wages, 3 suma_plafon_pensie), health base = B under
--                   the health ceiling (plafon_sanatate: 1 the minimum wage, 2 a third of it,
--                   3 twelve minimum wages, 4 suma_plafon_sanatate); unemployment on B
--   contributions   each owed one is round(rate% of its base), at least 1 leu on a base above 0
--                   with a rate above 0; K their sum
--   tax base        T = g; years 2012 to 2017 with tax 10 %: g - K; from 2016 type 2: g - D - K;
--                   from 2018 types 2, 4, 8: g - D (the later rule that applies wins); never
--                   below 0
--   tax             round(procentimpozit% of T); net = g - K - tax
-- Each step is computed once per payment (the OFFSET 0 fences keep the planner from copying a
-- step into every later one), in four levels: gross, deduction and contribution base; the
-- ceilings' bases and the contributions; their sum, the tax base and the tax; the net. A
-- contribution, whose amount is above 0 there, rounds with round(), which is trunc(x + 0.5)
-- for it, and takes its rate as a fraction (rate * 0.01, folded once when the rates are
-- constants of the query); a deduction or tax of 0 % is 0 without arithmetic.
CREATE OR REPLACE FUNCTION :schema.calcul_plata_dda(
    g numeric, p_anul integer, p_tip integer, p_deducere numeric, p_procentimpozit numeric,
    p_platestesomaj boolean, p_platestepensie boolean, p_platestesanatate boolean,
    p_plafon_pensie integer, p_suma_plafon_pensie numeric,
    p_plafon_sanatate integer, p_suma_plafon_sanatate numeric,
    p_salmediu numeric, p_salminim numeric,
    p_rata_somaj numeric, p_rata_cas numeric, p_rata_cass numeric)
RETURNS TABLE (sumadeducere numeric, baza numeric, baza_pensie numeric, baza_sanatate numeric,
               somaj numeric, cas numeric, cass numeric, baza_impozit numeric, impozit numeric,
               salnet numeric)
LANGUAGE sql IMMUTABLE AS
$$
SELECT d.d, d.b, c.bp, c.bs, c.so, c.ca, c.cs, t.t, t.i, d.g - t.k - t.i
FROM (
    SELECT v.g, v.d, CASE WHEN coalesce(p_tip, 0) <> 2 AND coalesce(p_salmediu, 0) > 0
                          THEN least(v.g - v.d, 5 * p_salmediu) ELSE v.g - v.d END AS b
    FROM (SELECT coalesce(g, 0) AS g,
                 CASE WHEN coalesce(p_deducere, 0) = 0 THEN 0
                      ELSE trunc(p_deducere * coalesce(g, 0) * 0.01 + 0.5) END AS d OFFSET 0) AS v OFFSET 0) AS d
CROSS JOIN LATERAL (
    SELECT p.bp, p.bs,
           CASE WHEN coalesce(p_platestesomaj, false) AND d.b > 0 AND coalesce(p_rata_somaj, 0) > 0
                THEN greatest(round(d.b * (p_rata_somaj * 0.01)), 1) ELSE 0 END AS so,
           CASE WHEN coalesce(p_platestepensie, false) AND p.bp > 0 AND coalesce(p_rata_cas, 0) > 0
                THEN greatest(round(p.bp * (p_rata_cas * 0.01)), 1) ELSE 0 END AS ca,
           CASE WHEN coalesce(p_platestesanatate, false) AND p.bs > 0 AND coalesce(p_rata_cass, 0) > 0
                THEN greatest(round(p.bs * (p_rata_cass * 0.01)), 1) ELSE 0 END AS cs
    FROM (SELECT
        CASE coalesce(p_plafon_pensie, 0)
               WHEN 1 THEN least(d.b, coalesce(p_salminim, d.b))
               WHEN 2 THEN least(d.b, coalesce(12 * p_salminim, d.b))
               WHEN 3 THEN least(d.b, coalesce(p_suma_plafon_pensie, d.b))
               ELSE d.b END AS bp,
        CASE coalesce(p_plafon_sanatate, 0)
               WHEN 1 THEN least(d.b, coalesce(p_salminim, d.b))
               WHEN 2 THEN least(d.b, coalesce(trunc(p_salminim / 3.0 + 0.5), d.b))
               WHEN 3 THEN least(d.b, coalesce(12 * p_salminim, d.b))
               WHEN 4 THEN least(d.b, coalesce(p_suma_plafon_sanatate, d.b))
               ELSE d.b END AS bs OFFSET 0) AS p OFFSET 0) AS c
CROSS JOIN LATERAL (
    SELECT x.k, x.t, CASE WHEN coalesce(p_procentimpozit, 0) = 0 THEN 0
                          ELSE trunc(p_procentimpozit * x.t * 0.01 + 0.5) END AS i
    FROM (SELECT k.k, greatest(CASE
        WHEN p_anul >= 2018 AND p_tip IN (2, 4, 8) THEN d.g - d.d
        WHEN p_anul >= 2016 AND p_tip = 2 THEN d.g - d.d - k.k
        WHEN p_anul BETWEEN 2012 AND 2017 AND p_procentimpozit = 10 THEN d.g - k.k
        ELSE d.g END, 0) AS t FROM (SELECT c.so + c.ca + c.cs AS k OFFSET 0) AS k OFFSET 0) AS x OFFSET 0) AS t
$$;
