-- The time intervals a person worked on a day of the working month, as the attendance book
-- prints them under the day's hours: each interval of the day's justification that has a start
-- or an end, "8:00-16:30", the intervals separated by a blank; the empty text when the day has
-- no justification or no interval.
CREATE OR REPLACE FUNCTION :schema.interval_prezenta(p_idpers integer, p_ziua integer)
RETURNS text LANGUAGE sql STABLE AS
$$
SELECT coalesce((
    SELECT concat_ws(' ',
        CASE WHEN coalesce(j.i1, 0) + coalesce(j.mi1, 0) + coalesce(j.s1, 0) + coalesce(j.ms1, 0) > 0 THEN
            coalesce(j.i1, 0) || ':' || lpad(coalesce(j.mi1, 0)::text, 2, '0') || '-' ||
            coalesce(j.s1, 0) || ':' || lpad(coalesce(j.ms1, 0)::text, 2, '0') END,
        CASE WHEN coalesce(j.i2, 0) + coalesce(j.mi2, 0) + coalesce(j.s2, 0) + coalesce(j.ms2, 0) > 0 THEN
            coalesce(j.i2, 0) || ':' || lpad(coalesce(j.mi2, 0)::text, 2, '0') || '-' ||
            coalesce(j.s2, 0) || ':' || lpad(coalesce(j.ms2, 0)::text, 2, '0') END,
        CASE WHEN coalesce(j.i3, 0) + coalesce(j.mi3, 0) + coalesce(j.s3, 0) + coalesce(j.ms3, 0) > 0 THEN
            coalesce(j.i3, 0) || ':' || lpad(coalesce(j.mi3, 0)::text, 2, '0') || '-' ||
            coalesce(j.s3, 0) || ':' || lpad(coalesce(j.ms3, 0)::text, 2, '0') END)
    FROM :schema.justificari j
    WHERE j.idpers = p_idpers AND j.ziua = p_ziua
    ORDER BY j.id
    LIMIT 1), '')
$$;
