-- The pay calculation of a project (a row of note): the calcul_stat rows of the persons with a
-- share in the project (persoane_note), their amounts, hours and days scaled by the share.
-- Amounts are rounded to whole lei, hours and days to two decimals; the identity, the norms,
-- the salary, the number of dependants and the switches are kept.
CREATE OR REPLACE FUNCTION :schema.calcul_stat_procent(p_idnota integer, p_luna integer, p_anul integer)
RETURNS SETOF :schema.calcul_stat_rand LANGUAGE plpgsql STABLE AS
$$
DECLARE
    neschimbate constant text[] := ARRAY['idpers', 'idsectie', 'id_centru_cost', 'idcasaasigurari',
        'tip_contract', 'tipcadru', 'tip_asigurat', 'grupamunca', 'indcs', 'tasca',
        'orepezi', 'orenorma', 'orenormale', 'tarifar', 'tarifarut', 'valoarecuponpensie',
        'penalizari_procent'];
    rot text;
BEGIN
    SELECT mod_rotunjire INTO rot FROM :schema.parametri WHERE luna = p_luna AND anul = p_anul;
    -- The record is built once per row in a lateral call: a composite's (...).* in the select
    -- list would build it again for every column.
    RETURN QUERY
    SELECT r.*
    FROM :schema.calcul_stat(0, p_luna, p_anul, 0, 0, 1) c
    JOIN :schema.persoane_note pn ON pn.idpers = c.idpers AND pn.idnota = p_idnota
    CROSS JOIN LATERAL jsonb_populate_record(CAST(NULL AS :schema.calcul_stat_rand),
                (SELECT jsonb_object_agg(e.key,
                            CASE WHEN jsonb_typeof(e.value) <> 'number' OR e.key = ANY (neschimbate) THEN e.value
                                 WHEN e.key ~ '^(ore|zile|zlp|min_|numartichete)' THEN
                                     to_jsonb(round((e.value #>> '{}')::numeric * pn.procent / 100, 2))
                                 ELSE to_jsonb(:schema.rotunjire_lei((e.value #>> '{}')::numeric * pn.procent / 100, rot))
                            END)
                 FROM jsonb_each(to_jsonb(c)) AS e)) AS r
    ORDER BY c.idsectie, c.nume, c.prenume, c.idpers;
END
$$;
