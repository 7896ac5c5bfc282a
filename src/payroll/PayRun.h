#pragma once
// The print commands of the pay-run menu over the working month: the pay statements of the
// chosen sections with their grand total ("Stat lichidare"), the summaries ("Centralizator
// state"), the payslips ("Fluturasi lichidare", also on pre-printed forms) and the statement of
// May 2011. Each command asks its questions through `prompts` (the menu gives them its
// dialogs; a test answers them), opens the rows of the stored functions, builds the report
// form for this one preview, fills its labels and hands it to `preview`.
//
// The form is made anew for every preview, so no caption, detail switch or English label of
// one preview is left on the next. The shared queries of the report module end closed and with
// their bound texts whatever happens; a failing query reaches the caller as rr::data::DbError
// after the busy overlay or the wait window it ran under has gone.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rr::data {
class Tdm;
class Textra_dm;
class TdmFluturas;
class Dataset;
}
namespace rr::preview {
class Report;
}

namespace rr::payroll {

struct RunSection;

// The questions of the commands. Each gives nothing when the user cancels.
struct PayRunPrompts {
    // The statement kind (0 the pay register, 1 the cash list, 2 the project statement,
    // 3 the research statement).
    std::function<std::optional<int>()> statementKind;
    // The summary kind (0 general, 1 selective, 2 by staff type, 3 by work point, 4 insured
    // leave); the flag offers only the first three.
    std::function<std::optional<int>(bool basicChoicesOnly)> summaryKind;
    // The staff type of the deaneries' summary (0 any, 1 clergy, 2 the others).
    std::function<std::optional<int>()> staffType;
    // The ids of the sections ticked in the multi-section chooser.
    std::function<std::optional<std::vector<long long>>()> sections;
    // The ids of the persons ticked among the rows of tPersonal as filtered to the section.
    std::function<std::optional<std::vector<long long>>()> persons;
};

class PayRun {
public:
    PayRun(rr::data::Tdm& dm, rr::data::Textra_dm& extra, rr::data::TdmFluturas* fluturas = nullptr);

    PayRunPrompts prompts;
    // Shows one prepared report (the program's preview; a test looks at the report instead).
    std::function<int(rr::preview::Report&)> preview;
    // Runs a step under the busy overlay over the menu, and under the wait window (nothing
    // shown when unset). Whatever the step throws passes on after the cover has gone.
    std::function<void(const std::function<void()>&)> underOverlay, underWaitWindow;

    // "Stat lichidare": the statement kind, then for the pay register the inspectorate
    // question, the sections, each section's statement and the grand total.
    void StatLichidare();
    // "Centralizator state".
    void CentralizatorState();
    // "Fluturasi lichidare".
    void FluturasiLichidare();
    // The statement of May 2011 (button 6 of education companies in that month).
    void StatLunaMai();

    // The pay register of these sections (after the questions); companyLines shows the
    // address, registration and inspectorate lines.
    void PayRegisters(const std::vector<RunSection>& sections, bool companyLines);

private:
    void show(rr::preview::Report& report);
    void covered(const std::function<void(const std::function<void()>&)>& cover, const std::function<void()>& step);
    void summaryOfDeaneries();
    void payslipsOfSection(const RunSection& section);
    void payslipsOfSectors3(const std::vector<RunSection>& sections);
    void previewPayslips(rr::data::Dataset& rows);

    rr::data::Tdm& dm_;
    rr::data::Textra_dm& extra_;
    rr::data::TdmFluturas* fluturas_;
};

} // namespace rr::payroll
