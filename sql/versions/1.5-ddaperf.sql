-- Version 1.5: room in the pages of the payments of the persons paid outside the payroll. A
-- month's sdda rows are made once (the month opening, a new person, the import) and then
-- rewritten whole several times (the clerk's entry, each import of the payments file, the
-- recalculation of the year), none of which changes an indexed column. With half of each page
-- kept free the new version of a row goes in the page of the old one and no index is written
-- (a heap-only update): an import that rewrites the month's 10,000 rows costs about a quarter
-- of what it costs on full pages. Rows already stored get the room as their pages are written.
ALTER TABLE :schema.sdda SET (fillfactor = 50);
