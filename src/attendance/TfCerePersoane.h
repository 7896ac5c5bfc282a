#pragma once
// "Selectati persoane": ticks persons of the open attendance sheet (one item per row of the
// report module's tPrezenta, in its order) and chooses a day interval and one of the codes
// "CFS", "CO", "BO", "CC", "ST". Enter ticks the current person, the keypad's * ticks all and
// its - none; Esc cancels. "De acord" gives OK when the sheet has rows, "Renunta" Cancel.

#include "attendance/AttendanceTools.h"
#include "ground/ui/BaseDialog.h"

#include <memory>
#include <optional>

namespace Ui { class TfCerePersoane; }
namespace rr::data { class Tdm; }

namespace rr::attendance {

class TfCerePersoane : public rr::BaseDialog {
    Q_OBJECT
public:
    TfCerePersoane(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfCerePersoane() override;
    Ui::TfCerePersoane* ui() const { return ui_.get(); }

    // The choice after OK: the code, the two dates and the tick of each row.
    IntervalFill choice() const;
    // Shows the dialog modally; the choice after OK, nothing after Cancel.
    std::optional<IntervalFill> Choose();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void jb1Click();

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfCerePersoane> ui_;
};

} // namespace rr::attendance
