-- The pay for time of a pay line (salbaza of calcul_stat): the contractual salary for the hours
-- worked against the month's norm (working days x the contract's hours a day), and the paid
-- leave hours and paid days off at the same hourly rate, each amount in whole lei the month's
-- way. One expression, so the planner folds the call into the calling query; calcul_stat and
-- the piece-work import (the break and time-work values) read it alike.
CREATE OR REPLACE FUNCTION :schema.salariu_baza(tarifar numeric, orelucrate numeric, ore_invoire_retribuite numeric,
                                                zlp numeric, orepezi numeric, zilelucratoare numeric, rot text)
RETURNS numeric LANGUAGE sql IMMUTABLE AS
$$
SELECT coalesce(:schema.rotunjire_lei(tarifar * orelucrate / nullif(zilelucratoare * orepezi, 0), rot), 0)
     + coalesce(:schema.rotunjire_lei(tarifar / nullif(zilelucratoare * orepezi, 0) * ore_invoire_retribuite, rot), 0)
     + coalesce(:schema.rotunjire_lei(tarifar / nullif(zilelucratoare * orepezi, 0) * zlp * orepezi, rot), 0)
$$;
