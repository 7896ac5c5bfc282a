#pragma once
// The person multi-select: any number of persons ticked in a check list. In the person
// selection (the usual use) it lists tPersonal as the caller filtered it, item i being the
// i-th row; the caller walks tPersonal and reads the ticks of `jclb`, or takes chosenIds()
// (the ticked persons' ids in tPersonal order; none after Cancel or in the declaration
// mode). In the declaration mode it
// lists the insured persons of the monthly declaration (tAsiguratb); its two printing buttons
// stay disabled there until the declaration's printed pages exist, so Enter only ticks.
//
// Keys of the list: Enter ticks the focused item (and, in the person selection, closes with
// OK); Esc closes with Cancel; the keypad's * ticks every item and its - clears them all.

#include "shell/ui/BaseDialog.h"

#include <memory>
#include <vector>

namespace rr::data { class Tdm; class Textra_dm; }
namespace Ui { class TfCereSalariat; }

namespace rr::reference {

class TfCereSalariat : public rr::BaseDialog {
    Q_OBJECT
public:
    // extra gives the declaration mode its insured persons (none: that mode lists nothing).
    explicit TfCereSalariat(rr::data::Tdm& dm, rr::data::Textra_dm* extra = nullptr, QWidget* parent = nullptr);
    ~TfCereSalariat() override;

    bool DeclarationMode = false;

    std::vector<long long> chosenIds() const { return chosen_; }

    void done(int result) override;
    Ui::TfCereSalariat* ui() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    rr::data::Tdm& dm_;
    rr::data::Textra_dm* extra_;
    std::unique_ptr<Ui::TfCereSalariat> ui_;
    std::vector<long long> listedIds_, chosen_;
};

} // namespace rr::reference
