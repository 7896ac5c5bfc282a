#pragma once
// A person's share of pay in a note type derived from dated intervals (proiecte_intervale):
// each interval counts only its days within the working month, at its percent; the share is
// the sum of percent x days over the month's calendar days, kept at most the person's free
// share (100 less the person's other shares). Intervals of one share may not overlap.
#include "ground/Decimal.h"

#include <optional>
#include <string>
#include <vector>

namespace rr::contributions {

struct ShareInterval {
    int deLa = 0, panaLa = 0;   // days since 1/1/1970 (a QDate's julian day less 2440588)
    rr::Decimal procent;
};

// The days since 1/1/1970 of a date (proleptic Gregorian).
int DayNumber(int anul, int luna, int zi);

// The month's share from its intervals, at most bound (not below 0); 0 without intervals.
rr::Decimal ShareFromIntervals(const std::vector<ShareInterval>& intervals, int luna, int anul, rr::Decimal bound);

// The text telling why the intervals cannot stand (an interval ending before it starts, two
// that overlap), or nothing when they can.
std::optional<std::string> IntervalsFault(const std::vector<ShareInterval>& intervals);

inline constexpr const char* kIntervalsOverlap = "Intervalele se suprapun !";
inline constexpr const char* kIntervalReversed = "Data de sfarsit este inaintea datei de inceput !";

} // namespace rr::contributions
