-- The lists of the support measures look up a person's decisions of one kind.
CREATE INDEX IF NOT EXISTS personal_decizii_idpers_tip_idx ON :schema.personal_decizii (idpers, tip);
