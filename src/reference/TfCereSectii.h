#pragma once
// The multi-section chooser: any number of sections ticked in a check list (the sections of an
// active kind, or every section with AllSections). The result lands in the ticks of `jclb`
// (item i = the i-th listed section in tSectii order), in the column `selectat` of sectii
// (true for the ticked sections, false for all others; written whatever the answer, all in
// one transaction; not for a visitor, who may write nothing) and in chosenIds() (the ticked sections' ids in list order; none after
// Cancel).
//
// Keys of the list: Enter ticks the focused item and closes with OK; Esc closes with Cancel;
// the keypad's * ticks every item and its - clears them all; Space ticks or clears one. A list
// of more than 10 sections is covered by the busy overlay while it fills and while the ticks
// are stored.

#include "ground/ui/BaseDialog.h"

#include <memory>
#include <vector>

class QListWidget;

namespace rr::data { class Tdm; class Dataset; }
namespace Ui { class TfCereSectii; }

namespace rr::reference {

class TfCereSectii : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfCereSectii(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfCereSectii() override;

    bool AllSections = false;

    std::vector<long long> chosenIds() const { return chosen_; }

    void done(int result) override;
    Ui::TfCereSectii* ui() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool listed(rr::data::Dataset& sections) const;
    void cover(bool on);
    // A visitor writes nothing: for him the ticks and chosenIds() are the only result.
    bool mayWrite() const;

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfCereSectii> ui_;
    std::vector<long long> listedIds_, chosen_;
    bool covered_ = false;
};

// Ticks (true) or clears every item of a check list.
void CheckAll(QListWidget& list, bool on);

} // namespace rr::reference
