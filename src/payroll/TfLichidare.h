#pragma once
// The pay-run menu "Lichidare": the 19 commands of the working month's pay in four columns
// and five rows (row 5 keeps its second place empty), each with its hot key; F11 shows the
// per-employee window; Esc closes. Buttons 6 and C follow the sector type of the working
// month at every show. The commands that write (the timesheet, the deductions, the bonuses)
// are refused to a visitor; the print commands run through the pay run (PayRun). Commands
// whose windows come in a later version are shown disabled.

#include "shell/ui/MenuForm.h"

#include <functional>

namespace rr::data { class Tdm; }
namespace rr::reference { class TfSelSectie; }

namespace rr::payroll {

class PayRun;
class OtherStatements;

class TfLichidare : public rr::MenuForm {
    Q_OBJECT
public:
    // The windows of the other subsystems that the menu opens (none: the command is disabled).
    struct Openers {
        rr::reference::TfSelSectie* fSelSectie = nullptr;
        // Over the section just chosen, with tPersonal filtered to it.
        std::function<void()> pontajSalarizare;   // "Pontaj lichidare"
        std::function<void()> persoanaRetineri;   // "Retineri / Drepturi nete"
        std::function<void()> prime;              // "Prime in luna"
        std::function<void()> acord;              // "Operatii acord"
        std::function<void()> meniuPersonal;      // F11, "Cauta Salariat"
        // The other print commands (the cash list, project and research statements, the bonus
        // and deduction lists, incentives, other rights, other sums).
        OtherStatements* other = nullptr;
        // "Sume alte perioade" over the section chosen in the picker.
        std::function<void(long long section)> alteSume;
    };

    TfLichidare(rr::data::Tdm& dm, PayRun& run, Openers openers, QWidget* parent = nullptr);

    // "Pontaj lichidare" and "Retineri / Drepturi nete": the section picker, then the window
    // over the section's people; the filter of tPersonal goes in every case.
    void OpenForSection(const std::function<void()>& window);
    // "Stat lichidare": the statement kind, then the pay register (PayRun) or the other kinds.
    void StatLichidare();

protected:
    void activated() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Row 5 leaves its second place empty: its last two buttons stand under columns 3 and 4.
    void placeLastRow();

    rr::data::Tdm& dm_;
    PayRun& run_;
    Openers open_;
    std::function<void()> acord_;   // "Operatii acord" over the chosen section
};

} // namespace rr::payroll
