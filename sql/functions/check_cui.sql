-- The check digit of a fiscal code: a company's code (CUI, 2 to 10 digits) or a person's
-- numeric code (CNP, 13 digits). Underscores count as blanks and the code is trimmed; any other
-- length, or a character that is not a digit, fails. The same rule as the program's own
-- CheckFiscalCode, so the lists of invalid codes and the forms agree.
CREATE OR REPLACE FUNCTION :schema.check_cui(p_cod text)
RETURNS boolean LANGUAGE plpgsql IMMUTABLE AS
$$
DECLARE
    cod text := btrim(replace(coalesce(p_cod, ''), '_', ' '), ' ');
    n integer := length(cod);
    chei integer[] := ARRAY[7, 5, 3, 2, 1, 7, 5, 3, 2];
    ponderi integer[] := ARRAY[2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9];
    suma integer := 0;
    control integer;
BEGIN
    IF n < 2 OR cod !~ '^[0-9]+$' THEN
        RETURN false;
    END IF;
    IF n <= 10 THEN
        cod := lpad(cod, 10, '0');
        FOR i IN 1..9 LOOP
            suma := suma + substr(cod, i, 1)::integer * chei[i];
        END LOOP;
        control := suma * 10 % 11;
        IF control = 10 THEN control := 0; END IF;
        RETURN control = substr(cod, 10, 1)::integer;
    END IF;
    IF n = 13 THEN
        FOR i IN 1..12 LOOP
            suma := suma + substr(cod, i, 1)::integer * ponderi[i];
        END LOOP;
        control := suma % 11;
        RETURN substr(cod, 13, 1)::integer = control OR (control = 10 AND substr(cod, 13, 1) = '1');
    END IF;
    RETURN false;
END
$$;
