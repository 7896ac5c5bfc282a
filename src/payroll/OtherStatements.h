#pragma once
// The other print commands of the pay-run menu over the working month: the cash list, the
// project and research statements (the kinds of "Stat lichidare" other than the pay register),
// the bonus breakdown ("Centralizator sporuri"), the deduction list ("Borderou-centralizat
// retineri"), incentives and the other payrolls of universities ("Stimulente" / "Stat plata cu
// ora/Cumul"), other rights ("Alte drepturi") and the statement of other sums ("Stat alte
// sume"). Each asks its questions through `prompts` (the menu gives them its dialogs; a test
// answers them), opens its rows with every value bound, builds the report form for this one
// preview, fills its labels and hands it to `preview`. The shared queries end closed, those of
// the report module with their bound texts again.

#include "payroll/OtherPayrolls.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rr::data {
class Tdm;
class Textra_dm;
class Dataset;
}
namespace rr::preview {
class Report;
}

namespace rr::payroll {

// The kinds of income of the statement of other sums, in the order of "Tip venit", and the
// code of each.
struct OtherSumKind {
    const char* caption;
    int code;
};
const std::vector<OtherSumKind>& OtherSumKinds();

// The ticket and voucher lists of "Alte drepturi": the caption, the pay-line column, the title.
struct TicketList {
    const char* caption;
    const char* column;
    const char* title;
};
const std::vector<TicketList>& TicketLists();

inline constexpr const char* kNoDeductionsText = "   Nu exista retineri   ";
inline constexpr const char* kNoRowsText = "Nu sunt inregistrari";

// What "Selectare sume" answered: the kind (index into OtherSumKinds) and, when only one
// section is shown, the index chosen in the section list (-1: none chosen).
struct OtherSumsAnswer {
    int kindIndex = 0;
    bool onlySection = false;
    int sectionIndex = -1;
};

struct OtherStatementsPrompts {
    // The multi-section chooser: the ids ticked.
    std::function<std::optional<std::vector<long long>>()> sections;
    // The multi-person chooser over tPersonal as filtered to the section: the ids ticked.
    std::function<std::optional<std::vector<long long>>()> persons;
    // The section picker: the chosen section's id.
    std::function<std::optional<long long>()> section;
    // The project picker over the company's projects: the chosen project's id.
    std::function<std::optional<long long>()> project;
    // The summary kind (0..4; basicChoicesOnly offers 0..2).
    std::function<std::optional<int>(bool basicChoicesOnly)> summaryKind;
    // The deduction picker over qRetineri: the chosen deduction's id.
    std::function<std::optional<long long>()> deduction;
    // The work-point picker: the chosen work point's id.
    std::function<std::optional<long long>()> workPoint;
    // The generic choice dialog over these items: the chosen index.
    std::function<std::optional<int>(const std::vector<std::string>& items)> choice;
    // "Selectare sume" with the names of the sections (tip > 0, by name).
    std::function<std::optional<OtherSumsAnswer>(const std::vector<std::string>& sectionNames)> otherSums;
    // The choice form of the other payrolls.
    std::function<std::optional<rr::payroll::OtherPayrollChoice>()> otherPayrolls;
    // The options of the research statement, per contract or per day: the line its heading
    // prints ("Contract nr ... din ...", "Ziua ..."); nothing when cancelled. Unset: not asked.
    std::function<std::optional<std::string>()> researchOption;
};

class OtherStatements {
public:
    OtherStatements(rr::data::Tdm& dm, rr::data::Textra_dm& extra);

    OtherStatementsPrompts prompts;
    // Shows one prepared report (the program's preview; a test looks at the report instead).
    std::function<int(rr::preview::Report&)> preview;
    // Runs the designed ticket list with its title over the rows (the report runner).
    std::function<void(const std::string& title, rr::data::Dataset& rows)> runTicketList;
    // The editors shown over tPersonal filtered to the chosen section.
    std::function<void()> openIncentives;     // "Stimulente"
    std::function<void()> openOtherRights;    // "Alte drepturi", item 0
    // The busy overlay over the menu and the wait window (nothing shown when unset).
    std::function<void(const std::function<void()>&)> underOverlay, underWaitWindow;

    // "Stat lichidare" of kind 1 (cash list), 2 (project) or 3 (research); other kinds do nothing.
    void Statement(int kind);
    void ListaLichidare();
    void StatProiect();
    void StatCercetare();
    // "Centralizator sporuri" and "Borderou-centralizat retineri".
    void CentralizatorSporuri();
    void BorderouRetineri();
    // "Stimulente"; for sector type 3 the statements of the other payrolls.
    void Stimulente();
    void StatPlataCuOra();
    // "Alte drepturi".
    void AlteDrepturi();
    // "Stat alte sume".
    void StatAlteSume();

    // The project statement's rows: calcul_stat_procent, parameters :idnota, :luna, :anul.
    static std::string ProjectSql(const std::string& prefixSchema);
    // The ticket list of a pay-line column of TicketLists(): parameters :luna, :anul, :idsectie.
    static std::string TicketSql(const std::string& prefixSchema, const std::string& column);

private:
    void show(rr::preview::Report& report);
    void covered(const std::function<void(const std::function<void()>&)>& cover, const std::function<void()>& step);
    // Runs the editor with tPersonal filtered to the section, and unfiltered afterwards.
    void withSectionFilter(long long section, const std::function<void()>& editor);

    rr::data::Tdm& dm_;
    rr::data::Textra_dm& extra_;
};

} // namespace rr::payroll
