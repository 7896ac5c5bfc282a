-- Version 1.2: the closed-month guard. After a month close the company works in its new month
-- (public.scheme_salarii.luna/anul); every write of the pay data of an earlier month is refused
-- on the server with SQLSTATE RRL01, whichever workstation or statement makes it. One check per
-- statement, over the rows it wrote (functions/luna_inchisa.sql). Moving the company's month
-- back (the company window) makes that month writable again; restoring a backup and the other
-- writers of history set riradur.istoric for their transaction.
DO $$
DECLARE
    tabel text;
BEGIN
    FOREACH tabel IN ARRAY ARRAY['salarizare', 'persoanesporuri', 'persoaneretineri', 'concediimedicale',
                                 'conturilabanci', 'prezenta', 'alte_sume', 'stimulente', 'cumulsialtele',
                                 'acord', 'tichete'] LOOP
        EXECUTE format('CREATE OR REPLACE TRIGGER luna_inchisa_insert AFTER INSERT ON %I.%I '
                       'REFERENCING NEW TABLE AS nou FOR EACH STATEMENT EXECUTE FUNCTION %I.%I()',
                       ':schema', tabel, ':schema',
                       CASE WHEN tabel = 'tichete' THEN 'luna_inchisa_verifica_tichete' ELSE 'luna_inchisa_verifica' END);
        EXECUTE format('CREATE OR REPLACE TRIGGER luna_inchisa_update AFTER UPDATE ON %I.%I '
                       'REFERENCING OLD TABLE AS vechi NEW TABLE AS nou FOR EACH STATEMENT EXECUTE FUNCTION %I.%I()',
                       ':schema', tabel, ':schema',
                       CASE WHEN tabel = 'tichete' THEN 'luna_inchisa_verifica_tichete' ELSE 'luna_inchisa_verifica' END);
        EXECUTE format('CREATE OR REPLACE TRIGGER luna_inchisa_delete AFTER DELETE ON %I.%I '
                       'REFERENCING OLD TABLE AS vechi FOR EACH STATEMENT EXECUTE FUNCTION %I.%I()',
                       ':schema', tabel, ':schema',
                       CASE WHEN tabel = 'tichete' THEN 'luna_inchisa_verifica_tichete' ELSE 'luna_inchisa_verifica' END);
    END LOOP;
END
$$;
