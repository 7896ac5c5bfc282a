#pragma once
// The holiday-pay spread: one employee's holiday leave that starts in the working month spread
// over that month and up to three following months, with the gross holiday pay and the advance
// paid with it for each part.

#include "attendance/PayCalculationTrial.h"

#include <array>
#include <optional>
#include <string>

namespace rr::attendance {

// The month and year of row k (0 = the working month, 1 to 3 the months after it).
struct SpreadMonth {
    int luna = 0, anul = 0;
};
SpreadMonth SpreadRowMonth(int luna, int anul, int k);
// The label of row k: the month's name, a blank and the year ("Noiembrie 2024").
std::string SpreadRowLabel(const rr::data::Tdm& dm, int luna, int anul, int k);

// The pay line's columns of row k: days, gross, advance.
struct SpreadColumns {
    const char* zile;
    const char* brut;
    const char* avans;
};
inline constexpr std::array<SpreadColumns, 4> kSpreadColumns = {{
    {"zileco", "sumaco", "avansco"},
    {"zileco1", "brutco1", "avansco1"},
    {"zileco2", "brutco2", "avansco2"},
    {"zileco3", "brutco3", "avansco3"},
}};

// The employee's kept deductions of the month (the kinds with sepastreaza): a percentage kind
// counts tarifar x procent / 100 made whole, the others their sum.
long long KeptDeductions(rr::data::Tdm& dm, long long idpers, int luna, int anul, rr::Decimal tarifar);

// The holiday pay of one day for a total of `total` days: the pay calculation of the pay line
// with the pending values, zileco = total when it is 0 and sumaco = 0, read inside a savepoint
// that is rolled back (nothing is saved); sumaco / zileco. nullopt when the calculation has no
// row for the person or zileco is 0. `zileco` receives the days the line then holds.
std::optional<rr::Decimal> DailyHolidayPay(rr::data::Tdm& dm, long long payLineId, long long total,
                                           std::vector<PayLineValue> pending, long long& zileco);

struct SpreadRowAmounts {
    long long brut = 0;
    long long avans = 0;
};
// Gross = days x daily pay made whole; deduction share = days x kept / W (fraction dropped);
// advance = gross x the factor of the working year (0.585 from 2018, 0.7014 before) made whole,
// less the share. nullopt when W is 0.
std::optional<SpreadRowAmounts> SpreadRow(long long days, rr::Decimal medieZilnicaCo, long long retineriPastrate,
                                          int workingDays, int anulCurent);

inline constexpr const char* kSpreadNotWhole = "Introduceti o  valoare numerica!!!";
inline constexpr const char* kSpreadTotalDiffers = "Zilele pe luni difera de total!!!";
inline constexpr const char* kSpreadNoWorkingDays =
    "Luna nu are zile lucratoare; avansul concediului nu se poate repartiza.";

} // namespace rr::attendance
