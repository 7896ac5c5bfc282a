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
CREATE OR REPLACE FUNCTION :schema.masuri_sprijin_json(
    myjson text, zile_st numeric, suma_st numeric, cs_st boolean, imp_st boolean,
    zile_lg numeric, suma_lg numeric, iforesp_oug132 boolean,
    platestecas boolean, platestecass boolean, platesteimpozit boolean,
    deducere numeric, salbrut numeric,
    procentcas numeric, procentcass numeric, procentimpozit numeric, rot text)
RETURNS text LANGUAGE sql STABLE AS
$$
SELECT coalesce('{' || string_agg('"' || e.key || '":"' || e.value || '"', ',') || '}', '{}')
FROM (SELECT coalesce(nullif(btrim(myjson), ''), '{}')::jsonb
             || jsonb_strip_nulls(jsonb_build_object(
                  'zile_st', CASE WHEN st.on THEN st.zile::text END,
                  'suma_st', CASE WHEN st.on THEN st.suma::text END,
                  'cas_st', CASE WHEN st.on THEN st.cas::text END,
                  'cass_st', CASE WHEN st.on THEN st.cass::text END,
                  'imp_st', CASE WHEN st.on THEN sti.imp::text END,
                  'net_st', CASE WHEN st.on THEN (st.suma - st.cas - st.cass - sti.imp)::text END,
                  'iforesp_oug132', CASE WHEN coalesce(iforesp_oug132, false) THEN '1' END,
                  'zile_lg192020', CASE WHEN lg.on THEN lg.zile::text END,
                  'suma_lg192020', CASE WHEN lg.on THEN lg.suma::text END,
                  'cas_lg192020', CASE WHEN lg.on THEN lg.cas::text END,
                  'cass_lg192020', CASE WHEN lg.on THEN lg.cass::text END,
                  'dedeq_lg192020', CASE WHEN lg.on THEN lgd.dedeq::text END,
                  'imp_lg192020', CASE WHEN lg.on THEN lgi.imp::text END,
                  'net_lg192020', CASE WHEN lg.on THEN (lg.suma - lg.cas - lg.cass - lgi.imp)::text END)) AS j
      FROM (SELECT coalesce(zile_st, 0) > 0 OR coalesce(suma_st, 0) > 0 AS on,
                   round(coalesce(zile_st, 0))::bigint AS zile,
                   round(coalesce(suma_st, 0))::bigint AS suma,
                   CASE WHEN coalesce(cs_st, false)
                        THEN :schema.rotunjire_lei(round(coalesce(suma_st, 0)) * coalesce(procentcas, 0) / 100, rot) ELSE 0 END::bigint AS cas,
                   CASE WHEN coalesce(cs_st, false)
                        THEN :schema.rotunjire_lei(round(coalesce(suma_st, 0)) * coalesce(procentcass, 0) / 100, rot) ELSE 0 END::bigint AS cass) st
      CROSS JOIN LATERAL (
            SELECT CASE WHEN coalesce(imp_st, false)
                        THEN :schema.rotunjire_lei(greatest(0, st.suma - st.cas - st.cass) * coalesce(procentimpozit, 0) / 100, rot)
                        ELSE 0 END::bigint AS imp) sti
      CROSS JOIN (
            SELECT coalesce(zile_lg, 0) > 0 OR coalesce(suma_lg, 0) > 0 AS on,
                   round(coalesce(zile_lg, 0))::bigint AS zile,
                   round(coalesce(suma_lg, 0))::bigint AS suma,
                   CASE WHEN coalesce(platestecas, false)
                        THEN :schema.rotunjire_lei(round(coalesce(suma_lg, 0)) * coalesce(procentcas, 0) / 100, rot) ELSE 0 END::bigint AS cas,
                   CASE WHEN coalesce(platestecass, false)
                        THEN :schema.rotunjire_lei(round(coalesce(suma_lg, 0)) * coalesce(procentcass, 0) / 100, rot) ELSE 0 END::bigint AS cass) lg
      CROSS JOIN LATERAL (
            SELECT least(greatest(0, lg.suma - lg.cas - lg.cass),
                         CASE WHEN coalesce(salbrut, 0) > 0
                              THEN :schema.rotunjire_lei(coalesce(deducere, 0) * least(lg.suma, salbrut) / salbrut, rot)
                              ELSE 0 END)::bigint AS dedeq) lgd
      CROSS JOIN LATERAL (
            SELECT CASE WHEN coalesce(platesteimpozit, false)
                        THEN :schema.rotunjire_lei(greatest(0, lg.suma - lg.cas - lg.cass - lgd.dedeq) * coalesce(procentimpozit, 0) / 100, rot)
                        ELSE 0 END::bigint AS imp) lgi
     ) m
CROSS JOIN LATERAL jsonb_each_text(m.j) e
$$;
