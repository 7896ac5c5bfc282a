-- The pay calculation of a project (a row of note): the calcul_stat rows of the persons with a
-- share in the project (persoane_note), their amounts, hours and days scaled by the share.
-- Amounts are rounded to whole lei, hours and days to two decimals; the identity, the norms,
-- the salary, the number of dependants and the switches are kept.
-- The select list is made once per call from the row type's columns: every numeric column is
-- scaled in plain arithmetic, the others are kept as they are.
CREATE OR REPLACE FUNCTION :schema.calcul_stat_procent(p_idnota integer, p_luna integer, p_anul integer)
RETURNS SETOF :schema.calcul_stat_rand LANGUAGE plpgsql STABLE
-- Called once per note type: after five calls a session's cached generic plans of calcul_stat's
-- statements are three times slower than plans made for the month's values.
SET plan_cache_mode = force_custom_plan AS
$$
DECLARE
    neschimbate constant text[] := ARRAY['idpers', 'idsectie', 'id_centru_cost', 'idcasaasigurari',
        'tip_contract', 'tipcadru', 'tip_asigurat', 'grupamunca', 'indcs', 'tasca',
        'orepezi', 'orenorma', 'orenormale', 'tarifar', 'tarifarut', 'valoarecuponpensie',
        'penalizari_procent'];
    rot text;
    coloane text;
BEGIN
    SELECT mod_rotunjire INTO rot FROM :schema.parametri WHERE luna = p_luna AND anul = p_anul;
    SELECT string_agg(
               CASE WHEN t.typcategory <> 'N' OR a.attname = ANY (neschimbate) THEN format('c.%I', a.attname)
                    WHEN a.attname ~ '^(ore|zile|zlp|min_|numartichete)' THEN
                        format('CAST(round(CAST(c.%I AS numeric) * pn.procent / 100, 2) AS %s)',
                               a.attname, format_type(a.atttypid, a.atttypmod))
                    ELSE format('CAST(:schema.rotunjire_lei(CAST(c.%I AS numeric) * pn.procent / 100, $4) AS %s)',
                                a.attname, format_type(a.atttypid, a.atttypmod))
               END, ', ' ORDER BY a.attnum)
    INTO coloane
    FROM pg_attribute a
    JOIN pg_type t ON t.oid = a.atttypid
    WHERE a.attrelid = CAST(':schema.calcul_stat_rand' AS regclass) AND a.attnum > 0 AND NOT a.attisdropped;
    RETURN QUERY EXECUTE
        'SELECT ' || coloane ||
        ' FROM :schema.calcul_stat(-2, $2, $3, $1, 0, 1) c'
        ' JOIN :schema.persoane_note pn ON pn.idpers = c.idpers AND pn.idnota = $1'
        ' ORDER BY c.idsectie, c.nume, c.prenume, c.idpers'
        USING p_idnota, p_luna, p_anul, rot;
END
$$;
