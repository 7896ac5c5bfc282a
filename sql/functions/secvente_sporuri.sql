-- The id sequences of the bonus scheme tables set after rows were written with their ids given
-- (the ready-made bonus schemes of the takeovers menu): each named table's sequence continues
-- after the highest id of its table. Only the four tables of a scheme are accepted. It runs
-- with its owner's rights (a sequence is set by its owner alone) for a user who may write the
-- company's data: not a visitor, a member of the writing group or an administrator.
CREATE OR REPLACE FUNCTION :schema.secvente_sporuri(p_tabele text[])
RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS
$$
DECLARE
    d record;
    tabel text;
    maxim bigint;
BEGIN
    SELECT * INTO d FROM :schema.drepturi_sesiune();
    IF coalesce(d.vizitator, true) OR NOT (coalesce(d.scrie, false) OR coalesce(d.administrare, false)) THEN
        RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'Nu aveti drepturi pentru a accesa aceasta prelucrare !';
    END IF;
    FOREACH tabel IN ARRAY p_tabele LOOP
        IF tabel NOT IN ('sporuri', 'bazesporuri', 'bazelasporuri', 'retineri') THEN
            RAISE EXCEPTION 'Tabelul % nu are secventa unei scheme de sporuri.', tabel;
        END IF;
        EXECUTE format('SELECT max(id) FROM %I.%I', ':schema', tabel) INTO maxim;
        IF maxim IS NOT NULL AND maxim > 0 THEN
            PERFORM setval(pg_get_serial_sequence(format('%I.%I', ':schema', tabel), 'id'), maxim, true);
        END IF;
    END LOOP;
END
$$;
