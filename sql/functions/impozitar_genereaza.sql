-- Writes the personal-deduction rows that hold from a month, from the rule in the month's
-- parametri (from 2023): for n dependants (four or more in d_4) the deduction is
-- procent_deducere_n % of the minimum wage for an income up to the minimum wage, and falls by
-- scadere_deducere points for each started pas_deducere lei above it, to nothing beyond
-- plafon_deducere lei above it. Nothing is written when the month has no rule (the statutory
-- table then holds) or when the rows in force already come from the same minimum wage.
-- Returns the number of rows written.
CREATE OR REPLACE FUNCTION :schema.impozitar_genereaza(p_luna integer, p_anul integer)
RETURNS integer LANGUAGE plpgsql AS
$$
DECLARE
    p :schema.parametri%ROWTYPE;
    inceput date := make_date(p_anul, p_luna, 1);
    salminim_in_vigoare integer;
    exista boolean;
    trepte integer;
BEGIN
    SELECT * INTO p FROM :schema.parametri WHERE luna = p_luna AND anul = p_anul;
    IF NOT FOUND OR p.procent_deducere_0 IS NULL OR coalesce(p.salminim, 0) <= 0
       OR coalesce(p.pas_deducere, 0) <= 0 THEN
        RETURN 0;
    END IF;

    SELECT true, i.salminim INTO exista, salminim_in_vigoare
    FROM :schema.impozitar i
    WHERE i.valabil_dela = (SELECT max(valabil_dela) FROM :schema.impozitar WHERE valabil_dela <= inceput)
    LIMIT 1;
    IF coalesce(exista, false) AND salminim_in_vigoare IS NOT DISTINCT FROM p.salminim THEN
        RETURN 0;
    END IF;

    DELETE FROM :schema.impozitar WHERE valabil_dela = inceput;
    trepte := ceil(coalesce(p.plafon_deducere, 0) / p.pas_deducere)::integer;
    INSERT INTO :schema.impozitar (valabil_dela, salminim, dela, panala, d_0, d_1, d_2, d_3, d_4)
    SELECT inceput, p.salminim,
           CASE WHEN k = 0 THEN 0 ELSE p.salminim + (k - 1) * p.pas_deducere + 1 END,
           p.salminim + k * p.pas_deducere,
           greatest(0, p.procent_deducere_0 - k * p.scadere_deducere) * p.salminim / 100,
           greatest(0, p.procent_deducere_1 - k * p.scadere_deducere) * p.salminim / 100,
           greatest(0, p.procent_deducere_2 - k * p.scadere_deducere) * p.salminim / 100,
           greatest(0, p.procent_deducere_3 - k * p.scadere_deducere) * p.salminim / 100,
           greatest(0, p.procent_deducere_4 - k * p.scadere_deducere) * p.salminim / 100
    FROM generate_series(0, trepte) AS k;
    RETURN trepte + 1;
END
$$;

-- Every month of parametri, in order, so that each has the deduction rows of its minimum wage.
CREATE OR REPLACE FUNCTION :schema.impozitar_actualizeaza()
RETURNS integer LANGUAGE sql AS
$$
SELECT coalesce(sum(:schema.impozitar_genereaza(luna, anul)), 0)::integer
FROM (SELECT luna, anul FROM :schema.parametri ORDER BY anul, luna) AS luni
$$;

-- Keeps the deduction rows in step with a month's parametri whenever its minimum wage or its
-- deduction rule changes.
CREATE OR REPLACE FUNCTION :schema.parametri_impozitar()
RETURNS trigger LANGUAGE plpgsql AS
$$
BEGIN
    IF TG_OP = 'INSERT'
       OR (NEW.salminim, NEW.procent_deducere_0, NEW.procent_deducere_1, NEW.procent_deducere_2,
           NEW.procent_deducere_3, NEW.procent_deducere_4, NEW.pas_deducere, NEW.scadere_deducere,
           NEW.plafon_deducere)
          IS DISTINCT FROM
          (OLD.salminim, OLD.procent_deducere_0, OLD.procent_deducere_1, OLD.procent_deducere_2,
           OLD.procent_deducere_3, OLD.procent_deducere_4, OLD.pas_deducere, OLD.scadere_deducere,
           OLD.plafon_deducere) THEN
        PERFORM :schema.impozitar_genereaza(NEW.luna, NEW.anul);
    END IF;
    RETURN NULL;
END
$$;

DROP TRIGGER IF EXISTS parametri_impozitar ON :schema.parametri;
CREATE TRIGGER parametri_impozitar
    AFTER INSERT OR UPDATE ON :schema.parametri
    FOR EACH ROW EXECUTE FUNCTION :schema.parametri_impozitar();
