-- The monthly calculation base of a bonus kind for one person: the contractual salary plus the
-- full monthly amount of each component kind of the base (bazelasporuri) that the person has in
-- the month. A component computed on a base of its own is valued on that base; nesting deeper
-- than the limit counts the salary only, so a circle in the bases cannot loop.
CREATE OR REPLACE FUNCTION :schema.baza_spor(p_idpers integer, p_luna integer, p_anul integer,
                                             p_idbaza integer, p_tarifar numeric,
                                             p_adancime integer DEFAULT 0)
RETURNS numeric LANGUAGE plpgsql STABLE AS
$$
DECLARE
    adancime_maxima constant integer := 8;
    total numeric := coalesce(p_tarifar, 0);
    c record;
BEGIN
    IF p_adancime >= adancime_maxima THEN
        RETURN total;
    END IF;
    FOR c IN
        SELECT s.modcalcul, s.idbazacalcul, ps.procent, ps.suma
        FROM :schema.bazelasporuri bs
        JOIN :schema.sporuri s ON s.id = bs.idspor
        JOIN :schema.persoanesporuri ps
          ON ps.idspor = s.id AND ps.idpers = p_idpers AND ps.luna = p_luna AND ps.anul = p_anul
        WHERE bs.idbaza = p_idbaza
    LOOP
        IF c.modcalcul = 2 THEN
            total := total + coalesce(c.suma, 0);
        ELSIF coalesce(c.idbazacalcul, 0) > 0 THEN
            total := total + coalesce(c.procent, 0) / 100
                     * :schema.baza_spor(p_idpers, p_luna, p_anul, c.idbazacalcul, p_tarifar, p_adancime + 1);
        ELSE
            total := total + coalesce(c.procent, 0) / 100 * coalesce(p_tarifar, 0);
        END IF;
    END LOOP;
    RETURN total;
END
$$;
