-- Version 1.3: a new company's lists and the month's figures.

-- The average gross wage of the state social-insurance budget, one dated row a year, from the
-- law of that year's budget (sources in docs/schema.md); the month's parameters of a year take
-- the row of that year (valori_legale_luna), and the parameter script gives it to the months
-- already there. A row already there takes the published figure.
INSERT INTO :schema.valori_legale (coloana, valabil_dela, valabil_panala, valoare, cheie_ini) VALUES
    ('salmediu', DATE '2025-01-01', NULL, '8620', NULL),
    ('salmediu', DATE '2026-01-01', NULL, '9180', NULL)
ON CONFLICT (coloana, valabil_dela) DO UPDATE SET valoare = EXCLUDED.valoare, valabil_panala = EXCLUDED.valabil_panala;

-- A company's reference lists that the law and the banks publish, given to a company whose list
-- is still empty (a new company; one whose clerk typed a list of its own keeps it). The sources
-- are in sql/data/README.md.

-- The banks: the credit institutions (and branches of foreign ones) of the list of Romanian
-- bank codes, under their registered names.
INSERT INTO :schema.banci (denumire)
SELECT b.denumire
FROM (VALUES
    ('AEDIFICIUM BANCA PENTRU LOCUINTE S.A.'),
    ('ALIOR BANK SA WARSAW BUCHAREST BRANCH'),
    ('ALPHA BANK ROMANIA SA'),
    ('BANCA CENTRALA COOPERATISTA CREDITCOOP'),
    ('BANCA COMERCIALA ROMANA S.A'),
    ('BANCA ROMANA DE CREDITE SI INVESTITII S.A.'),
    ('BANCA TRANSILVANIA S.A.'),
    ('BANK OF CHINA (CENTRAL AND EASTERN EUROPE) LIMITED BUCHAREST BRANCH'),
    ('BANQUE BANORIENT FRANCE'),
    ('BCR BANCA PENTRU LOCUINTE S.A.'),
    ('BNP PARIBAS PERSONAL FINANCE S.A. PARIS SUCURSALA BUCURESTI'),
    ('BNP PARIBAS S.A. PARIS SUCURSALA BUCURESTI'),
    ('BRD - GROUPE SOCIETE GENERALE SA'),
    ('CEC BANK-S.A.'),
    ('CITIBANK EUROPE PLC, DUBLIN-SUCURSALA ROMANIA'),
    ('CREDIT EUROPE BANK (ROMANIA) S.A.'),
    ('EXIM BANCA ROMANEASCA S.A.'),
    ('FIRST BANK'),
    ('GARANTI BANK S.A.'),
    ('ING BANK N.V., BUCHAREST BRANCH'),
    ('INTESA SANPAOLO ROMANIA S.A.'),
    ('LIBRA BANK S.A.'),
    ('OTP BANK ROMANIA S.A.'),
    ('PATRIA BANK S.A.'),
    ('PKO BANK POLSKI S.A. VARSOVIA, SUCURSALA BUCURESTI'),
    ('PORSCHE BANK ROMANIA SA'),
    ('PROCREDIT BANK S.A.'),
    ('RAIFFEISEN BANK S.A.'),
    ('REVOLUT BANK UAB VILNIUS SUCURSALA BUCURESTI'),
    ('SALT BANK SA'),
    ('TBI BANK EAD SOFIA BUCHAREST BRANCH'),
    ('TECHVENTURES BANK SA'),
    ('UNICREDIT BANK SA'),
    ('VISTA BANK (ROMANIA) S.A.')
) AS b(denumire)
WHERE NOT EXISTS (SELECT 1 FROM :schema.banci);

-- The counties (41 and the Municipality of Bucharest) with their letter codes.
INSERT INTO :schema.judete (nume, cod)
SELECT j.nume, j.cod
FROM (VALUES
    ('Alba', 'AB'),
    ('Arad', 'AR'),
    ('Argeș', 'AG'),
    ('Bacău', 'BC'),
    ('Bihor', 'BH'),
    ('Bistrița-Năsăud', 'BN'),
    ('Botoșani', 'BT'),
    ('Brașov', 'BV'),
    ('Brăila', 'BR'),
    ('Buzău', 'BZ'),
    ('Caraș-Severin', 'CS'),
    ('Cluj', 'CJ'),
    ('Constanța', 'CT'),
    ('Covasna', 'CV'),
    ('Călărași', 'CL'),
    ('Dolj', 'DJ'),
    ('Dâmbovița', 'DB'),
    ('Galați', 'GL'),
    ('Giurgiu', 'GR'),
    ('Gorj', 'GJ'),
    ('Harghita', 'HR'),
    ('Hunedoara', 'HD'),
    ('Ialomița', 'IL'),
    ('Iași', 'IS'),
    ('Ilfov', 'IF'),
    ('Maramureș', 'MM'),
    ('Mehedinți', 'MH'),
    ('Municipiul București', 'B'),
    ('Mureș', 'MS'),
    ('Neamț', 'NT'),
    ('Olt', 'OT'),
    ('Prahova', 'PH'),
    ('Satu Mare', 'SM'),
    ('Sibiu', 'SB'),
    ('Suceava', 'SV'),
    ('Sălaj', 'SJ'),
    ('Teleorman', 'TR'),
    ('Timiș', 'TM'),
    ('Tulcea', 'TL'),
    ('Vaslui', 'VS'),
    ('Vrancea', 'VN'),
    ('Vâlcea', 'VL')
) AS j(nume, cod)
WHERE NOT EXISTS (SELECT 1 FROM :schema.judete);

-- The health-insurance houses: the house of each county, the house of Bucharest and the house
-- of the staff of defence, public order, national security and the judiciary (which took over
-- the transport staff's house). The abbreviation is the county's letter code.
INSERT INTO :schema.casesanatate (denumire, judet, abreviere, sediu, casigvirat)
SELECT h.denumire, h.judet, h.abreviere, false, true
FROM (VALUES
    ('Casa de Asigurări de Sănătate Alba', 'ALBA', 'AB'),
    ('Casa de Asigurări de Sănătate Arad', 'ARAD', 'AR'),
    ('Casa de Asigurări de Sănătate Argeș', 'ARGEȘ', 'AG'),
    ('Casa de Asigurări de Sănătate Bacău', 'BACĂU', 'BC'),
    ('Casa de Asigurări de Sănătate Bihor', 'BIHOR', 'BH'),
    ('Casa de Asigurări de Sănătate Bistrița-Năsăud', 'BISTRIȚA-NĂSĂUD', 'BN'),
    ('Casa de Asigurări de Sănătate Botoșani', 'BOTOȘANI', 'BT'),
    ('Casa de Asigurări de Sănătate Brașov', 'BRAȘOV', 'BV'),
    ('Casa de Asigurări de Sănătate Brăila', 'BRĂILA', 'BR'),
    ('Casa de Asigurări de Sănătate Buzău', 'BUZĂU', 'BZ'),
    ('Casa de Asigurări de Sănătate Caraș-Severin', 'CARAȘ-SEVERIN', 'CS'),
    ('Casa de Asigurări de Sănătate Cluj', 'CLUJ', 'CJ'),
    ('Casa de Asigurări de Sănătate Constanța', 'CONSTANȚA', 'CT'),
    ('Casa de Asigurări de Sănătate Covasna', 'COVASNA', 'CV'),
    ('Casa de Asigurări de Sănătate Călărași', 'CĂLĂRAȘI', 'CL'),
    ('Casa de Asigurări de Sănătate Dolj', 'DOLJ', 'DJ'),
    ('Casa de Asigurări de Sănătate Dâmbovița', 'DÂMBOVIȚA', 'DB'),
    ('Casa de Asigurări de Sănătate Galați', 'GALAȚI', 'GL'),
    ('Casa de Asigurări de Sănătate Giurgiu', 'GIURGIU', 'GR'),
    ('Casa de Asigurări de Sănătate Gorj', 'GORJ', 'GJ'),
    ('Casa de Asigurări de Sănătate Harghita', 'HARGHITA', 'HR'),
    ('Casa de Asigurări de Sănătate Hunedoara', 'HUNEDOARA', 'HD'),
    ('Casa de Asigurări de Sănătate Ialomița', 'IALOMIȚA', 'IL'),
    ('Casa de Asigurări de Sănătate Iași', 'IAȘI', 'IS'),
    ('Casa de Asigurări de Sănătate Ilfov', 'ILFOV', 'IF'),
    ('Casa de Asigurări de Sănătate Maramureș', 'MARAMUREȘ', 'MM'),
    ('Casa de Asigurări de Sănătate Mehedinți', 'MEHEDINȚI', 'MH'),
    ('Casa de Asigurări de Sănătate a Municipiului București', 'BUCUREȘTI', 'B'),
    ('Casa de Asigurări de Sănătate Mureș', 'MUREȘ', 'MS'),
    ('Casa de Asigurări de Sănătate Neamț', 'NEAMȚ', 'NT'),
    ('Casa de Asigurări de Sănătate Olt', 'OLT', 'OT'),
    ('Casa de Asigurări de Sănătate Prahova', 'PRAHOVA', 'PH'),
    ('Casa de Asigurări de Sănătate Satu Mare', 'SATU MARE', 'SM'),
    ('Casa de Asigurări de Sănătate Sibiu', 'SIBIU', 'SB'),
    ('Casa de Asigurări de Sănătate Suceava', 'SUCEAVA', 'SV'),
    ('Casa de Asigurări de Sănătate Sălaj', 'SĂLAJ', 'SJ'),
    ('Casa de Asigurări de Sănătate Teleorman', 'TELEORMAN', 'TR'),
    ('Casa de Asigurări de Sănătate Timiș', 'TIMIȘ', 'TM'),
    ('Casa de Asigurări de Sănătate Tulcea', 'TULCEA', 'TL'),
    ('Casa de Asigurări de Sănătate Vaslui', 'VASLUI', 'VS'),
    ('Casa de Asigurări de Sănătate Vrancea', 'VRANCEA', 'VN'),
    ('Casa de Asigurări de Sănătate Vâlcea', 'VÂLCEA', 'VL'),
    ('Casa Asigurărilor de Sănătate a Apărării, Ordinii Publice, Siguranței Naționale și Autorității Judecătorești', 'BUCUREȘTI', 'OPSNAJ')
) AS h(denumire, judet, abreviere)
WHERE NOT EXISTS (SELECT 1 FROM :schema.casesanatate);
