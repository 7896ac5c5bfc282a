-- The date of birth written in a personal numeric code (CNP): the first digit gives the century
-- (1/2 the 1900s, 3/4 the 1800s, 5/6 the 2000s; 7/8, foreign residents, the latest century that
-- does not put the date in the future), the next six digits YYMMDD. NULL for a code that is not
-- thirteen digits with a month and a day; a day past the end of its month runs into the next.
CREATE OR REPLACE FUNCTION :schema.data_nasterii_cnp(cnp text)
RETURNS date LANGUAGE sql STABLE AS
$$
SELECT CASE WHEN cnp ~ '^[1-8][0-9]{2}(0[1-9]|1[0-2])(0[1-9]|[12][0-9]|3[01])[0-9]{6}$' THEN
           make_date(CASE WHEN substr(cnp, 1, 1) IN ('1', '2') THEN 1900
                          WHEN substr(cnp, 1, 1) IN ('3', '4') THEN 1800
                          WHEN substr(cnp, 1, 1) IN ('5', '6') THEN 2000
                          WHEN substr(cnp, 2, 2)::integer <= extract(year FROM current_date)::integer % 100 THEN 2000
                          ELSE 1900 END + substr(cnp, 2, 2)::integer,
                     substr(cnp, 4, 2)::integer, 1)
           + (substr(cnp, 6, 2)::integer - 1)
       END
$$;
