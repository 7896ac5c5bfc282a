#pragma once
// The person picker: the persons of tPersonal (the caller restricts it to one section and
// positions tSectii on that section) in a grid, for choosing or browsing.
//
// Pick mode (PickMode = 1): Enter closes with OK; the choice is the current row of tPersonal
// (chosenId()); rows marked with Ctrl or Shift are all chosen (chosenIds(), in list order;
// the current row alone when none are marked). Browse mode (PickMode = 0): Enter opens the
// yearly fiscal sheet of the current person, the picker staying open. Esc closes with Cancel.
// The picker changes no filter.

#include "ground/ui/BaseDialog.h"

#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;

namespace rr::data { class Tdm; }
namespace Ui { class TfSelPersoane; }

namespace rr::personnel {

class TfSelPersoane : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfSelPersoane(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfSelPersoane() override;

    int PickMode = 1;   // 1 pick, 0 browse; set by the caller before each showing

    // The yearly fiscal sheets opened in browse mode, on the current person: the sheet of a
    // person with a base function, and the one of a person without (unset: nothing opens).
    std::function<void()> openFisaFiscala;
    std::function<void()> openFisaFiscala2;

    // After OK: the current person's id (0 after Cancel or with no person), and every chosen id.
    long long chosenId() const { return chosenId_; }
    const std::vector<long long>& chosenIds() const { return chosenIds_; }

    void done(int result) override;
    Ui::TfSelPersoane* ui() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void gridKey(QKeyEvent* event);

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfSelPersoane> ui_;
    long long chosenId_ = 0;
    std::vector<long long> chosenIds_;
};

} // namespace rr::personnel
