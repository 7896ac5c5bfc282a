#pragma once
// The incentives of a person in the working month: the split rows (table stimulente) summed
// into the six incentive columns of the pay line. No window here.

#include "ground/Decimal.h"

namespace rr::data { class Tdm; }

namespace rr::payschemes {

// The split is offered from March 2020 on.
bool IncentiveSplitOffered(int luna, int anul);
inline constexpr const char* kSplitRefusedText = "Butonul nu este valabil din 03/2020 !";

struct IncentiveSums {
    long long bruta = 0, cas = 0, cass = 0, imp = 0, neta = 0;
};
// The sums of the person's rows of the working month, each row's amount read as a whole number
// (halves away from zero); all 0 without rows.
IncentiveSums SumIncentiveRows(rr::data::Tdm& dm, long long idpers);

// The amounts of one split row: CAS and CASS on the gross when the row pays them, the tax on
// the gross less both when it pays tax, the net what is left; each whole lei (halves away from
// zero). Rates are percents.
struct IncentiveRates {
    rr::Decimal cas, cass, imp;
};
struct IncentiveAmounts {
    long long cas = 0, cass = 0, imp = 0, neta = 0;
};
IncentiveAmounts ComputeIncentiveRow(long long gross, bool plataCas, bool plataCass, bool plataImp,
                                     const IncentiveRates& rates);
// The employee rates of the working month (procentcasangajat, procentcassangajat,
// procentimpozit of its parametri row; 0 when missing).
IncentiveRates IncentiveRatesOf(rr::data::Tdm& dm);

// The kinds of a split row, as the list shows and stores them.
inline constexpr int kIncentiveOug43 = 43;
inline constexpr int kIncentiveOug69 = 69;
inline constexpr long long kOug43Gross = 2500;

} // namespace rr::payschemes
