-- Version 1.1: the English words of the reports, for the RO/EN switch of the preview and the
-- headers of the data exports. Captions of the report labels and column names of the report
-- datasets, compared without regard to case; a word the company already has a row for (its
-- own translation) is left as it is, so running this again adds nothing.
INSERT INTO :schema.translate (cuvant, traducere, limba)
SELECT v.cuvant, v.traducere, 'EN'
FROM (VALUES
    -- the employee list
    (1, 'Lista salariatilor', 'Employee list'),
    (2, 'Nr. crt.', 'Item no.'),
    (3, 'Marca', 'Employee no.'),
    (4, 'Nume', 'Last name'),
    (5, 'Prenume', 'First name'),
    (6, 'CNP', 'Personal ID no.'),
    (7, 'Functia', 'Position'),
    (8, 'Salariati in sectie:', 'Employees in department:'),
    (9, 'Total salariati:', 'Total employees:'),
    (10, 'sectie', 'Department'),
    (11, 'idsectie', 'Department ID'),
    -- the company list
    (12, 'Lista firmelor', 'Company list'),
    (13, 'Nr.', 'No.'),
    (14, 'Denumire firma', 'Company name'),
    (15, 'Schema lucru', 'Working schema'),
    (16, 'Versiune', 'Version'),
    (17, 'cui', 'Tax ID'),
    (18, 'luna', 'Month'),
    (19, 'anul', 'Year'),
    (20, 'Numar firme:', 'Number of companies:'),
    (21, 'numefirma', 'Company'),
    (22, 'id', 'ID')
) AS v(n, cuvant, traducere)
WHERE NOT EXISTS (SELECT 1 FROM :schema.translate t
                  WHERE t.limba = 'EN' AND lower(t.cuvant) = lower(v.cuvant))
ORDER BY v.n;
