#pragma once
// The attendance sheet's tools without a window: the filters of tPrezenta, the fill by
// intervals, the per-day detail totals, the public-holiday calendar's reads and writes, the
// colours of the printed sheets and the rows of the printed lists.

// The meta-object compiler reads window headers that include this one; it needs none of the
// standard library behind the value types.
#ifndef Q_MOC_RUN
#include "attendance/SickLeave.h"
#include "data/Value.h"
#endif

#include <array>
#include <string>
#include <vector>

namespace rr::data {
class Tdm;
class Dataset;
}

namespace rr::attendance {

// The choice of the person picker for a fill by intervals: the code ("CFS", "CO", "BO", "CC",
// "ST"), the first and last day, and the tick of each row of tPrezenta from its first row.
struct IntervalFill {
    std::string code;
    rr::data::Date first, last;
    std::vector<bool> ticked;
};

// The codes the fill by intervals offers, in the picker's order.
const std::vector<std::string>& IntervalFillCodes();

// The unit of the sheet: the current section (the current research contract under Corvela).
struct SheetUnit {
    long long id = 0;
    std::string name;
};
SheetUnit CurrentSheetUnit(rr::data::Tdm& dm);

// The anomaly filter text of tPrezenta for the unit and working month: rows whose total worked
// differs from its parts or whose norm, leave and non-worked hours differ from the working days
// times the person's own hours a day.
std::string AnomalyFilterText(rr::data::Tdm& dm, long long unitId);
// The all-rows filter text of tPrezenta for the unit and working month.
std::string AllRowsFilterText(rr::data::Tdm& dm, long long unitId);
// Applies the filters to tPrezenta (first row afterwards).
void ApplyAnomalyFilter(rr::data::Tdm& dm);
void ApplyAllRowsFilter(rr::data::Tdm& dm);

// The fill by intervals over tPrezenta (see AttendanceSheetTools.h); one transaction.
// Returns the number of persons filled.
int FillIntervals(rr::data::Tdm& dm, const IntervalFill& choice);

// The day sums of a person's detail rows, written into the attendance row `row` (in edit) for
// day `day`: the day's hours from the day's detail and the row's detail totals.
void ApplyDayDetailTotals(rr::data::Tdm& dm, rr::data::Dataset& row, long long idpers, int day);

// Weekday of a date (1 = Monday .. 7 = Sunday); the days of a month are DaysInMonth of SickLeave.h.
int IsoWeekday(int year, int month, int day);

// The public-holiday calendar of public.zile_sarbatori: one date read, insert and delete (values
// bound), and the grid of a month (rows 1..6, columns 1..7 Monday..Sunday; 0 for no day).
bool IsHoliday(rr::data::Tdm& dm, int year, int month, int day);
void AddHoliday(rr::data::Tdm& dm, int year, int month, int day);
void RemoveHoliday(rr::data::Tdm& dm, int year, int month, int day);
// The month's holidays (flag true) as day numbers.
std::vector<int> HolidaysOfMonth(rr::data::Tdm& dm, int year, int month);
using MonthGrid = std::array<std::array<int, 8>, 7>;
MonthGrid CalendarGrid(int year, int month);

// Colours of the day labels and cells of the printed sheets for a month: white for an ordinary
// day, silver for a Saturday or Sunday of the month, red past the month's last day.
enum class DayShade { White, Silver, Red };
std::array<DayShade, 32> DayShades(int year, int month);   // index 1..31

} // namespace rr::attendance
