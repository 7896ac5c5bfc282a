#pragma once
// The contributions list of a group: the contribution totals a cumulation summed from the
// member companies' viramente.dbf files, taken as the bases of one computation at the open
// company's rates of the working month, through the same amounts and the same list as a
// company's own, so that the group's list follows each member's (the minimums of one, the
// work-accident shares). The members' bases are already capped and net of their exempt parts,
// so no cap is applied again; the deductions print as one line of their sum.

#include "contributions/Contributions.h"
#include "declarations/insurance/DeclarationFiles.h"
#include "preview/Report.h"

#include <functional>

namespace rr::data { class Tdm; }

namespace rr::declarations::insurance {

// The computation of the summed totals (field names in lower case). Throws DbError with the
// working-days message when the month has none.
rr::contributions::ContributionResult CumulatedContributions(rr::data::Tdm& dm, const Row& viramente);

// The list of the summed totals handed to the preview.
void ShowCumulatedContributions(rr::data::Tdm& dm, const Row& viramente,
                                const std::function<void(rr::preview::Report&)>& preview);

} // namespace rr::declarations::insurance
