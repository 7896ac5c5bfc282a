-- Version 1.3: the figures of the monthly declaration that the law fixes for a period, as
-- columns of the month's parameters filled from valori_legale.
--
-- The minimum wages of the insured types 25 (building works) and 26 (higher education held for
-- at least a year in the post); 0 where the general minimum wage holds. The same rows as the pay
-- engine's: whichever file runs first makes them.
ALTER TABLE :schema.parametri ADD COLUMN IF NOT EXISTS salminim_constructii numeric;
ALTER TABLE :schema.parametri ADD COLUMN IF NOT EXISTS salminim_studii_superioare numeric;
-- The monthly gross of a building worker up to which it stays in the construction
-- work-insurance base (the rest goes to the ordinary base); 0 for no cap.
ALTER TABLE :schema.parametri ADD COLUMN IF NOT EXISTS plafon_cam_constructii numeric;

INSERT INTO :schema.valori_legale (coloana, valabil_dela, valabil_panala, valoare, cheie_ini) VALUES
    -- building works: OUG 114/2018 from 2019, HG 1447/2022 from 2023, raised by 14.6 % from 2024
    ('salminim_constructii', DATE '1900-01-01', NULL, '0', NULL),
    ('salminim_constructii', DATE '2019-01-01', NULL, '3000', NULL),
    ('salminim_constructii', DATE '2023-01-01', NULL, '4000', NULL),
    ('salminim_constructii', DATE '2024-01-01', NULL, '4582', NULL),
    -- higher education and a year in the post: HG 937/2018, HG 935/2019, HG 4/2021; from 2022
    -- (HG 1071/2021) the general minimum wage only
    ('salminim_studii_superioare', DATE '1900-01-01', NULL, '0', NULL),
    ('salminim_studii_superioare', DATE '2019-01-01', NULL, '2350', NULL),
    ('salminim_studii_superioare', DATE '2022-01-01', NULL, '0', NULL),
    -- the construction facility's monthly cap: 30000 lei from 2019 (OUG 114/2018, Codul fiscal
    -- art. 60 pct. 5 and art. 146 alin. 5^7); from 2024 the facilities hold up to 10000 lei a month
    -- (Legea 296/2023); that the declaration's split follows that figure is unconfirmed
    ('plafon_cam_constructii', DATE '1900-01-01', NULL, '0', NULL),
    ('plafon_cam_constructii', DATE '2019-01-01', NULL, '30000', NULL),
    ('plafon_cam_constructii', DATE '2024-01-01', NULL, '10000', NULL)
ON CONFLICT (coloana, valabil_dela) DO NOTHING;

-- The months already there take the figures of their period: for each column the row that
-- covers the month and starts last.
UPDATE :schema.parametri p
   SET salminim_constructii = coalesce(p.salminim_constructii, (
           SELECT vl.valoare::numeric FROM :schema.valori_legale vl
            WHERE vl.coloana = 'salminim_constructii' AND vl.valabil_dela <= make_date(p.anul, p.luna, 1)
              AND (vl.valabil_panala IS NULL OR vl.valabil_panala >= make_date(p.anul, p.luna, 1))
            ORDER BY vl.valabil_dela DESC LIMIT 1)),
       salminim_studii_superioare = coalesce(p.salminim_studii_superioare, (
           SELECT vl.valoare::numeric FROM :schema.valori_legale vl
            WHERE vl.coloana = 'salminim_studii_superioare' AND vl.valabil_dela <= make_date(p.anul, p.luna, 1)
              AND (vl.valabil_panala IS NULL OR vl.valabil_panala >= make_date(p.anul, p.luna, 1))
            ORDER BY vl.valabil_dela DESC LIMIT 1)),
       plafon_cam_constructii = coalesce(p.plafon_cam_constructii, (
           SELECT vl.valoare::numeric FROM :schema.valori_legale vl
            WHERE vl.coloana = 'plafon_cam_constructii' AND vl.valabil_dela <= make_date(p.anul, p.luna, 1)
              AND (vl.valabil_panala IS NULL OR vl.valabil_panala >= make_date(p.anul, p.luna, 1))
            ORDER BY vl.valabil_dela DESC LIMIT 1))
 WHERE p.luna BETWEEN 1 AND 12 AND p.anul BETWEEN 1901 AND 9999
   AND (p.salminim_constructii IS NULL OR p.salminim_studii_superioare IS NULL OR p.plafon_cam_constructii IS NULL);
