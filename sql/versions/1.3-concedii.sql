-- Version 1.3: sick pay and the attendance sheet.

-- The codes whose first day the law leaves unpaid (certificates from February 2026, taken
-- once per episode): not maternity (08), care of a sick child (09, and 91 for a child with a
-- grave illness: the same allowance), maternal risk (15), nor work accidents and occupational
-- diseases (02, 03, 04), which the accident fund pays from the first day.
ALTER TABLE :schema.coduri_indemnizatie ADD COLUMN IF NOT EXISTS zi_neplatita boolean NOT NULL DEFAULT true;
UPDATE :schema.coduri_indemnizatie SET zi_neplatita = cod NOT IN ('02', '03', '04', '08', '09', '15', '91');
UPDATE :schema.coduri_indemnizatie
SET denumire = 'Ingrijire copil bolnav cu afectiuni grave, in varsta de pana la 16 ani'
WHERE cod = '91';

-- A certificate that says the leave is spent in hospital (continuous or day care) or is for a
-- patient of a national health programme keeps its first day paid, whatever its code.
ALTER TABLE :schema.concediimedicale ADD COLUMN IF NOT EXISTS spitalizare_pns boolean DEFAULT false;

-- Code 16 is the allowance for some kinds of burns (recovery included), paid at 100 % like
-- other illness, its first days borne by the employer.
UPDATE :schema.coduri_indemnizatie
SET denumire = 'Unele tipuri de arsuri, inclusiv pentru perioada de recuperare', zile_unitate = true
WHERE cod = '16';

-- The hours of the attendance sheet are exact decimals (a person of 7.5 hours a day): the hours
-- of each day, the month totals and the parts of a day's detail.
ALTER TABLE :schema.prezenta
    ALTER COLUMN minute_1 TYPE numeric,
    ALTER COLUMN minute_2 TYPE numeric,
    ALTER COLUMN minute_3 TYPE numeric,
    ALTER COLUMN minute_4 TYPE numeric,
    ALTER COLUMN minute_5 TYPE numeric,
    ALTER COLUMN minute_6 TYPE numeric,
    ALTER COLUMN minute_7 TYPE numeric,
    ALTER COLUMN minute_8 TYPE numeric,
    ALTER COLUMN minute_9 TYPE numeric,
    ALTER COLUMN minute_10 TYPE numeric,
    ALTER COLUMN minute_11 TYPE numeric,
    ALTER COLUMN minute_12 TYPE numeric,
    ALTER COLUMN minute_13 TYPE numeric,
    ALTER COLUMN minute_14 TYPE numeric,
    ALTER COLUMN minute_15 TYPE numeric,
    ALTER COLUMN minute_16 TYPE numeric,
    ALTER COLUMN minute_17 TYPE numeric,
    ALTER COLUMN minute_18 TYPE numeric,
    ALTER COLUMN minute_19 TYPE numeric,
    ALTER COLUMN minute_20 TYPE numeric,
    ALTER COLUMN minute_21 TYPE numeric,
    ALTER COLUMN minute_22 TYPE numeric,
    ALTER COLUMN minute_23 TYPE numeric,
    ALTER COLUMN minute_24 TYPE numeric,
    ALTER COLUMN minute_25 TYPE numeric,
    ALTER COLUMN minute_26 TYPE numeric,
    ALTER COLUMN minute_27 TYPE numeric,
    ALTER COLUMN minute_28 TYPE numeric,
    ALTER COLUMN minute_29 TYPE numeric,
    ALTER COLUMN minute_30 TYPE numeric,
    ALTER COLUMN minute_31 TYPE numeric,
    ALTER COLUMN total_lucrate TYPE numeric,
    ALTER COLUMN total_lucrate_norma TYPE numeric,
    ALTER COLUMN noapte TYPE numeric,
    ALTER COLUMN invoire_retribuita TYPE numeric,
    ALTER COLUMN invoire_neretribuita TYPE numeric,
    ALTER COLUMN suplim1 TYPE numeric,
    ALTER COLUMN suplim2 TYPE numeric,
    ALTER COLUMN oresd TYPE numeric,
    ALTER COLUMN suplimneplatite TYPE numeric,
    ALTER COLUMN orenel TYPE numeric,
    ALTER COLUMN orenemotivate TYPE numeric,
    ALTER COLUMN stopproductie TYPE numeric,
    ALTER COLUMN co TYPE numeric,
    ALTER COLUMN cc TYPE numeric,
    ALTER COLUMN bo TYPE numeric,
    ALTER COLUMN lehuzie TYPE numeric,
    ALTER COLUMN st TYPE numeric,
    ALTER COLUMN ore_lg192020 TYPE numeric,
    ALTER COLUMN ore_det TYPE numeric,
    ALTER COLUMN total_nelucrate TYPE numeric,
    ALTER COLUMN cfs TYPE numeric;
ALTER TABLE :schema.justificari
    ALTER COLUMN lucr TYPE numeric,
    ALTER COLUMN suplim1 TYPE numeric,
    ALTER COLUMN suplim2 TYPE numeric,
    ALTER COLUMN nem TYPE numeric,
    ALTER COLUMN noapte TYPE numeric,
    ALTER COLUMN ivr TYPE numeric,
    ALTER COLUMN stp TYPE numeric,
    ALTER COLUMN intarzieri TYPE numeric;

-- The attendance codes the sheet offers in its cells.
INSERT INTO :schema.causale (prescurtare, denumire)
SELECT v.prescurtare, v.denumire
FROM (VALUES ('LUC', 'LUC-Timp lucrat'), ('REC', 'REC-recuperari'), ('CO', 'Co-concediu odihna'),
             ('BO', 'BO-boala obisnuita'), ('CC', 'CC-concediu ingrijire copil'), ('CFS', 'CFS-concediu fara salariu'),
             ('ST', 'ST-somaj tehnic'), ('LEH', 'LEH-lehuzie'), ('MT', 'MT-maternitate'),
             ('OSD', 'OSD-ore lucrate sambata/duminica'), ('IN', 'IN-invoire neretribuita'),
             ('IR', 'IR-invoire retribuita'), ('NL', 'NL-ore nelucrate'), ('FC', 'FC-fara contract'),
             ('L19', 'L19-liber parinti'), ('DET', 'DET - detasare'), ('N', 'N-nemotivate'), ('S', 'S-sambata'),
             ('D', 'D-duminica'), ('SL', 'SL-sarb.legala'), ('LI', 'LI-libere decizie interna'),
             ('AM', 'AM-accident de munca'), ('IVN', 'IVN-invoiri si concediu fara salariu')) AS v(prescurtare, denumire)
WHERE NOT EXISTS (SELECT 1 FROM :schema.causale c WHERE c.prescurtare = v.prescurtare);

-- The public-holiday calendar ("Sarbatori legale") is kept by every user who may write, as the
-- attendance sheet and the month's working days read it: the groups that insert, change and
-- delete get those rights on its table (a visitor keeps reading only).
DO $$
BEGIN
    IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'varneltinserare') THEN
        GRANT INSERT ON public.zile_sarbatori TO varneltinserare;
    END IF;
    IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'varneltmodificare') THEN
        GRANT UPDATE ON public.zile_sarbatori TO varneltmodificare;
    END IF;
    IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'varneltstergere') THEN
        GRANT DELETE ON public.zile_sarbatori TO varneltstergere;
    END IF;
END
$$;
