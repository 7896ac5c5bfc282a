-- Version 1.9: the payment-file layout of the seeded banks whose salary-card service has a
-- single layout of the banks editor's list: ING BANK (1 "ING"), CEC BANK (2 "CEC") and UNICREDIT
-- BANK (8 "Unicredit"). The other banks of the list have several layouts (BRD, BCR, Banca
-- Transilvania, Raiffeisen, Alpha Bank) or none: the clerk picks it in "Banci" ("Tip raportare la
-- banca"), and the bank report says so. A layout already chosen (also 0) is kept.
UPDATE :schema.banci b
SET tip_raportare = s.tip
FROM (VALUES
    ('ING BANK N.V., BUCHAREST BRANCH', 1),
    ('CEC BANK-S.A.', 2),
    ('UNICREDIT BANK SA', 8)
) AS s(denumire, tip)
WHERE b.denumire = s.denumire AND b.tip_raportare IS NULL;
