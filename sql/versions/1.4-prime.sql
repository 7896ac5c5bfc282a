-- Version 1.4: the bonus and incentive sheets of the lists (calcul_stat_suma,
-- calcul_centralizator_prime, calcul_stat_stimulente, calcul_centralizator_stimulente), which
-- come with the stored functions of this version. Lookups of the month's bonus cards.
CREATE INDEX IF NOT EXISTS conturilabanci_luna_anul_idx ON :schema.conturilabanci (anul, luna);
