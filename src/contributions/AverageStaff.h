#pragma once
// The average number of employees of the working month ("Nr.mediu salariati"), from the daily
// attendance codes of the chosen sections, and its day-by-day breakdown report.
//
// Each person counts on each calendar day between 0 and 1: the share of a full-time norm in
// the contract (orepezi / orenormale, at most 1; 0 when orenormale is 0) on a day coded "LUC",
// "CO", "IR" or "ZL"; on a rest day ("SL", "S", "D", "LI") the value of the nearest earlier day
// that is not a rest day, looking back into the previous months' attendance when the month
// begins with rest days; 0 on any other code or none. The average is the sum over persons and
// days divided by the month's days, rounded to three decimals.
//
// The figures are exact decimals; the average is summed over the distinct contract shares, so
// the rounding of a share such as 5/7 happens once per share, not once per person and day.
#include "contributions/Contributions.h"
#include "preview/Report.h"
#include "ground/Decimal.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace rr::data { class Tdm; }

namespace rr::contributions {

struct AverageStaff {
    bool computed = false;      // false: no section chosen (message says so)
    std::string message;
    int luna = 0, anul = 0;
    int days = 0;                           // days of the month
    std::array<rr::Decimal, 31> dayTotals{};   // index 0 = day 1
    rr::Decimal average;                    // three decimals
    std::string text;                       // the average as the form shows it ("%8.3f")
};

// The question before the breakdown is printed.
inline constexpr const char* kAverageStaffQuestion = "Doriti listare calcul numar mediu ?";

// The attendance codes of the computation.
bool IsWorkedOrPaidCode(const std::string& code);
bool IsRestDayCode(const std::string& code);

// The average text: width 8, three decimals, "." as the decimal separator (the program's own
// number texts use "."; the form shows it as it is).
std::string AverageStaffText(rr::Decimal average);

// Computes the average of the working month over the persons whose attendance rows of the
// month belong to the chosen sections (with the Corvela switch: the persons whose current
// section in the employee record is chosen, whatever section the row names). The month's
// attendance is read once; the look-back reads the previous month once, and an earlier month
// only for the persons whose look-back is still open. An empty selection computes nothing.
AverageStaff ComputeAverageStaff(rr::data::Tdm& dm, const std::vector<long long>& sections);

// Stores the average as nr_mediu of the working month's parameters; a visitor is refused with
// the rights message. False when refused or the month has no parameters row.
bool StoreAverageStaff(rr::data::Tdm& dm, rr::Decimal value);

// The weekday name of a date, Sunday first: "Duminica", "Luni", ..., "Sambata".
std::string WeekdayName(int anul, int luna, int zi);

// The breakdown report: the company, the month, one line per day (number, weekday, the day's
// total; days past the month's end print their number only) and the average.
class TqrCalculNumarMediu : public rr::preview::Report {
public:
    TqrCalculNumarMediu();
    // The figures the day lines print (kept until the next computation).
    std::array<rr::Decimal, 31> DayTotals{};
    int luna = 1, anul = 2000, days = 31;
    // Sets the company name, QRLabel32 (month name and year), QRLabel34 (the average text) and
    // the day figures from a computation.
    void apply(const AverageStaff& staff, const std::string& companyName, const std::string& monthName);
};

// The breakdown report of the program run (created on first use, kept until the program ends).
TqrCalculNumarMediu& qrCalculNumarMediu();

// Fills `report` from a computation (the company name of the company list, the working month's
// name) and hands it to `preview`.
void ShowAverageStaffReport(rr::data::Tdm& dm, const AverageStaff& staff,
                            const std::function<void(rr::preview::Report&)>& preview,
                            TqrCalculNumarMediu& report = qrCalculNumarMediu());

// The button "Calculeaza!": computes for the chosen sections (an empty selection is told with
// kChooseASection and nothing else happens), stores the value (a visitor is told the rights
// message and nothing is stored), asks "Doriti listare calcul numar mediu ?" and on yes hands
// the filled report to `preview`. Returns the computation (the form shows its text).
AverageStaff CalculateAverageStaff(rr::data::Tdm& dm, const std::vector<long long>& sections,
                                   TqrCalculNumarMediu& report,
                                   const std::function<void(rr::preview::Report&)>& preview);

} // namespace rr::contributions
