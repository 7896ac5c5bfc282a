-- The meal-ticket series of the working month handed out from one range of ticket numbers.
--
-- p_dela, p_panala: the first and the last ticket of the range, both ending in digits with the
--   same text before them ("AB000041" to "AB000090", or "1000" to "1049"); the numbers keep the
--   width of p_dela's digits (leading zeros stay).
-- p_de_avans: true for the advance tickets (nrtichete_avans), false for the liquidation ones
--   (numartichete).
-- p_sectii, p_persoane: the pay lines of the month of these sections' people, or of these
--   people.
-- p_ordine: 'ordine' hands the tickets out by the people's list order within each section,
--   anything else by name.
-- p_continuare: false for the first range of a distribution: every series of that kind of the
--   chosen pay lines is dropped first, then they are given out again; true for a further range
--   after one that ran out: only the pay lines that do not hold their number of series yet
--   are served (a partial set is replaced).
--
-- Each pay line gets exactly its number of tickets, consecutive in the range, in the order
-- above; a pay line whose tickets no longer fit in what is left of the range is not split: the
-- distribution stops there and answers false, to be continued with the next range. True when
-- every chosen pay line holds its tickets. It runs inside the caller's statement: all of it is
-- written, or nothing.
CREATE OR REPLACE FUNCTION :schema.generare_serii_tichete(
    p_dela text, p_panala text, p_luna integer, p_anul integer, p_de_avans boolean,
    p_sectii integer[], p_persoane integer[], p_ordine text, p_continuare boolean DEFAULT false)
RETURNS boolean
LANGUAGE plpgsql AS
$$
DECLARE
    v_prefix text;
    v_digits text;
    v_last_prefix text;
    v_last_digits text;
    v_next bigint;
    v_end bigint;
    v_width integer;
    v_line record;
    v_have integer;
BEGIN
    v_prefix := substring(btrim(coalesce(p_dela, '')) from '^(.*?)[0-9]+$');
    v_digits := substring(btrim(coalesce(p_dela, '')) from '([0-9]+)$');
    v_last_prefix := substring(btrim(coalesce(p_panala, '')) from '^(.*?)[0-9]+$');
    v_last_digits := substring(btrim(coalesce(p_panala, '')) from '([0-9]+)$');
    IF v_digits IS NULL OR v_last_digits IS NULL THEN
        RAISE EXCEPTION 'Seriile "De la" si "Pana la" trebuie sa se termine cu cifre';
    END IF;
    IF v_prefix <> v_last_prefix THEN
        RAISE EXCEPTION 'Seriile "De la" si "Pana la" trebuie sa aiba acelasi inceput';
    END IF;
    IF length(v_digits) > 18 OR length(v_last_digits) > 18 THEN
        RAISE EXCEPTION 'Numarul seriei este prea mare';
    END IF;
    v_next := v_digits::bigint;
    v_end := v_last_digits::bigint;
    v_width := length(v_digits);
    IF v_end < v_next THEN
        RAISE EXCEPTION 'Seria "Pana la" este inaintea seriei "De la"';
    END IF;

    IF NOT p_continuare THEN
        DELETE FROM :schema.tichete t
        USING :schema.salarizare s, :schema.personal p
        WHERE t.idsalarizare = s.id AND p.id = s.idpers AND s.luna = p_luna AND s.anul = p_anul
          AND t.de_avans IS NOT DISTINCT FROM p_de_avans
          AND (p.id = ANY (coalesce(p_persoane, '{}')) OR p.idsectie = ANY (coalesce(p_sectii, '{}')));
    END IF;

    FOR v_line IN
        SELECT s.id AS idsal,
               greatest(0, trunc(coalesce(CASE WHEN p_de_avans THEN s.nrtichete_avans ELSE s.numartichete END, 0)))::integer AS cate
        FROM :schema.salarizare s
        JOIN :schema.personal p ON p.id = s.idpers
        LEFT JOIN :schema.sectii sc ON sc.id = p.idsectie
        WHERE s.luna = p_luna AND s.anul = p_anul
          AND (p.id = ANY (coalesce(p_persoane, '{}')) OR p.idsectie = ANY (coalesce(p_sectii, '{}')))
        ORDER BY sc.denumire, p.idsectie, CASE WHEN p_ordine = 'ordine' THEN p.ordine END,
                 p.nume, p.prenume, p.id
    LOOP
        CONTINUE WHEN v_line.cate = 0;
        SELECT count(*) INTO v_have FROM :schema.tichete t
        WHERE t.idsalarizare = v_line.idsal AND t.de_avans IS NOT DISTINCT FROM p_de_avans;
        CONTINUE WHEN v_have = v_line.cate;
        IF v_end - v_next + 1 < v_line.cate THEN
            RETURN false;
        END IF;
        DELETE FROM :schema.tichete t
        WHERE t.idsalarizare = v_line.idsal AND t.de_avans IS NOT DISTINCT FROM p_de_avans;
        INSERT INTO :schema.tichete (serie, de_avans, idsalarizare)
        SELECT v_prefix || CASE WHEN length(n::text) >= v_width THEN n::text ELSE lpad(n::text, v_width, '0') END,
               p_de_avans, v_line.idsal
        FROM generate_series(v_next, v_next + v_line.cate - 1) AS n
        ORDER BY n;
        v_next := v_next + v_line.cate;
    END LOOP;
    RETURN true;
END
$$;
