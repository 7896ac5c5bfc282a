#pragma once
// The month totals of a row of the daily attendance sheet (prezenta), counted from its day
// cells: the one count behind the sheet's after-post rule and the fill by intervals.

#include "ground/Decimal.h"

#include <array>
#include <map>
#include <optional>
#include <string>

namespace rr::data {

// A row's day cells (index 1 to 31; 0 unused) and the hours kept beside them.
struct AttendanceDays {
    std::array<std::string, 32> codes;
    std::array<rr::Decimal, 32> hours{};
    rr::Decimal suplim1, stop, suplim2;   // suplim1, stopproductie, suplim2 of the row
};

// The person's working day: his exact hours a day (none when the person is not known) and
// whether his norm is uneven.
struct AttendanceNorm {
    std::optional<rr::Decimal> hoursADay;
    bool uneven = false;
};

// The totals by column of prezenta: each code's hours to its column ("LUC" and "REC" to
// total_lucrate_norma); a weekday outside the contract ("FC") without hours counts the hours a
// day as not worked (orenel), as the initialisation of the sheet counts it (not with an uneven
// norm); total_nelucrate and total_lucrate. workedByNorm, when given, stands for the worked
// hours within the norm (the sum of the day details when a day is edited by hand).
std::map<std::string, rr::Decimal> CountAttendanceTotals(const AttendanceDays& days, int year, int month,
                                                         const AttendanceNorm& norm,
                                                         std::optional<rr::Decimal> workedByNorm = std::nullopt);

} // namespace rr::data
