-- Version 1.9: from January 2018 the territorial pension house pays the social insurance's death
-- grant and the employer no longer takes one off the CAS it owes; a grant still paid with the pay
-- is the employer's own expense, on a line of its own of the accounting note ("Ajutor de deces
-- suportat de unitate", 6458 = 423), so that 423 still holds what the rest to pay holds. A
-- company with the standard obligations gets its obligation, and each note holding the
-- employer's CAS line a line for it; a company without them gets nothing.
INSERT INTO :schema.obligatii (nume, id_retinere, identificator, contd, contc)
SELECT 'Ajutor de deces suportat de unitate', -1, 21, '6458', '423'
WHERE EXISTS (SELECT 1 FROM :schema.obligatii WHERE identificator = 11)
  AND NOT EXISTS (SELECT 1 FROM :schema.obligatii WHERE identificator = 21);
INSERT INTO :schema.note_cont (contd, contc, id_oblig, id_sectie, suma)
SELECT d.contd, d.contc, d.id, n.id_sectie, 0
FROM (SELECT DISTINCT nc.id_sectie FROM :schema.note_cont nc
      JOIN :schema.obligatii o ON o.id = nc.id_oblig WHERE o.identificator = 11) n
CROSS JOIN (SELECT id, contd, contc FROM :schema.obligatii WHERE identificator = 21 ORDER BY id LIMIT 1) d
WHERE NOT EXISTS (SELECT 1 FROM :schema.note_cont x WHERE x.id_oblig = d.id AND x.id_sectie IS NOT DISTINCT FROM n.id_sectie);
