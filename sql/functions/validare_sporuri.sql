-- The check of a month's bonus rows (persoanesporuri), run by the bonus validation of the
-- takeovers menu after it has set the month's percentages and the bonus kinds' flags. It leaves
-- the month's rows as the pay run reads them, without changing what any person is paid:
--   1. a row whose person is not among the employees, or whose bonus kind is not among the
--      kinds, is removed (the pay run joins both and never paid it; a list showed it nameless);
--   2. an empty percentage, amount, net amount or number of hours becomes 0 (a percentage taken
--      from a month that had none, or a row written without its amounts).
-- Other months are not touched. The month's closed-month guard applies as to any write. The
-- result is the number of rows removed or changed.
CREATE OR REPLACE FUNCTION :schema.validare_sporuri(p_luna integer, p_anul integer)
RETURNS integer LANGUAGE plpgsql AS
$$
DECLARE
    sterse integer;
    completate integer;
BEGIN
    DELETE FROM :schema.persoanesporuri ps
    WHERE ps.luna = p_luna AND ps.anul = p_anul
      AND (NOT EXISTS (SELECT 1 FROM :schema.personal pe WHERE pe.id = ps.idpers)
           OR NOT EXISTS (SELECT 1 FROM :schema.sporuri s WHERE s.id = ps.idspor));
    GET DIAGNOSTICS sterse = ROW_COUNT;

    UPDATE :schema.persoanesporuri
    SET procent = coalesce(procent, 0), suma = coalesce(suma, 0), net = coalesce(net, 0),
        nrore = coalesce(nrore, 0)
    WHERE luna = p_luna AND anul = p_anul
      AND (procent IS NULL OR suma IS NULL OR net IS NULL OR nrore IS NULL);
    GET DIAGNOSTICS completate = ROW_COUNT;

    RETURN sterse + completate;
END
$$;
