#pragma once
// "Proiecte intervale": a person's share in a note type entered as dated intervals, each with
// its percent, on the pending row of tPersoaneNote that the pay-rights window appended or put
// into edit. The intervals are kept here until the upper "De acord": it refuses intervals that
// overlap, sets the row's procent to the month's share (only the days within the working month
// count; at most the person's free share) and closes with OK; the caller posts the row and
// SaveIntervals stores the intervals with it, in the caller's transaction. Esc in the list
// closes with Cancel. Keys: in the list Enter modifies, Insert adds, Delete deletes.

#include "ground/ui/BaseDialog.h"

#include "contributions/NoteShares.h"

#include <memory>
#include <vector>

namespace rr::data { class Tdm; class MemoryDataset; }
namespace Ui { class TfProiecteIntervale; }

namespace rr::contributions {

class TfProiecteIntervale : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfProiecteIntervale(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfProiecteIntervale() override;

    Ui::TfProiecteIntervale* ui() const { return ui_.get(); }
    bool adaugare = false;
    // Shows the dialog on the pending row (adaugare: a new row); true on OK.
    bool Edit(rr::Decimal bound, bool adaugare);
    // Replaces the intervals of the row by those of the last OK.
    void SaveIntervals(long long idPersoaneNote);
    const std::vector<ShareInterval>& intervals() const { return intervals_; }

    void jxp1Click();   // "Adauga"
    void jxp2Click();   // "Modifica"
    void jxp3Click();   // "Sterge"
    void jxp4Click();   // the interval's "De acord"
    void jxp5Click();   // the interval's "Renunta"
    void jx1Click();    // "De acord"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setIntervalEditing(bool on);
    void showIntervals();
    int currentInterval() const;

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfProiecteIntervale> ui_;
    std::unique_ptr<rr::data::MemoryDataset> list_;
    std::vector<ShareInterval> intervals_;
    rr::Decimal bound_;
    int editing_ = -2;   // -2 browsing, -1 a new interval, else the interval changed
};

} // namespace rr::contributions
