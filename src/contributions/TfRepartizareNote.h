#pragma once
// "Note contabile": one share of a person's pay in a note type, on the pending row of
// tPersoaneNote that the pay-rights window appended or put into edit: the note type, "activitatea
// de baza" and the percent, at most the person's free share (100 less the person's other
// shares, 0 when they pass 100). The dialog never posts: the caller posts on OK and cancels
// otherwise. Enter in the note type moves to the percent; Enter in the percent is OK.

#include "ground/ui/BaseDialog.h"

#include "ground/Decimal.h"

#include <memory>

namespace rr::data { class Tdm; }
namespace Ui { class TfRepartizareNote; }

namespace rr::contributions {

class TfRepartizareNote : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfRepartizareNote(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfRepartizareNote() override;

    Ui::TfRepartizareNote* ui() const { return ui_.get(); }
    // Whether the row is an existing one (false: just appended).
    bool modificare = false;
    // Shows the dialog on the pending row with the percent bounded by bound; on OK the row's
    // idnota, baza and procent are set. True on OK.
    bool Edit(rr::Decimal bound, bool modificare);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fillTypes();
    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfRepartizareNote> ui_;
};

} // namespace rr::contributions
