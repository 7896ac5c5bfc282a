-- The social aid of a month is found by its beneficiary, month and year (the recompute, the
-- transfer to card, the statement and the bank's kind 13).
CREATE INDEX IF NOT EXISTS stat_social_idpers_idx ON :schema.stat_social (idpers, anul, luna);
CREATE INDEX IF NOT EXISTS coasigurati_sociali_idpers_idx ON :schema.coasigurati_sociali (idpers);
CREATE INDEX IF NOT EXISTS stimulente_idpers_idx ON :schema.stimulente (idpers, anul, luna);
