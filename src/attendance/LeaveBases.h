#pragma once
// The calculation bases of sick pay and holiday pay kept in each employee's `bazacalcul` row:
// the twelve sick-pay slots (month, year, contribution days, working days, base) and the three
// holiday-pay slots (working days, base), slot k holding the k-th month before the working
// month, and their automatic take-over from the saved pay lines of the months before.

#include "ground/Decimal.h"

#include <array>
#include <string>

namespace rr::data {
class Dataset;
class Tdm;
}

namespace rr::attendance {

struct YearMonth {
    int luna = 0, anul = 0;
    bool operator==(const YearMonth&) const = default;
};
// The month before (January steps to December of the year before).
YearMonth MonthBefore(YearMonth m);

// What one slot of the sick-pay base is made of, from the saved pay line of its month.
struct SickBaseInputs {
    YearMonth slot;                    // the slot's month
    int workingYear = 0;               // the working year (not the slot's)
    rr::Decimal hours;                 // orelucrate + ore_invoire_retribuite + orestopproductie
    rr::Decimal orepezi;               // the employee's hours a day
    long long dayCounts = 0;           // the ten day counts of leave and suspension, summed
    long long workingDays = 0;         // W, the month's zilelucratoare (0: not known)
    long long salbrut = 0;
    long long zileSt = 0, sumaSt = 0;  // technical unemployment: days, amount
    bool incasatSt = false, csSt = false;
    long long incentives = 0;          // the incentives that enter the base
    long long salminim = 0;            // the month's minimum wage
};

struct SickBaseSlot {
    long long zc = 0;     // contribution days
    long long zl = 0;     // working days of the month
    long long baza = 0;   // base, whole lei
    bool operator==(const SickBaseSlot&) const = default;
};

// The slot's figures: days D = the hours over the hours a day rounded to whole days, plus the
// day counts, never more than W; base = the gross (less the technical-unemployment sum where
// the working year's rule takes it out) + the incentives + the minimum-wage share of the
// technical-unemployment days. Without hours a day the hours count no days; without W the days
// are not capped and no minimum-wage share is added (no division by zero).
SickBaseSlot ComputeSickBaseSlot(const SickBaseInputs& in);

// Whether the incentives of a slot month come from the incentives table (March 2020 on)
// rather than from the pay line.
bool IncentivesFromTable(YearMonth slot);

// Makes sure the employee has his base row: INSERT ... ON CONFLICT DO NOTHING on the table's
// unique key (idpers), so two workstations never make two rows and an existing row is left as
// it is.
void EnsureBaseRow(rr::data::Tdm& dm, long long idpers);

// The take-over of the sick-pay base into the base row being edited (`base` in edit mode on
// the employee's row): for slot k = 1..12 the k-th month before the working month, from the
// employee's saved pay line of that month; a month without a pay line leaves its slot as it
// was; the take-over stops after the month of the hire date. Nothing is posted. Returns the
// slots filled.
int TakeOverSickBase(rr::data::Tdm& dm, rr::data::Dataset& base, long long idpers);

// The take-over of the holiday-pay base: for k = 1..3 the k-th month before the working month,
// `bazaco`k the pay line's bazaco and `zco`k the month's working days; a month without a pay
// line leaves its slot. Nothing is posted. Returns the slots filled.
int TakeOverHolidayBase(rr::data::Tdm& dm, rr::data::Dataset& base, long long idpers);

// The question before each take-over.
inline constexpr const char* kSickTakeoverQuestion = "Doriti preluarea automata a stagiului de cotizare?";
inline constexpr const char* kHolidayTakeoverQuestion = "Doriti preluarea automata a bazei de calcul CO?";

} // namespace rr::attendance
