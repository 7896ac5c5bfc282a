#pragma once
// The special-operations menu "Operatii speciale": company data, monthly parameters, users,
// settings and appearance, backup and restore, the accounting notes, the bulk operations on
// pay data and the editors of some reference tables, on a grid of four columns. The commands
// whose windows come in later versions are shown disabled. The bulk commands (seniority,
// salary indexation, net bonuses) ask their questions, run under the busy overlay and end with
// what they changed and whom they left out; a visitor is refused them. "Zile lucratoare" is offered only
// while the working year is below 2019.

#include "shell/ui/MenuForm.h"

#include <functional>
#include <string>

namespace rr::data { class Tdm; }
namespace rr::preview { class Tfofo; }
namespace rr::reference { struct ReferenceForms; }

namespace rr::admin {

struct AdministrationForms;
struct BulkResult;

class TfOperatiiSpeciale : public rr::MenuForm {
    Q_OBJECT
public:
    // What the menu runs but does not own: the manual backup and the restore (disabled while
    // unset), F11's per-employee window (nothing while unset), and the program's busy overlay
    // (none: "Optimizare memorie" runs without it).
    struct Openers {
        std::function<void()> backup;
        std::function<void()> restore;
        std::function<void()> perEmployee;
        std::function<void()> holidays;   // "Sarbatori legale"
        rr::preview::Tfofo* fofo = nullptr;
    };

    TfOperatiiSpeciale(rr::data::Tdm& dm, rr::reference::ReferenceForms& forms, AdministrationForms& admin,
                       Openers openers, QWidget* parent = nullptr);

    // "Zile lucratoare" follows the working year (enabled below 2019).
    void updateWorkingDays();

    // "Optimizare memorie": after a confirmation, deletes the report engine's temporary files
    // ("qrp*.tmp" in any letter case, read-only ones too) from the system's temporary folder.
    void VeskoButton18Click();
    // "Initializare note contabile": after its question, the note lines made again (NoteSetup.h).
    void VeskoButton12Click();
    // "Procent vechime": the seniority of everybody from the hire date, then the month's
    // seniority bonus, each behind its questions.
    void VeskoButton7Click();
    // "Indexare salarii": the percent, the grid question, the sections and (one section) the
    // persons, then the indexation of their pay lines of the working month.
    void VeskoButton16Click();
    // "Validare sporuri nete": the gross amounts of the bonuses granted as net amounts.
    void VeskoButton17Click();
    static constexpr const char* kAskTempFiles = "Doriti stergerea fisierelor temporare generate de aplicatie?";

protected:
    void showEvent(QShowEvent* event) override;

private:
    rr::data::Tdm& dm_;
    rr::reference::ReferenceForms& forms_;
    AdministrationForms& admin_;
    Openers openers_;
    rr::TVeskoButton* zile_ = nullptr;
    void tell(const BulkResult& r, const std::string& what);
};

// The decimal text of a number ("-5", "0", "2147483647"), for joining numbers into texts.
std::string IntToText(int value);

} // namespace rr::admin
