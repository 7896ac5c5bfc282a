-- Riradur: the obligations and note lines of a mutual-aid fund (C.A.R.); one statement a line, this first line is not run; adjust the accounts to the fund's chart (docs/admin.md).
INSERT INTO :schema.note (id, cod, denumire) SELECT 1, 'CAR', 'Activitatea C.A.R.' WHERE NOT EXISTS (SELECT 1 FROM :schema.note WHERE id = 1);
INSERT INTO :schema.note (id, cod, denumire) SELECT 2, 'IND', 'Indemnizatii C.A.R.' WHERE NOT EXISTS (SELECT 1 FROM :schema.note WHERE id = 2);
SELECT setval(pg_get_serial_sequence(':schema,.note', 'id'), greatest((SELECT max(id) FROM :schema.note), 1));
INSERT INTO :schema.obligatii (nume, id_retinere, identificator, contd, contc) SELECT 'Fond salarii brute', -1, 1, '641', '421' WHERE NOT EXISTS (SELECT 1 FROM :schema.obligatii WHERE identificator = 1);
INSERT INTO :schema.obligatii (nume, id_retinere, identificator, contd, contc) SELECT 'C.A.S. angajati', -1, 2, '421', '4315' WHERE NOT EXISTS (SELECT 1 FROM :schema.obligatii WHERE identificator = 2);
INSERT INTO :schema.obligatii (nume, id_retinere, identificator, contd, contc) SELECT 'C.A.S.S. angajati', -1, 3, '421', '4316' WHERE NOT EXISTS (SELECT 1 FROM :schema.obligatii WHERE identificator = 3);
INSERT INTO :schema.obligatii (nume, id_retinere, identificator, contd, contc) SELECT 'Impozit salarii', -1, 4, '421', '444' WHERE NOT EXISTS (SELECT 1 FROM :schema.obligatii WHERE identificator = 4);
INSERT INTO :schema.obligatii (nume, id_retinere, identificator, contd, contc) SELECT 'C.A.M.', -1, 13, '646', '436' WHERE NOT EXISTS (SELECT 1 FROM :schema.obligatii WHERE identificator = 13);
INSERT INTO :schema.obligatii (nume, id_retinere, identificator, contd, contc) SELECT 'Avans', -1, 19, '421', '425' WHERE NOT EXISTS (SELECT 1 FROM :schema.obligatii WHERE identificator = 19);
INSERT INTO :schema.note_cont (contd, contc, id_oblig, id_sectie, suma) SELECT o.contd, o.contc, o.id, t.id, 0 FROM :schema.obligatii o CROSS JOIN :schema.note t WHERE o.id_retinere = -1 AND t.id IN (1, 2) ORDER BY t.id, o.id;
