#pragma once
// The daily attendance sheet's commands that need no window: the initialisation of a section's
// month (one row of `prezenta` per person with a pay line, one `justificari` row per worked
// day), the take-over of the rows' totals into the month's pay lines and the meal tickets from
// the worked weekdays. Each command writes in one transaction: a failing person leaves the
// month as it was. A visitor is refused every command.
//
// The totals of an attendance row are counted by one formula (SheetTotals): the worked hours
// are the norm hours plus both overtimes, the stop-production and the Saturday/Sunday hours;
// the non-worked hours are every kind of absence, the non-worked norm hours, the parents' days
// off and the secondment included.

#include "ground/Decimal.h"

#include <array>
#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace rr::data { class Tdm; }

namespace rr::attendance {

using Date = std::chrono::year_month_day;

inline constexpr const char* kSheetNoRights = "Nu aveti drepturi pentru a accesa aceasta prelucrare !";
inline constexpr const char* kInitBlankOption = "Initializare formular necompletat";
inline constexpr const char* kInitFilledOption = "Initializare formular completat";
inline constexpr const char* kTakeOverQuestion = "Preluati fisa de prezenta?";
inline constexpr const char* kTicketsQuestion = "Calculati numar tichete in functie de fisa de prezenta?";

// The month totals of an attendance row, by column, in hours (exact decimals: a person of 7.5
// hours a day).
struct SheetTotals {
    rr::Decimal total_lucrate_norma, suplim1, suplim2, stopproductie, oresd;
    rr::Decimal co, bo, cc, lehuzie, orenemotivate, orenel, st, cfs;
    rr::Decimal ore_lg192020, ore_det;

    rr::Decimal totalLucrate() const { return total_lucrate_norma + suplim1 + stopproductie + oresd + suplim2; }
    rr::Decimal totalNelucrate() const
    {
        return co + bo + lehuzie + cc + orenemotivate + orenel + st + cfs + ore_lg192020 + ore_det;
    }
};

// One person's month as the initialisation reads it.
struct PersonMonthInput {
    int year = 2024, month = 1;
    rr::Decimal orepezi = rr::Decimal::fromInt(8);   // hours a working day, as the person's record has them
    bool normaInegala = false;          // uneven working norm
    std::array<bool, 7> works{true, true, true, true, true, false, false};   // Monday .. Sunday
    std::optional<Date> hired, left;    // dataangajarii, dataplecarii
    std::optional<Date> leaveFrom, leaveTo;   // startco, sfarsitco of the month's pay line
    std::set<int> holidays;             // the month's public holidays (day numbers)
    std::vector<std::pair<Date, Date>> secondments;   // kind 2, datad1 .. datad2
    std::vector<std::pair<Date, Date>> certificates;  // the month's medical certificates, dela .. panala
    bool blank = false;                 // the blank form: weekdays left empty
};

struct SheetDay {
    std::string code;
    rr::Decimal hours;
    bool outsideSchedule = false;       // a Saturday, or a Sunday the person does not work
};

struct PersonMonthPlan {
    std::vector<SheetDay> days;         // day 1 .. the month's last day
    SheetTotals totals;
    std::vector<int> workedDays;        // the days that get a per-day detail row ("LUC" with hours)
};

// The codes and hours of each day and the month's totals.
PersonMonthPlan PlanPersonMonth(const PersonMonthInput& in);

// Rebuilds (full mode) or completes (add mode: only the persons without a row yet) the
// section's attendance rows of the working month; blank leaves the weekdays empty. Returns
// the number of rows written.
int InitialiseSheet(rr::data::Tdm& dm, long long section, bool fullMode, bool blank);

// Copies the totals of the given attendance rows into their persons' pay lines of the working
// month (hours as they are, days by the whole days the hours make at the person's exact hours a
// day; 8 when the person is gone or has none). Returns the number of pay lines written.
int TakeOverAttendance(rr::data::Tdm& dm, const std::vector<long long>& rowIds);

// The meal tickets of one row: the Monday-to-Friday days coded "LUC" with at least
// oreminimtichet hours, never more than the month's working days (when they are known).
int TicketsFromDays(int year, int month, const std::vector<SheetDay>& days, int oreminimtichet, int zilelucratoare);

// Sets the meal tickets of the given attendance rows' pay lines from the worked weekdays
// (with the Corvela switch: part withheld and compensated in money below the prorated minimum
// wage). Returns the number of pay lines written.
int CountTicketsFromSheet(rr::data::Tdm& dm, const std::vector<long long>& rowIds);

} // namespace rr::attendance
