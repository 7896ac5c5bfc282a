-- The parameter script, run at every opening of a company and by the month close. The months
-- of current law (from 2018) take the values the law fixes for their period (a month created
-- by the month close carries the closing month's values until then), and every month gets the
-- deduction rows of its minimum wage: functions/drepturi.sql, parametri_deschidere, which any
-- user of the program may run whatever the rights of the group on the tables.
SELECT luni_actualizate, randuri_impozitar FROM :schema.parametri_deschidere();
