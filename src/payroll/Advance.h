#pragma once
// The salary advance of the working month: the amount computed from the advance hours, the
// month's figures the rule reads, the saving of one person's advance with its card part, and
// "Ore avans" over chosen persons of a section. No window here: the advance entry and its tests
// share these.
//
// The rule (amounts in whole lei):
//   H the advance hours, T the monthly rate rounded to whole lei, P the percent, D the working
//   days of the month, N the person's hours a day, A the working days of the advance period.
//   D = 0: nothing is computed. H <= 0 or H >= N x D: the amount is left as it was.
//   B = T x P / 100; amount = trunc(H x B / (N x A)), or trunc(B) when N x A = 0; then rounded
//   to tens, halves away from zero (818 gives 820, 1235 gives 1240).
// The arithmetic is exact (no binary floating point).

#include "ground/Decimal.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rr::data {
class Tdm;
class Dataset;
}

namespace rr::payroll {

struct AdvanceInputs {
    rr::Decimal hours;     // H
    rr::Decimal rate;      // the pay line's tarifar (T is its whole-lei rounding)
    rr::Decimal percent;   // P
    long long workingDays = 0;   // D
    long long hoursPerDay = 0;   // N
    long long advanceDays = 0;   // A
};

// The amount of the rule, or nothing when the amount is to be left as it was (D = 0, hours not
// above 0 or reaching the month's norm).
std::optional<long long> AdvanceFromHours(const AdvanceInputs& in);

// The figures of the working month's parameters row: zilelucratoare (21 when the row is
// missing) and zileavans (0 when missing or empty).
struct AdvanceMonth {
    long long workingDays = 21;
    long long advanceDays = 0;
};
AdvanceMonth ReadAdvanceMonth(rr::data::Tdm& dm);

// The advance percent: app.ini [Configurari] ProcAvans, default "40". A fraction is read with
// either decimal separator; a text that is not a number gives 40.
rr::Decimal AdvancePercent(const rr::data::Tdm& dm);
// Writes the percent back to ProcAvans (in the program's notation, "." as separator).
void SaveAdvancePercent(const rr::data::Tdm& dm, const rr::Decimal& percent);

// The bank-account row of the person's working month that receives the card part: the rows
// that name a bank come first, by the lowest idbanca, then the lowest id. Nothing when the
// person has no row in the month.
std::optional<long long> AdvanceCardAccount(rr::data::Tdm& dm, long long idpers);

// The single entry of one person, over tSalarizare positioned on the person's pay line of the
// working month.
class AdvanceEntry {
public:
    explicit AdvanceEntry(rr::data::Tdm& dm);

    // Leaving the hours: the rule over the pending pay line (tSalarizare in edit) with the
    // person's hours a day from tPersonal's current row; the amount is written into `avans`
    // unless the rule leaves it. Returns whether the amount was set.
    bool ApplyHours(const rr::Decimal& percent);
    // Leaving the amount: with a bank-account row of the person in the month the card part
    // becomes the whole amount. Returns whether it did.
    bool ApplyCardDefault();
    // Enter in the card edit: the pay line and the card part in its bank-account row
    // (`sumaavans`, whole lei) are saved in one transaction; when anything fails, neither is,
    // the pay line is read again and left in editing with what was typed, and the error passes
    // on. A visitor is refused (false, nothing written).
    bool Save();

private:
    rr::data::Tdm& dm_;
};

// "Ore avans": for each chosen person (ids of tPersonal) of the working month, in one
// transaction: the advance hours become `hours`, the amount follows the rule with `percent`
// (left where the rule leaves it), and the tickets `nrtichete_avans` become `tickets` when
// greater than 0. The card part and the bank rows are not touched. With no working days in the
// month nothing at all is written. A failure leaves every pay line as it was and passes on.
// Returns the number of pay lines written; a visitor is refused (0, nothing written).
struct HoursForPersons {
    rr::Decimal hours;
    long long tickets = 0;
    rr::Decimal percent;
};
int ApplyAdvanceHours(rr::data::Tdm& dm, const std::vector<long long>& persons, const HoursForPersons& values);

} // namespace rr::payroll
