-- The amounts of the support measures of 2020-2021 on a pay line, as calcul_stat gives them in
-- its myjson and the lists and declarations read them: the line's own myjson with these keys
-- set over it (whole lei as quoted texts, no blanks):
--   zile_st, suma_st, cas_st, cass_st, imp_st, net_st   technical unemployment (OUG 30/2020
--       art. XI, then OUG 132/2020 art. 1): CAS and CASS at the month's employee rates when the
--       line's cs_st is set, the tax at the month's rate on the allowance less them when its
--       imp_st is set, the net the allowance less the three; only when the line has days or an
--       allowance of technical unemployment;
--   zile_lg192020 ... net_lg192020   the parents' days off (L19/2020, OUG 147/2020, OUG
--       110/2021): the allowance is salary income (L19/2020 art. 3 (3)), so CAS, CASS and tax
--       follow the person's switches; dedeq_lg192020 is the part of the month's personal
--       deduction in proportion to the allowance's share of the gross; only when the line has
--       such days or allowance;
--   iforesp_oug132 "1" when the line is marked for the 75 % support of OUG 132/2020.
-- Sources in docs/support-lists.md.
-- One expression over the arguments alone (each used as it is, no FROM): the planner puts it
-- inline into calcul_stat's query, so the keys cost next to nothing there.
CREATE OR REPLACE FUNCTION :schema.masuri_sprijin_json(
    myjson text, zile_st numeric, suma_st numeric, cs_st boolean, imp_st boolean,
    zile_lg numeric, suma_lg numeric, iforesp_oug132 boolean,
    platestecas boolean, platestecass boolean, platesteimpozit boolean,
    deducere numeric, salbrut numeric,
    procentcas numeric, procentcass numeric, procentimpozit numeric, rot text)
RETURNS text LANGUAGE sql STABLE AS
$$
SELECT CASE
    WHEN NOT ((coalesce(zile_st, 0) > 0 OR coalesce(suma_st, 0) > 0) OR coalesce(iforesp_oug132, false) OR (coalesce(zile_lg, 0) > 0 OR coalesce(suma_lg, 0) > 0)) THEN coalesce(nullif(btrim(myjson), ''), '{}')
    ELSE '{'
         -- the line's own pairs, without those of these keys
         || coalesce(nullif(btrim(CASE WHEN strpos(coalesce(myjson, ''), '_st"') = 0 AND strpos(coalesce(myjson, ''), 'lg192020"') = 0
                                            AND strpos(coalesce(myjson, ''), 'iforesp_oug132"') = 0
                                       THEN btrim(btrim(coalesce(myjson, '')), '{}')
                                       ELSE regexp_replace(btrim(btrim(myjson), '{}'),
                                                           '"(zile_st|suma_st|cas_st|cass_st|imp_st|net_st|iforesp_oug132|zile_lg192020|suma_lg192020|cas_lg192020|cass_lg192020|dedeq_lg192020|imp_lg192020|net_lg192020)"\s*:\s*"[^"]*"\s*,?', '', 'g') END, ', '), '') || ',', '')
         || concat_ws(',',
              CASE WHEN (coalesce(zile_st, 0) > 0 OR coalesce(suma_st, 0) > 0) THEN
              '"zile_st":"' || (round(coalesce(zile_st, 0)))::bigint || '"'
              || ',"suma_st":"' || (round(coalesce(suma_st, 0)))::bigint || '"'
              || ',"cas_st":"' || (CASE WHEN coalesce(cs_st, false) THEN :schema.rotunjire_lei(round(coalesce(suma_st, 0)) * coalesce(procentcas, 0) / 100, rot) ELSE 0 END)::bigint || '"'
              || ',"cass_st":"' || (CASE WHEN coalesce(cs_st, false) THEN :schema.rotunjire_lei(round(coalesce(suma_st, 0)) * coalesce(procentcass, 0) / 100, rot) ELSE 0 END)::bigint || '"'
              || ',"imp_st":"' || (CASE WHEN coalesce(imp_st, false) THEN :schema.rotunjire_lei(greatest(0, round(coalesce(suma_st, 0)) - (CASE WHEN coalesce(cs_st, false) THEN :schema.rotunjire_lei(round(coalesce(suma_st, 0)) * coalesce(procentcas, 0) / 100, rot) ELSE 0 END) - (CASE WHEN coalesce(cs_st, false) THEN :schema.rotunjire_lei(round(coalesce(suma_st, 0)) * coalesce(procentcass, 0) / 100, rot) ELSE 0 END)) * coalesce(procentimpozit, 0) / 100, rot) ELSE 0 END)::bigint || '"'
              || ',"net_st":"' || (round(coalesce(suma_st, 0)) - (CASE WHEN coalesce(cs_st, false) THEN :schema.rotunjire_lei(round(coalesce(suma_st, 0)) * coalesce(procentcas, 0) / 100, rot) ELSE 0 END) - (CASE WHEN coalesce(cs_st, false) THEN :schema.rotunjire_lei(round(coalesce(suma_st, 0)) * coalesce(procentcass, 0) / 100, rot) ELSE 0 END) - (CASE WHEN coalesce(imp_st, false) THEN :schema.rotunjire_lei(greatest(0, round(coalesce(suma_st, 0)) - (CASE WHEN coalesce(cs_st, false) THEN :schema.rotunjire_lei(round(coalesce(suma_st, 0)) * coalesce(procentcas, 0) / 100, rot) ELSE 0 END) - (CASE WHEN coalesce(cs_st, false) THEN :schema.rotunjire_lei(round(coalesce(suma_st, 0)) * coalesce(procentcass, 0) / 100, rot) ELSE 0 END)) * coalesce(procentimpozit, 0) / 100, rot) ELSE 0 END))::bigint || '"'
              END,
              CASE WHEN coalesce(iforesp_oug132, false) THEN '"iforesp_oug132":"1"' END,
              CASE WHEN (coalesce(zile_lg, 0) > 0 OR coalesce(suma_lg, 0) > 0) THEN
              '"zile_lg192020":"' || (round(coalesce(zile_lg, 0)))::bigint || '"'
              || ',"suma_lg192020":"' || (round(coalesce(suma_lg, 0)))::bigint || '"'
              || ',"cas_lg192020":"' || (CASE WHEN coalesce(platestecas, false) THEN :schema.rotunjire_lei(round(coalesce(suma_lg, 0)) * coalesce(procentcas, 0) / 100, rot) ELSE 0 END)::bigint || '"'
              || ',"cass_lg192020":"' || (CASE WHEN coalesce(platestecass, false) THEN :schema.rotunjire_lei(round(coalesce(suma_lg, 0)) * coalesce(procentcass, 0) / 100, rot) ELSE 0 END)::bigint || '"'
              || ',"dedeq_lg192020":"' || (least(greatest(0, round(coalesce(suma_lg, 0)) - (CASE WHEN coalesce(platestecas, false) THEN :schema.rotunjire_lei(round(coalesce(suma_lg, 0)) * coalesce(procentcas, 0) / 100, rot) ELSE 0 END) - (CASE WHEN coalesce(platestecass, false) THEN :schema.rotunjire_lei(round(coalesce(suma_lg, 0)) * coalesce(procentcass, 0) / 100, rot) ELSE 0 END)), CASE WHEN coalesce(salbrut, 0) > 0 THEN :schema.rotunjire_lei(coalesce(deducere, 0) * least(round(coalesce(suma_lg, 0)), salbrut) / salbrut, rot) ELSE 0 END))::bigint || '"'
              || ',"imp_lg192020":"' || (CASE WHEN coalesce(platesteimpozit, false) THEN :schema.rotunjire_lei(greatest(0, round(coalesce(suma_lg, 0)) - (CASE WHEN coalesce(platestecas, false) THEN :schema.rotunjire_lei(round(coalesce(suma_lg, 0)) * coalesce(procentcas, 0) / 100, rot) ELSE 0 END) - (CASE WHEN coalesce(platestecass, false) THEN :schema.rotunjire_lei(round(coalesce(suma_lg, 0)) * coalesce(procentcass, 0) / 100, rot) ELSE 0 END) - (least(greatest(0, round(coalesce(suma_lg, 0)) - (CASE WHEN coalesce(platestecas, false) THEN :schema.rotunjire_lei(round(coalesce(suma_lg, 0)) * coalesce(procentcas, 0) / 100, rot) ELSE 0 END) - (CASE WHEN coalesce(platestecass, false) THEN :schema.rotunjire_lei(round(coalesce(suma_lg, 0)) * coalesce(procentcass, 0) / 100, rot) ELSE 0 END)), CASE WHEN coalesce(salbrut, 0) > 0 THEN :schema.rotunjire_lei(coalesce(deducere, 0) * least(round(coalesce(suma_lg, 0)), salbrut) / salbrut, rot) ELSE 0 END))) * coalesce(procentimpozit, 0) / 100, rot) ELSE 0 END)::bigint || '"'
              || ',"net_lg192020":"' || (round(coalesce(suma_lg, 0)) - (CASE WHEN coalesce(platestecas, false) THEN :schema.rotunjire_lei(round(coalesce(suma_lg, 0)) * coalesce(procentcas, 0) / 100, rot) ELSE 0 END) - (CASE WHEN coalesce(platestecass, false) THEN :schema.rotunjire_lei(round(coalesce(suma_lg, 0)) * coalesce(procentcass, 0) / 100, rot) ELSE 0 END) - (CASE WHEN coalesce(platesteimpozit, false) THEN :schema.rotunjire_lei(greatest(0, round(coalesce(suma_lg, 0)) - (CASE WHEN coalesce(platestecas, false) THEN :schema.rotunjire_lei(round(coalesce(suma_lg, 0)) * coalesce(procentcas, 0) / 100, rot) ELSE 0 END) - (CASE WHEN coalesce(platestecass, false) THEN :schema.rotunjire_lei(round(coalesce(suma_lg, 0)) * coalesce(procentcass, 0) / 100, rot) ELSE 0 END) - (least(greatest(0, round(coalesce(suma_lg, 0)) - (CASE WHEN coalesce(platestecas, false) THEN :schema.rotunjire_lei(round(coalesce(suma_lg, 0)) * coalesce(procentcas, 0) / 100, rot) ELSE 0 END) - (CASE WHEN coalesce(platestecass, false) THEN :schema.rotunjire_lei(round(coalesce(suma_lg, 0)) * coalesce(procentcass, 0) / 100, rot) ELSE 0 END)), CASE WHEN coalesce(salbrut, 0) > 0 THEN :schema.rotunjire_lei(coalesce(deducere, 0) * least(round(coalesce(suma_lg, 0)), salbrut) / salbrut, rot) ELSE 0 END))) * coalesce(procentimpozit, 0) / 100, rot) ELSE 0 END))::bigint || '"'
              END)
         || '}'
END
$$;
