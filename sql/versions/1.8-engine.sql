-- Version 1.8: maternity apart from the fund's other sick pay. Until this version calcul_stat
-- gave the maternity of code 08 inside the fund's suma_cma as well as in suma_cml, while every
-- reader adds the two; it now gives them apart (docs/payroll.md). The month close froze those
-- columns into the pay lines of the months it closed, so the lines of a closed month whose
-- person had a code-08 certificate in that month hold maternity twice: it comes out of
-- suma_cma here. A line typed by hand (no such certificate) kept the two apart already and is
-- left as it is. The closed-month guard would refuse the change to a past month: it is held
-- off for this one statement of the upgrade, which runs as the schema's owner.
-- A new company has no such line (and, at this point of its first upgrade, none of the
-- functions the guard's triggers call): nothing runs.
CREATE OR REPLACE FUNCTION :schema.maternitate_dubla(s :schema.salarizare) RETURNS boolean
LANGUAGE sql STABLE AS
$f$
SELECT coalesce(s.suma_cml, 0) <> 0
   AND coalesce(s.suma_cma, 0) >= s.suma_cml
   AND EXISTS (SELECT 1 FROM :schema.concediimedicale c
               WHERE c.idpers = s.idpers AND c.luna = s.luna AND c.anul = s.anul AND c.cod = '08')
   AND EXISTS (SELECT 1 FROM public.scheme_salarii f
               WHERE f.nume = ':schema' AND (s.anul, s.luna) < (f.anul, f.luna)
                 -- once: the entry's stamp follows it in the same text
                 AND (coalesce(f.versiune_major, 0), coalesce(f.versiune_minor, 0)) < (1, 8))
$f$;
DO $$
DECLARE
    guard boolean := EXISTS (SELECT 1 FROM pg_trigger t
                             WHERE t.tgrelid = to_regclass(':schema.salarizare') AND t.tgname = 'luna_inchisa_update'
                               AND NOT t.tgisinternal);
BEGIN
    IF NOT EXISTS (SELECT 1 FROM :schema.salarizare s WHERE :schema.maternitate_dubla(s)) THEN
        RETURN;
    END IF;
    IF guard THEN
        ALTER TABLE :schema.salarizare DISABLE TRIGGER luna_inchisa_update;
    END IF;
    UPDATE :schema.salarizare s SET suma_cma = s.suma_cma - s.suma_cml WHERE :schema.maternitate_dubla(s);
    IF guard THEN
        ALTER TABLE :schema.salarizare ENABLE TRIGGER luna_inchisa_update;
    END IF;
END
$$;
DROP FUNCTION :schema.maternitate_dubla(:schema.salarizare);
-- The death grant on a line of its own of the accounting note (4315 = 423): the note no longer
-- takes it off the employer's CAS line. A company with the standard obligations gets its
-- obligation, and each note holding the employer's CAS line a line for it; a company without
-- them (a new one, or one keeping its own chart) gets nothing.
INSERT INTO :schema.obligatii (nume, id_retinere, identificator, contd, contc)
SELECT 'Ajutor de deces', -1, 20, '4315', '423'
WHERE EXISTS (SELECT 1 FROM :schema.obligatii WHERE identificator = 11)
  AND NOT EXISTS (SELECT 1 FROM :schema.obligatii WHERE identificator = 20);
INSERT INTO :schema.note_cont (contd, contc, id_oblig, id_sectie, suma)
SELECT d.contd, d.contc, d.id, n.id_sectie, 0
FROM (SELECT DISTINCT nc.id_sectie FROM :schema.note_cont nc
      JOIN :schema.obligatii o ON o.id = nc.id_oblig WHERE o.identificator = 11) n
CROSS JOIN (SELECT id, contd, contc FROM :schema.obligatii WHERE identificator = 20 ORDER BY id LIMIT 1) d
WHERE NOT EXISTS (SELECT 1 FROM :schema.note_cont x WHERE x.id_oblig = d.id AND x.id_sectie IS NOT DISTINCT FROM n.id_sectie);
