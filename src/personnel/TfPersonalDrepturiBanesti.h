#pragma once
// "Actualizare drepturi banesti": the money rights of the pay lines of one section in the
// working month (qSalarizare, bound to the section by the section picker): the base pay and the
// pay-line columns of the person, the salary class that sets the base pay, the person's bonuses
// of the month, bank accounts of the month (through the bank-account window) and the split of
// the person's pay over the accounting notes. "Info sal minim" shows the minimum pay by level of
// training. In the single-person mode (opened from the per-employee window) the list is
// disabled and the current pay line opens in edit.
//
// The salary class: Enter in the class list sets the base pay `tarifar` to the class's
// `salariul` as whole lei (halves away from zero). The class itself is not kept on the pay line:
// the pay line's update statement does not write `id_clasa`, and the base pay is what the pay
// run reads.

#include "reference/ReferenceEditor.h"

#include "ground/Decimal.h"

#include <functional>
#include <memory>

namespace Ui { class TfPersonalDrepturiBanesti; }
namespace rr::reference { class TfSelSporuri; }
namespace rr::data { class DataSource; }

namespace rr::personnel {

class DetailRows;
class TfContBancar;
class TfMinim;

class TfPersonalDrepturiBanesti : public rr::reference::ReferenceEditor {
    Q_OBJECT
public:
    explicit TfPersonalDrepturiBanesti(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfPersonalDrepturiBanesti() override;

    Ui::TfPersonalDrepturiBanesti* ui() const { return ui_.get(); }

    // The note split goes through the projects-by-period window (app.ini ProiectePeIntervale).
    bool ProiectePeIntervale = false;
    // The single-person mode of the per-employee window, for the next shows.
    void SetSinglePerson(bool on) { singlePerson_ = on; }

    // Windows this one opens.
    void setBonusPicker(rr::reference::TfSelSporuri* picker) { bonusPicker_ = picker; }
    void setBankAccountForm(TfContBancar* form) { contBancar_ = form; }
    void setMinimumPayForm(TfMinim* form) { minim_ = form; }
    // The note-split window on the pending tPersoaneNote row: the upper bound of its percent
    // and whether the row is changed (false: a new row); true on OK.
    std::function<bool(rr::Decimal percentBound, bool modificare)> openRepartizareNote;
    // The projects-by-period window on the pending tPersoaneNote row: the upper bound of the
    // derived percent and whether the row is new; true on OK.
    std::function<bool(rr::Decimal percentBound, bool adaugare)> openProiecteIntervale;
    // Stores the intervals of the projects window with the row just posted (its id), in the
    // row's transaction.
    std::function<void(long long rowId)> saveIntervals;

    // The buttons' steps.
    void bn1Click();   // "&Adauga defalcare nota"
    void bn2Click();   // "&Modifica"
    void bn3Click();   // "S&terge defalcare"
    void ShowMinim();  // "Info sal minim"
    void ShowBankAccounts();
    // Enter in the class list: the base pay from the chosen class.
    void ApplyClass();

    DetailRows& bonuses() { return *bonuses_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool fieldEnter(QWidget* w) override;
    void afterAction(QAbstractButton*) override;

private:
    void updateSideButtons();
    void reopenNotes();
    long long currentPerson() const;
    // 100 less the percents of the person's split rows whose note exists, not below 0.
    rr::Decimal freePercent(long long idpers, long long exceptRow = 0) const;
    void postNoteRow(long long idpers);

    std::unique_ptr<Ui::TfPersonalDrepturiBanesti> ui_;
    DetailRows* bonuses_ = nullptr;
    rr::reference::TfSelSporuri* bonusPicker_ = nullptr;
    TfContBancar* contBancar_ = nullptr;
    TfMinim* minim_ = nullptr;
    bool singlePerson_ = false;
    // The pay line moved, the split rows changed: the buttons follow.
    std::unique_ptr<rr::data::DataSource> watch_, watchNotes_;
};

} // namespace rr::personnel
