#pragma once
// The print commands of the salary advance: the advance pay sheet of the ticked sections (any
// person, cash only or bank only), the advance payslips, the summary by section, the holiday
// advance sheet and the advance sheet of one project; and the section's sheet and payslips
// printed from the advance entry. Each command asks its questions through `prompts` (the menu
// gives them its dialogs; a test answers them), sets the text of its query of the report module
// (the query's text and state are put back when the command ends, whatever happens), builds
// the report form for this one preview, fills its labels and hands it to `preview`.
//
// The tariff column and the print date follow the settings tarifar_pe_avans and DataPeListe at
// every command of the menu; the entry's prints keep what the menu's last command set (shown
// until then).

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rr::data {
class Tdm;
class Textra_dm;
}
namespace rr::preview {
class Report;
}

namespace rr::payroll {

struct AdvancePrompts {
    // The ids of the sections ticked in the multi-section chooser.
    std::function<std::optional<std::vector<long long>>()> sections;
    // Which persons the pay sheet lists: 0 "oricare", 1 "doar prin casierie", 2 "doar prin banca".
    std::function<std::optional<int>()> payment;
    // The day on which the holiday advance is granted (nothing: the prompt was cancelled).
    std::function<std::optional<long long>()> holidayDay;
    // The project of the project sheet: its id and name.
    struct Project {
        long long id = 0;
        std::string denumire;
    };
    std::function<std::optional<Project>()> project;
};

class AdvanceRun {
public:
    AdvanceRun(rr::data::Tdm& dm, rr::data::Textra_dm& extra);

    AdvancePrompts prompts;
    // Shows one prepared report (the program's preview; a test looks at the report instead).
    std::function<int(rr::preview::Report&)> preview;

    // "Stat avans": the sections, the payment choice, one sheet per ticked section; "Atentie!!!Sume
    // avans pe minus" before a section's sheet when some advance less its deductions, or some card
    // part, is below 0.
    void StatAvans();
    // "Fluturasi avans".
    void FluturasiAvans();
    // "Centralizator avans".
    void CentralizatorAvans();
    // "Stat avans odihna": the day of granting (cancelled: no day condition), the sheet.
    void StatAvansOdihna();
    // "Stat avans proiecte": the project, its sheet from stat_avans_procent; a failure of the
    // query or the preview shows nothing.
    void StatAvansProiecte();

    // The advance entry's "Stat avans" and payslips of the section.
    void SectionSheet(long long sectionId, const std::string& denumire);
    void SectionPayslips(long long sectionId, const std::string& denumire);

    // The tariff column and the print date as the menu's last command set them.
    bool tariffShown = true;
    bool dateShown = true;

private:
    enum class Kind { Sheet, Payslips };
    void printSection(Kind kind, long long sectionId, const std::string& denumire, int payment, bool warn);
    void readSwitches();
    std::string monthCaption() const;

    rr::data::Tdm& dm_;
    rr::data::Textra_dm& extra_;
};

} // namespace rr::payroll
