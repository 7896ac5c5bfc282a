-- The arithmetic of the persons paid outside the payroll (conventions, authors' rights and the
-- other income types of table dda). The rules are written here once, in calcul_dda; the
-- statement (calcul_stat_dda), one payment (calcul_plata_dda) and through it the search of a
-- gross amount from a net one (brut_din_net_dda) all compute through it, so they agree to the
-- leu. The rules (docs/conventions.md), every amount whole lei rounded once, half up:
-- trunc(x + 0.5), in exact decimals:
--   deduction       D = round(deducere% of g)
--   contribution    B = g - D, at most five average wages (salmediu) except for type 2
--   base            pension base  = B under the pension ceiling (plafon_pensie: 1 the minimum
--                   wage, 2 twelve minimum wages, 3 suma_plafon_pensie), health base = B under
--                   the health ceiling (plafon_sanatate: 1 the minimum wage, 2 a third of it,
--                   3 twelve minimum wages, 4 suma_plafon_sanatate); unemployment on B
--   contributions   each owed one is round(rate% of its base), at least 1 leu on a base above 0
--                   with a rate above 0; K their sum; none on a civil convention (type 1) from
--                   2018, income from other sources (Codul fiscal art. 114, 137, 155, 174^1)
--   tax base        T = g; years 2012 to 2017 with tax 10 %: g - K; from 2016 type 2: g - D - K;
--                   from 2018 types 2, 4, 8: g - D (the later rule that applies wins); never
--                   below 0
--   tax             round(procentimpozit% of T); net = g - K - tax
--
-- All three are plain SQL functions of one SELECT (not strict, no SET, not security definer),
-- which the server inlines into the query that calls them: the statement's month is one query
-- with no function call per person.

-- The month's values the arithmetic reads, from the month's parameters (parametri): five
-- average wages (NULL when the average wage is not above 0: no cap), the minimum wage, a third
-- of it rounded, twelve of them, and each employee rate as a fraction (NULL when the rate is
-- not above 0: that contribution is not owed). A month's caller computes them once.
CREATE OR REPLACE FUNCTION :schema.valori_luna_dda(
    p_salmediu numeric, p_salminim numeric,
    p_rata_somaj numeric, p_rata_cas numeric, p_rata_cass numeric)
RETURNS TABLE (plafon numeric, salminim numeric, salminim_treime numeric, salminim_12 numeric,
               rata_somaj numeric, rata_cas numeric, rata_cass numeric)
LANGUAGE sql IMMUTABLE AS
$$
SELECT CASE WHEN p_salmediu > 0 THEN 5 * p_salmediu END, p_salminim,
       trunc(p_salminim / 3.0 + 0.5), 12 * p_salminim,
       CASE WHEN p_rata_somaj > 0 THEN p_rata_somaj * 0.01 END,
       CASE WHEN p_rata_cas > 0 THEN p_rata_cas * 0.01 END,
       CASE WHEN p_rata_cass > 0 THEN p_rata_cass * 0.01 END
$$;

-- One payment of gross g in a month of year p_anul, at the month's values of valori_luna_dda
-- (the p_luna_* arguments). Each step is computed once (the OFFSET 0 fences keep the planner
-- from copying a step into every later one): the gross, the deduction and the contribution
-- base (a; the deduction, a few whole-number operations, is written into the base rather than
-- paid a level of its own); the ceilings' bases (u; least() passes over a ceiling that is
-- NULL); the contributions (v); their sum, the tax base and the tax (x, the tax base written
-- twice likewise); the net (the outer select). The gross and the percentages are
-- whole numbers, and so are the deduction, the tax base and the tax: they are computed in
-- bigint, trunc(p * x * 0.01 + 0.5) being (p * x + 50) / 100 (both round toward zero); the
-- contribution bases, which a ceiling or the average wage may make fractional, and the
-- contributions are exact decimals. A contribution, whose base is above 0 there, rounds with
-- round(), which is trunc(x + 0.5) for it; a deduction or tax of 0 % is 0 without arithmetic.
CREATE OR REPLACE FUNCTION :schema.calcul_dda(
    g bigint, p_anul integer, p_tip integer, p_deducere integer, p_procentimpozit integer,
    p_platestesomaj boolean, p_platestepensie boolean, p_platestesanatate boolean,
    p_plafon_pensie integer, p_suma_plafon_pensie numeric,
    p_plafon_sanatate integer, p_suma_plafon_sanatate numeric,
    p_luna_plafon numeric, p_luna_salminim numeric, p_luna_salminim_treime numeric,
    p_luna_salminim_12 numeric, p_luna_rata_somaj numeric, p_luna_rata_cas numeric,
    p_luna_rata_cass numeric)
RETURNS TABLE (sumadeducere numeric, baza numeric, baza_pensie numeric, baza_sanatate numeric,
               somaj numeric, cas numeric, cass numeric, baza_impozit numeric, impozit numeric,
               salnet numeric)
LANGUAGE sql IMMUTABLE AS
$$
SELECT x.d::numeric, x.b, x.bp, x.bs, x.so, x.ca, x.cs, x.t::numeric, x.i::numeric,
       (x.g - x.k - x.i)::numeric
FROM (
    SELECT v.*, (v.so + v.ca + v.cs)::bigint AS k, greatest(CASE
            WHEN p_anul >= 2018 AND p_tip IN (2, 4, 8) THEN v.g - v.d
            WHEN p_anul >= 2016 AND p_tip = 2 THEN v.g - v.d - (v.so + v.ca + v.cs)::bigint
            WHEN p_anul BETWEEN 2012 AND 2017 AND p_procentimpozit = 10 THEN v.g - (v.so + v.ca + v.cs)::bigint
            ELSE v.g END, 0) AS t,
        CASE WHEN coalesce(p_procentimpozit, 0) = 0 THEN 0
             ELSE (p_procentimpozit::bigint * greatest(CASE
            WHEN p_anul >= 2018 AND p_tip IN (2, 4, 8) THEN v.g - v.d
            WHEN p_anul >= 2016 AND p_tip = 2 THEN v.g - v.d - (v.so + v.ca + v.cs)::bigint
            WHEN p_anul BETWEEN 2012 AND 2017 AND p_procentimpozit = 10 THEN v.g - (v.so + v.ca + v.cs)::bigint
            ELSE v.g END, 0) + 50) / 100 END AS i
    FROM (
        SELECT u.*,
           CASE WHEN p_platestesomaj AND u.b > 0 AND p_luna_rata_somaj IS NOT NULL AND u.retinut
                THEN greatest(round(u.b * p_luna_rata_somaj), 1) ELSE 0 END AS so,
           CASE WHEN p_platestepensie AND u.bp > 0 AND p_luna_rata_cas IS NOT NULL AND u.retinut
                THEN greatest(round(u.bp * p_luna_rata_cas), 1) ELSE 0 END AS ca,
           CASE WHEN p_platestesanatate AND u.bs > 0 AND p_luna_rata_cass IS NOT NULL AND u.retinut
                THEN greatest(round(u.bs * p_luna_rata_cass), 1) ELSE 0 END AS cs
        FROM (
            SELECT a.*,
                CASE p_plafon_pensie
                    WHEN 1 THEN least(a.b, p_luna_salminim)
                    WHEN 2 THEN least(a.b, p_luna_salminim_12)
                    WHEN 3 THEN least(a.b, p_suma_plafon_pensie)
                    ELSE a.b END AS bp,
                CASE p_plafon_sanatate
                    WHEN 1 THEN least(a.b, p_luna_salminim)
                    WHEN 2 THEN least(a.b, p_luna_salminim_treime)
                    WHEN 3 THEN least(a.b, p_luna_salminim_12)
                    WHEN 4 THEN least(a.b, p_suma_plafon_sanatate)
                    ELSE a.b END AS bs,
                -- a civil convention (type 1) from 2018 is income from other sources: the payer
                -- withholds no contribution on it, whatever the person's flags
                (p_tip = 1 AND p_anul >= 2018) IS NOT TRUE AS retinut
            FROM (
                SELECT j.g, j.d, CASE WHEN p_tip = 2 THEN (j.g - j.d)::numeric
                                      ELSE least((j.g - j.d)::numeric, p_luna_plafon) END AS b
                FROM (
                    SELECT coalesce(g, 0) AS g,
                           CASE WHEN coalesce(p_deducere, 0) = 0 THEN 0
                                ELSE (p_deducere::bigint * coalesce(g, 0) + 50) / 100 END AS d
                    ) AS j
                OFFSET 0) AS a
            OFFSET 0) AS u
        OFFSET 0) AS v
    OFFSET 0) AS x
$$;

-- One payment of gross g of a month of year p_anul at the month's parameters (the average and
-- minimum wage, the employee rates of unemployment, pension and health), as the form's search
-- of a gross amount from a net one computes it. A payment is whole lei, as sdda.venit and the
-- percentages of dda are: g and the percentages are taken as whole numbers.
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
SELECT c.*
FROM :schema.valori_luna_dda(p_salmediu, p_salminim, p_rata_somaj, p_rata_cas, p_rata_cass) AS l
CROSS JOIN LATERAL :schema.calcul_dda(
    g::bigint, p_anul, p_tip, p_deducere::integer, p_procentimpozit::integer, p_platestesomaj, p_platestepensie,
    p_platestesanatate, p_plafon_pensie, p_suma_plafon_pensie, p_plafon_sanatate,
    p_suma_plafon_sanatate, l.plafon, l.salminim, l.salminim_treime, l.salminim_12,
    l.rata_somaj, l.rata_cas, l.rata_cass) AS c
$$;
