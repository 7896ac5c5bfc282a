#pragma once
// The choice of the other payrolls of universities ("AlteState"): the listing by the option
// buttons r1 "State", r2 "Centralizator general", r3 "Centralizator pe fac." and the kind of
// work by the items of the bar `actiuni` ("Sume"): "Plata cu ora", "Cumul", "I.D.D". An item
// makes the choice (titles, month line, CumulChosen; for r3 after the work-point picker) and
// closes with OK; Esc, or a cancelled work-point picker, closes with Cancel. On show the bar is
// expanded, CumulChosen is false and the focus is on "State".

#include "payroll/OtherPayrolls.h"
#include "ground/ui/BaseDialog.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace rr::data { class Tdm; }
namespace Ui { class TfAlteState; }

namespace rr::payschemes {

// The choice it makes, as the pay run prints from it (payroll/OtherPayrolls.h).
using rr::payroll::Listing;
using rr::payroll::MakeChoice;
using rr::payroll::OtherPayrollChoice;
using rr::payroll::WorkKind;

class TfAlteState : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfAlteState(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfAlteState() override;

    // The work-point picker: the chosen work point's id and name.
    std::function<std::optional<std::pair<long long, std::string>>()> pickWorkPoint;

    bool CumulChosen = false;
    const OtherPayrollChoice& choice() const { return choice_; }
    // An item of the bar, as its click.
    void chooseKind(WorkKind kind);

    Ui::TfAlteState* ui() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfAlteState> ui_;
    OtherPayrollChoice choice_;
};

} // namespace rr::payschemes
