-- Version 1.3: bank files, contributions and reference data.

-- The tax amounts of a work point are amounts of money, entered with bani.
ALTER TABLE :schema.punctelucru
    ALTER COLUMN impozit TYPE numeric,
    ALTER COLUMN scutire_impozit_constructii TYPE numeric,
    ALTER COLUMN scutire_impozit_div TYPE numeric,
    ALTER COLUMN deducere_impozit_e4 TYPE numeric,
    ALTER COLUMN impozitzilieri TYPE numeric,
    ALTER COLUMN deducere_impozit_sportivi TYPE numeric;

-- One ticket number is handed out once in a month, to one pay line and one kind: a series
-- already held by another ticket of the month is refused, however it is written (one pay line
-- from a start number, the distribution of a range, a row typed in). Writers of one month are
-- taken one after the other, so two workstations cannot give the same number at once.
CREATE OR REPLACE FUNCTION :schema.tichete_serie_unica() RETURNS trigger LANGUAGE plpgsql AS
$$
DECLARE
    v_luna integer;
    v_anul integer;
    v_nume text;
BEGIN
    SELECT s.luna, s.anul INTO v_luna, v_anul FROM :schema.salarizare s WHERE s.id = NEW.idsalarizare;
    IF v_luna IS NULL OR NEW.serie IS NULL OR btrim(NEW.serie) = '' THEN
        RETURN NEW;
    END IF;
    PERFORM pg_advisory_xact_lock(hashtext(TG_TABLE_SCHEMA || '.tichete'), v_anul * 100 + v_luna);
    SELECT p.nume || ' ' || p.prenume INTO v_nume
    FROM :schema.tichete t
    JOIN :schema.salarizare s ON s.id = t.idsalarizare
    LEFT JOIN :schema.personal p ON p.id = s.idpers
    WHERE s.luna = v_luna AND s.anul = v_anul AND btrim(t.serie) = btrim(NEW.serie)
      AND t.id IS DISTINCT FROM NEW.id
    LIMIT 1;
    IF FOUND THEN
        RAISE EXCEPTION 'Tichetul cu seria % a fost deja dat in luna %/% (%) !', btrim(NEW.serie), v_luna, v_anul,
            coalesce(v_nume, '?')
            USING ERRCODE = 'unique_violation';
    END IF;
    RETURN NEW;
END
$$;
CREATE INDEX IF NOT EXISTS tichete_serie_idx ON :schema.tichete (btrim(serie));
DROP TRIGGER IF EXISTS tichete_serie_unica ON :schema.tichete;
CREATE TRIGGER tichete_serie_unica BEFORE INSERT OR UPDATE OF serie, idsalarizare ON :schema.tichete
    FOR EACH ROW EXECUTE FUNCTION :schema.tichete_serie_unica();
