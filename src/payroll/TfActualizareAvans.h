#pragma once
// The advance entry "Avansuri salariati": the employees of one section (tPersonal as the
// opener filtered it) and, for the current one, the advance hours (`DBEdit4`), the amount
// (`DBEdit2`) and the card part (`DBEdit3`) of the working month's pay line (tSalarizare, kept
// on the person's line by the record rules while this window is active).
//
// List mode: the grid and the buttons; Enter on the grid starts editing the pay line (edit
// mode: the panel only, the caption "Avans pentru : NUME PRENUME"). Leaving the hours computes
// the amount from them; leaving the amount makes the card part the whole amount for a person
// with a bank account in the month; Enter on the card part saves the line and the card part
// into the bank account together (AdvanceEntry); Esc there discards the changes; Esc on the
// hours or the amount goes back to the list keeping what was typed. "Stat avans" and the two
// payslip buttons print the section; "Ore avans" sets the hours of chosen persons at once.

#include "ground/ui/BaseDialog.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Ui { class TfActualizareAvans; }
namespace rr::data { class Tdm; }
namespace rr { class ActiveFormLink; }

namespace rr::payroll {

class AdvanceRun;
class TfOreAvans;

class TfActualizareAvans : public rr::BaseDialog {
    Q_OBJECT
public:
    TfActualizareAvans(rr::data::Tdm& dm, AdvanceRun& run, QWidget* parent = nullptr);
    ~TfActualizareAvans() override;

    // The dialog of "Ore avans" and the person chooser (ids of the ticked rows of tPersonal;
    // nothing when cancelled).
    TfOreAvans* fOreAvans = nullptr;
    std::function<std::optional<std::vector<long long>>()> choosePersons;

    void SetEditMode(bool on);
    bool EditMode() const { return editMode_; }
    // "Ore avans".
    void OreAvans();

    Ui::TfActualizareAvans* ui() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void syncPayLine();
    void saveLine();
    long long sectionId() const;
    std::string sectionName() const;

    rr::data::Tdm& dm_;
    AdvanceRun& run_;
    std::unique_ptr<Ui::TfActualizareAvans> ui_;
    rr::ActiveFormLink* link_ = nullptr;
    bool editMode_ = false;
};

} // namespace rr::payroll
