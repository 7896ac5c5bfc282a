#pragma once
// The incentives of a person in the working month: the split rows (table stimulente) summed
// into the six incentive columns of the pay line. No window here.

#include "shell/Decimal.h"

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

} // namespace rr::payschemes
