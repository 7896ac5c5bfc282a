-- Version 1.16: the addenda found by their employee and month. Generating the new-salary addenda
-- replaces those of the month for the employees chosen, a batch at a time; without an index
-- every batch read the whole table of addenda, of every month, to find the few it replaces.
CREATE INDEX IF NOT EXISTS personal_acte_aditionale_idpers_idx
    ON :schema.personal_acte_aditionale (idpers, anul, luna);
