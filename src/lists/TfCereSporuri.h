#pragma once
// The bonus-type chooser "Selectare sporuri din baza": a check list `jclb` of the bonus types
// (denumire, in the order of tSporuri, by name), none ticked when it shows, and the hint
// "(* / - ) selectare / deselectare totala" under it. Enter ticks the focused item and closes
// with OK (Cancel when there are no bonus types); Esc closes with Cancel; the keypad's * ticks
// every item and its - clears them all; Space ticks or clears one. The answer is chosenIds(),
// the ticked types' ids in list order (none after Cancel): the chooser writes nothing, so a
// cancelled choice leaves no trace and two workstations never overwrite each other's choice.

#include "ground/ui/BaseDialog.h"

#include <vector>

class QLabel;
class QListWidget;

namespace rr::data { class Tdm; }

namespace rr::lists {

class TfCereSporuri : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfCereSporuri(rr::data::Tdm& dm, QWidget* parent = nullptr);

    static constexpr const char* kHint = "(* / - ) selectare / deselectare totala";

    std::vector<long long> chosenIds() const { return chosen_; }
    QListWidget* list() const { return jclb_; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    rr::data::Tdm& dm_;
    QListWidget* jclb_;
    QLabel* hint_;
    std::vector<long long> listedIds_, chosen_;
};

} // namespace rr::lists
