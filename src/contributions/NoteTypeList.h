#pragma once
// The contributions list of one note type ("Afiseaza viramente pe proiecte/note"): the
// contributions computation over the pay lines of the persons with a share in the note type,
// scaled by their shares on the server (ComputeNoteType), printed in the month's list layout
// with "Proiect: " and the note type's name under the company, the company's conventions, and
// neither card lines nor deductions. Each person keeps the kind of the person's own section.
#include "contributions/Contributions.h"
#include "preview/Report.h"

#include <functional>
#include <string>

namespace rr::data { class Tdm; }

namespace rr::contributions {

// The month's conventions and authors' rights over the whole company (calcul_stat_dda).
ConventionTotals ReadConventionTotals(rr::data::Tdm& dm, int luna, int anul);

// The computation of the note type for the working month with the company's conventions.
// Throws std::runtime_error telling the failure when the server refuses the computation.
ContributionResult ComputeNoteTypeList(rr::data::Tdm& dm, long long idnota);

// Makes the list of the note type and hands it to preview; false (nothing shown) when the
// month has no working days. The failure of the computation is thrown, as above.
bool ShowNoteTypeList(rr::data::Tdm& dm, long long idnota, const std::string& denumire,
                      const std::function<void(rr::preview::Report&)>& preview, ContributionResult* computed = nullptr);

inline constexpr const char* kNoteTypeFailed = "Calculul viramentelor pe proiect a esuat: ";

} // namespace rr::contributions
