#pragma once
// The yearly fiscal sheet of one employee, without window code: the seven tax-card amounts of
// each month of the working year as the pay lines (`salarizare`) hold them, edited on one
// screen and written back.
//
// Loading writes nothing: a month without a pay line shows 0. The write-back runs in one
// transaction as a tax-card writer (the closed months of the working year take it): of a month
// whose line exists, only the columns whose values the user changed are written (every other
// column, and every untouched month, keeps its line exactly, decimals included, though the
// sheet shows it in whole lei); a month up to the working month without a line gets
// a new one only when the sheet gives it a value other than 0; a line changed or removed by
// another workstation since it was read (or created meanwhile) refuses the whole write with
// rr::data::RowChangedError.

#include <array>
#include <optional>
#include <string>

namespace rr::data { class Connection; class Tdm; }

namespace rr::declarations::taxcards {

// tb, venitnet, deducere, altededuceri ("sindicat" on the sheet), venitdebaza, impozit, salnet.
inline constexpr int kSheetColumns = 7;
inline constexpr const char* kSheetColumnNames[kSheetColumns] = {"tb",          "venitnet", "deducere", "altededuceri",
                                                                 "venitdebaza", "impozit",  "salnet"};
enum SheetColumn { Tb, VenitNet, Deducere, Sindicat, VenitDeBaza, Impozit, SalNet };

struct SheetMonth {
    std::array<long long, kSheetColumns> v{};
    std::array<long long, kSheetColumns> shown{};   // v as the sheet first showed it
    bool exists = false;                          // the month has a pay line
    std::array<std::optional<std::string>, kSheetColumns> read;   // the line's values as read
};

struct FiscalSheet {
    long long idpers = 0;
    int year = 0;
    std::array<SheetMonth, 12> months;
};

// The value of a pay line's amount on the sheet: whole lei, an exact half away from zero.
FiscalSheet LoadFiscalSheet(rr::data::Connection& db, const std::string& prefixSchema, long long idpers, int year);

// The income-tax percentage of a month: its parameters row, else the parameters routine's value
// for the month (0 when neither gives one).
double TaxPercent(rr::data::Connection& db, const std::string& prefixSchema, int luna, int anul);

// The automatic amounts: base = net - deduction - other deductions; tax = base x percent / 100
// in whole lei, an exact half away from zero (16 % of 1003 is 160, of 1006 161, of -66 -11).
long long AutoBase(long long net, long long deduction, long long other);
long long AutoTax(long long base, double percent);

// The pay-line columns each sheet column is written to. At the base function each to its own;
// outside it the base row ("Venit de baza", kept in the sheet's VenitNet) goes to both venitnet
// and venitdebaza, and only tb, venitnet, venitdebaza and impozit are written.
enum class SheetKind { BaseFunction, OutsideBaseFunction };

// Writes the sheet back (see above); `months` limits the months written (index 0 = January),
// and `incomeType` (outside the base function: 1 to 7) is stored in the employee's tipvenitff2
// in the same transaction. A visitor is refused.
void SaveFiscalSheet(rr::data::Tdm& dm, const FiscalSheet& sheet, SheetKind kind, const std::array<bool, 12>& months,
                     std::optional<int> incomeType = std::nullopt);

} // namespace rr::declarations::taxcards
