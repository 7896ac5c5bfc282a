-- Version 1.5: the pay for time of a pay line as a function of its own (salariu_baza), which
-- calcul_stat and the piece-work import of the time system's minutes share.
SELECT 1;
