-- Version 1.2: the unpaid first day of a medical-leave certificate (certificates from
-- February 2026) is counted in the certificate's days and paid by nobody; the certificate
-- keeps it in its own column, beside the days the employer and the fund pay, so that the pay
-- calculation and the timesheet's checks read the split the clerk confirmed.
ALTER TABLE :schema.concediimedicale ADD COLUMN IF NOT EXISTS zilecmneplatit integer;
