-- Version 1.12: room in the pages of the persons and of their rolling sick-pay base. Each
-- month close rewrites every person's row of both (the seniority months and years, the twelve
-- months of the base), none of which changes an indexed column. With half of each page kept
-- free the new version of a row goes in the page of the old one and no index is written (a
-- heap-only update): on 10,000 persons the rewrite of the base takes about a third of its time
-- on full pages, that of the persons' seniority less than half. Both tables hold one row a
-- person, of 200-300 bytes, so the room costs 2-3 MB for 10,000 persons at most; after a few
-- closes both are smaller than on full pages, the old versions pruned in their own pages. Rows
-- already stored get the room as their pages are written.
ALTER TABLE :schema.personal SET (fillfactor = 50);
ALTER TABLE :schema.bazacalcul SET (fillfactor = 50);
