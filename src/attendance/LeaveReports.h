#pragma once
// The print commands of the medical-leave statements: each opens the statement's data, fills
// the report, hands it to the caller's viewer (the program's preview, PreviewReport; a test
// writes a PDF instead) and closes its data afterwards.

#include <functional>

namespace rr::data {
class Tdm;
class Textra_dm;
}
namespace rr::preview {
class Report;
}

namespace rr::attendance {

// Shows a prepared report; returns the viewer's result.
using ShowReport = std::function<int(rr::preview::Report&)>;

// The summary of the working month's certificates (qManevra), for every employee.
void PrintCertificateSummary(rr::data::Tdm& dm, const ShowReport& show);

// The contribution-period statement of an employee's sick-pay base ("Stagiu de cotizare"),
// from his bazacalcul row (qManevra).
void PrintContributionRecord(rr::data::Tdm& dm, long long idpers, const ShowReport& show);

// The sick-pay sheet of the working month over qCalculStatMedicale, whose designed text comes
// back afterwards; doarAsigurari lists only the leave borne by the insurance funds. The
// deduction details follow the DetaliiStat setting.
void PrintSickPaySheet(rr::data::Tdm& dm, rr::data::Textra_dm& extra, bool doarAsigurari, const ShowReport& show);

// The question of the lists menu before the sheet.
inline constexpr const char* kOnlyInsuranceQuestion = "Doriti doar concediile suportate din asigurari?";

} // namespace rr::attendance
