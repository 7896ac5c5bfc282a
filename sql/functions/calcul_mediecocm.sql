-- The cap of a month's sick-pay base: twelve gross minimum wages of that month (the month's
-- parametri row, else the law's value at its first day); null when neither knows the wage.
CREATE OR REPLACE FUNCTION :schema.plafon_baza_cm(p_luna integer, p_anul integer)
RETURNS numeric LANGUAGE sql STABLE AS
$$
SELECT 12 * coalesce(
    (SELECT nullif(p.salminim, 0)::numeric FROM :schema.parametri p WHERE p.luna = p_luna AND p.anul = p_anul LIMIT 1),
    (SELECT nullif(v.valoare, '')::numeric FROM :schema.valori_legale v
     WHERE v.coloana = 'salminim' AND v.valabil_dela <= make_date(p_anul, p_luna, 1)
       AND (v.valabil_panala IS NULL OR v.valabil_panala >= make_date(p_anul, p_luna, 1))
     ORDER BY v.valabil_dela DESC LIMIT 1))
$$;

-- The income of a month capped as baza_cm_plafonata below caps it, the month's cap given
-- (plafon_baza_cm; null when the month's wage is not known, which leaves the amount as it is).
-- A statement that caps the amounts of many persons in one month reads the cap once: the
-- planner cannot put plafon_baza_cm inline (it reads tables), and called for each amount it
-- costs about 7 µs (70 ms for the 10,000 persons of a month close).
CREATE OR REPLACE FUNCTION :schema.baza_cm_plafonata(p_suma numeric, p_plafon numeric)
RETURNS numeric LANGUAGE sql IMMUTABLE AS
$$
SELECT CASE WHEN p_suma IS NULL THEN NULL ELSE least(p_suma, coalesce(p_plafon, p_suma)) END
$$;

-- A month's income as it enters the sick-pay base: at most twelve minimum wages of that
-- month, whatever the days it was earned in. Every path that puts a month into a base (the
-- month close, the take-over from the pay lines, the typed base, the average below) goes
-- through this one routine, on exact decimals.
CREATE OR REPLACE FUNCTION :schema.baza_cm_plafonata(p_suma numeric, p_luna integer, p_anul integer)
RETURNS numeric LANGUAGE sql STABLE AS
$$
SELECT CASE WHEN p_luna IS NULL OR p_anul IS NULL OR p_luna NOT BETWEEN 1 AND 12 THEN p_suma
            ELSE :schema.baza_cm_plafonata(p_suma, :schema.plafon_baza_cm(p_luna, p_anul)) END
$$;

-- The months of a person's rolling base before the month (p_luna, p_anul), each capped:
-- their position in the base row, month, year, days and capped base, and how many months
-- before (p_luna, p_anul) each lies.
CREATE OR REPLACE FUNCTION :schema.luni_baza_cm(p_idpers integer, p_luna integer, p_anul integer)
RETURNS TABLE (ord bigint, luna integer, anul integer, zile integer, baza numeric, vechime integer)
LANGUAGE sql STABLE AS
$$
SELECT l.ord, l.luna, l.anul, coalesce(l.zile, 0), coalesce(:schema.baza_cm_plafonata(l.baza, l.luna, l.anul), 0),
       (p_anul * 12 + p_luna) - (l.anul * 12 + l.luna)
FROM :schema.bazacalcul b
CROSS JOIN LATERAL unnest(
    ARRAY[b.luna1, b.luna2, b.luna3, b.luna4, b.luna5, b.luna6,
          b.luna7, b.luna8, b.luna9, b.luna10, b.luna11, b.luna12],
    ARRAY[b.anul1, b.anul2, b.anul3, b.anul4, b.anul5, b.anul6,
          b.anul7, b.anul8, b.anul9, b.anul10, b.anul11, b.anul12],
    ARRAY[b.bazacm1, b.bazacm2, b.bazacm3, b.bazacm4, b.bazacm5, b.bazacm6,
          b.bazacm7, b.bazacm8, b.bazacm9, b.bazacm10, b.bazacm11, b.bazacm12],
    ARRAY[b.zc1, b.zc2, b.zc3, b.zc4, b.zc5, b.zc6,
          b.zc7, b.zc8, b.zc9, b.zc10, b.zc11, b.zc12]
) WITH ORDINALITY AS l(luna, anul, baza, zile, ord)
WHERE b.idpers = p_idpers
$$;

-- The daily average of sick pay for a person and the month a leave starts in, from the
-- rolling base bazacalcul: the contribution bases (bazacm, each capped at twelve minimum
-- wages of its month) and days (zc) of the last six months with contribution before that
-- month, looked for among the twelve months the base keeps (only the last six calendar
-- months when parametri.medie_cm_fara_imprumut is set).
--   mediecm  the base divided by its days (0 when there are none)
--   bazacm   the sum of the bases taken, whole lei
--   zilecm   the days taken
CREATE OR REPLACE FUNCTION :schema.calcul_mediecocm(p_idpers integer, p_luna integer, p_anul integer)
RETURNS TABLE (mediecm numeric, bazacm integer, zilecm numeric)
LANGUAGE sql STABLE AS
$$
WITH alese AS (
    SELECT l.baza, l.zile
    FROM :schema.luni_baza_cm(p_idpers, p_luna, p_anul) l
    LEFT JOIN :schema.parametri p ON p.luna = p_luna AND p.anul = p_anul
    WHERE l.vechime BETWEEN 1 AND 12 AND l.zile > 0
      AND (NOT coalesce(p.medie_cm_fara_imprumut, false) OR l.vechime <= 6)
    ORDER BY l.vechime
    LIMIT 6
)
SELECT CASE WHEN coalesce(sum(zile), 0) > 0 THEN sum(baza)::numeric / sum(zile) ELSE 0 END,
       trunc(coalesce(sum(baza), 0))::integer,
       coalesce(sum(zile), 0)::numeric
FROM alese
$$;
