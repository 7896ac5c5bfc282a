-- Version 1.5: at most one correction row per person, kept by the server, so that two
-- workstations adding the same person at once make one row; a person's duplicate rows of
-- earlier versions are joined into the first (its flags are those of any of them).
UPDATE :schema.rectificari AS r
   SET rectsomaj = coalesce(r.rectsomaj, false) OR d.rectsomaj,
       rectpensii = coalesce(r.rectpensii, false) OR d.rectpensii,
       rectsanatate = coalesce(r.rectsanatate, false) OR d.rectsanatate,
       rectconcedii = coalesce(r.rectconcedii, false) OR d.rectconcedii,
       rectfiscala = coalesce(r.rectfiscala, false) OR d.rectfiscala
  FROM (SELECT idpers, min(id) AS keep, bool_or(coalesce(rectsomaj, false)) AS rectsomaj,
               bool_or(coalesce(rectpensii, false)) AS rectpensii, bool_or(coalesce(rectsanatate, false)) AS rectsanatate,
               bool_or(coalesce(rectconcedii, false)) AS rectconcedii, bool_or(coalesce(rectfiscala, false)) AS rectfiscala
          FROM :schema.rectificari WHERE idpers IS NOT NULL GROUP BY idpers HAVING count(*) > 1) AS d
 WHERE r.id = d.keep;
DELETE FROM :schema.rectificari AS r
 USING :schema.rectificari AS k
 WHERE r.idpers = k.idpers AND r.id > k.id;
CREATE UNIQUE INDEX IF NOT EXISTS rectificari_idpers_key ON :schema.rectificari (idpers);
