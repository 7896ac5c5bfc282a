-- Version 1.4: the bonus sheets of the lists (calcul_stat_suma, calcul_centralizator_prime),
-- which come with the stored functions of this version. Lookups of the month's bonus cards.
CREATE INDEX IF NOT EXISTS conturilabanci_luna_anul_idx ON :schema.conturilabanci (anul, luna);
