-- Version 1.3: the figures of the monthly declaration that the law fixes for a period, as
-- columns of the month's parameters filled from valori_legale.
--
-- The minimum wages of the insured types 25 (building works) and 26 (higher education held for
-- at least a year in the post) are the pay engine's columns and rows (1.3-plata.sql, which runs
-- before this file).
-- The monthly gross of a building worker up to which it stays in the construction
-- work-insurance base (the rest goes to the ordinary base); 0 for no cap.
ALTER TABLE :schema.parametri ADD COLUMN IF NOT EXISTS plafon_cam_constructii numeric;

INSERT INTO :schema.valori_legale (coloana, valabil_dela, valabil_panala, valoare, cheie_ini) VALUES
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
