-- Allowance rates of the medical-leave codes. Ordinary illness (01) is paid by the length of
-- the episode for certificates from 1 August 2025. Codes 02-04 (accidents on the way to work,
-- at work, occupational disease) go to the work-accident columns; maternity, child care,
-- quarantine, reduced time, transfer and maternal risk are borne by the fund from the first day.
INSERT INTO :schema.coduri_indemnizatie
    (cod, valabil_dela, zile_min, zile_max, procent, procent_cu80, zile_unitate, accident, denumire)
VALUES
    ('01', DATE '1900-01-01', 1, NULL, 75, NULL, true, false, 'Boala obisnuita'),
    ('01', DATE '2025-08-01', 1, 7, 55, NULL, true, false, 'Boala obisnuita, pana la 7 zile'),
    ('01', DATE '2025-08-01', 8, 14, 65, NULL, true, false, 'Boala obisnuita, 8-14 zile'),
    ('01', DATE '2025-08-01', 15, NULL, 75, NULL, true, false, 'Boala obisnuita, peste 14 zile'),
    ('02', DATE '1900-01-01', 1, NULL, 100, 80, true, true, 'Accident in timpul deplasarii la/de la locul de munca'),
    ('03', DATE '1900-01-01', 1, NULL, 100, 80, true, true, 'Accident de munca'),
    ('04', DATE '1900-01-01', 1, NULL, 100, 80, true, true, 'Boala profesionala'),
    ('05', DATE '1900-01-01', 1, NULL, 100, NULL, true, false, 'Boala infectocontagioasa din grupa A'),
    ('06', DATE '1900-01-01', 1, NULL, 100, NULL, true, false, 'Urgenta medico-chirurgicala'),
    ('07', DATE '1900-01-01', 1, NULL, 75, NULL, false, false, 'Carantina'),
    ('07', DATE '2020-07-21', 1, NULL, 100, NULL, false, false, 'Carantina'),
    ('08', DATE '1900-01-01', 1, NULL, 85, NULL, false, false, 'Sarcina si lehuzie'),
    ('09', DATE '1900-01-01', 1, NULL, 85, NULL, false, false, 'Ingrijire copil bolnav'),
    ('10', DATE '1900-01-01', 1, NULL, 25, NULL, false, false, 'Reducerea timpului de munca'),
    ('11', DATE '1900-01-01', 1, NULL, 25, NULL, false, false, 'Trecere temporara in alta munca'),
    ('12', DATE '1900-01-01', 1, NULL, 100, NULL, true, false, 'Tuberculoza'),
    ('13', DATE '1900-01-01', 1, NULL, 75, NULL, true, false, 'Boala cardiovasculara'),
    ('14', DATE '1900-01-01', 1, NULL, 100, NULL, true, false, 'Neoplazii, SIDA'),
    ('15', DATE '1900-01-01', 1, NULL, 75, NULL, false, false, 'Risc maternal'),
    ('16', DATE '1900-01-01', 1, NULL, 100, NULL, false, false, 'Ingrijire pacient cu afectiuni oncologice'),
    ('51', DATE '1900-01-01', 1, NULL, 100, NULL, true, false, 'Boala infectocontagioasa'),
    ('91', DATE '1900-01-01', 1, NULL, 85, NULL, false, false, 'Ingrijire copil cu handicap')
ON CONFLICT (cod, valabil_dela, zile_min) DO UPDATE
    SET zile_max = EXCLUDED.zile_max, procent = EXCLUDED.procent,
        procent_cu80 = EXCLUDED.procent_cu80, zile_unitate = EXCLUDED.zile_unitate,
        accident = EXCLUDED.accident, denumire = EXCLUDED.denumire;
