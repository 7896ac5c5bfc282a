#pragma once
// The windows of the other print commands of the pay-run menu, each created once at start-up,
// and the connection of the commands (OtherStatements) to them: the deduction, project and
// work-point pickers, "Selectare sume", "Sume alte perioade", the incentives editor and the
// choice of the other payrolls of universities.

#include "payroll/OtherPayrolls.h"

#include <functional>
#include <optional>

class QWidget;

namespace rr::data { class Tdm; }
namespace rr::payschemes { class TfStimulente; class TfAlteState; }

namespace rr::payroll {

class OtherStatements;
class TfSelRetineri;
class TfSelAlteSume;
class TfAlteSume;
class TfSelProiect;
class TfSelPunctLucru;
class TfSelCentreCost;

struct OtherStatementsForms {
    TfSelRetineri* fSelRetineri = nullptr;
    TfSelAlteSume* fSelAlteSume = nullptr;
    TfAlteSume* fAlteSume = nullptr;
    TfSelProiect* fSelProiect = nullptr;
    TfSelPunctLucru* fSelPunctLucru = nullptr;
    TfSelCentreCost* fSelCentreCost = nullptr;
    rr::payschemes::TfStimulente* fStimulente = nullptr;
    rr::payschemes::TfAlteState* fAlteState = nullptr;
    // Given by the pay schemes with the two windows above: the other payrolls' choice (nothing
    // when cancelled) and the opening of the incentives editor.
    std::function<std::optional<OtherPayrollChoice>()> chooseOtherPayroll;
    std::function<void()> openIncentives;
    OtherStatements* other = nullptr;
};
OtherStatementsForms& otherStatementsForms();

// Creates the windows and the commands over the open company's modules (creation order 4440
// to 4447, before the menu).
void RegisterOtherStatementsForms();

// Gives the commands their questions (the windows above and those of the reference data), the
// program's preview, the report runner, the busy overlay over `covered` and the wait window.
void ConnectOtherStatements(OtherStatements& run, std::function<QWidget*()> covered);

} // namespace rr::payroll
