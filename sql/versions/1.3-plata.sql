-- Version 1.3: the pay engine's gross and the printed figures.

-- ---- The pay engine: minimum contribution bases, sector minimum wages, older employer rates.
-- The month's switch of the minimum base of CAS and CASS (Codul fiscal art. 146 and art. 168:
-- the contributions of a contract are not below those on the minimum wage for the working days
-- it was active, the difference borne by the employer), and the minimum wages of particular
-- jobs: building works (insured type 25) and posts needing higher education held for at least a
-- year (insured type 26). A period without a particular minimum holds 0: the general one applies.
ALTER TABLE :schema.parametri ADD COLUMN IF NOT EXISTS baza_minima_contributii boolean DEFAULT false;
ALTER TABLE :schema.parametri ADD COLUMN IF NOT EXISTS salminim_constructii numeric;
ALTER TABLE :schema.parametri ADD COLUMN IF NOT EXISTS salminim_studii_superioare numeric;
-- The exception of an employee from the minimum base, as the law lists them: 1 pupil or student
-- under 26 in a form of schooling, 2 apprentice under 18, 3 a person with disabilities or
-- another whom the law allows to work less than 8 hours a day, 4 old-age pensioner of the
-- public system (not a service pension), 5 several contracts whose bases together reach the
-- minimum wage (the employee's monthly statement). 0 none; handicapat and pensionar count as 3
-- and 4 without it.
ALTER TABLE :schema.personal ADD COLUMN IF NOT EXISTS exceptie_baza_minima integer DEFAULT 0;
-- The pay of the break minutes, frozen by the month close beside the other minute amounts.
ALTER TABLE :schema.salarizare ADD COLUMN IF NOT EXISTS suma_min_pauza numeric DEFAULT 0;

INSERT INTO :schema.valori_legale (coloana, valabil_dela, valabil_panala, valoare, cheie_ini) VALUES
    -- OUG 79/2017 from January 2018, repealed by Legea 263/2019 from January 2020, back with
    -- OG 16/2022 from August 2022
    ('baza_minima_contributii', DATE '1900-01-01', NULL, 'false', NULL),
    ('baza_minima_contributii', DATE '2018-01-01', NULL, 'true', NULL),
    ('baza_minima_contributii', DATE '2020-01-01', NULL, 'false', NULL),
    ('baza_minima_contributii', DATE '2022-08-01', NULL, 'true', NULL),
    -- building works: OUG 114/2018 from 2019, HG 1447/2022 from 2023, HG 900/2023 from 2024
    ('salminim_constructii', DATE '1900-01-01', NULL, '0', NULL),
    ('salminim_constructii', DATE '2019-01-01', NULL, '3000', NULL),
    ('salminim_constructii', DATE '2023-01-01', NULL, '4000', NULL),
    ('salminim_constructii', DATE '2024-01-01', NULL, '4582', NULL),
    -- higher education and a year in the post: HG 937/2018, HG 935/2019, HG 4/2021; from 2022
    -- (HG 1071/2021) the general minimum wage only
    ('salminim_studii_superioare', DATE '1900-01-01', NULL, '0', NULL),
    ('salminim_studii_superioare', DATE '2019-01-01', NULL, '2350', NULL),
    ('salminim_studii_superioare', DATE '2022-01-01', NULL, '0', NULL),
    -- the employer's CAS lowered by 5 points from October 2014 (Legea 187/2014) until 2018
    ('procentcasangajator', DATE '2014-10-01', NULL, '15.8', NULL),
    ('procentcasgrupa2', DATE '2014-10-01', NULL, '20.8', NULL),
    ('procentcasgrupa1', DATE '2014-10-01', NULL, '25.8', NULL)
ON CONFLICT (coloana, valabil_dela) DO UPDATE
    SET valabil_panala = EXCLUDED.valabil_panala, valoare = EXCLUDED.valoare,
        cheie_ini = EXCLUDED.cheie_ini;
-- ---- end of the pay engine's part
