#pragma once
// "Ore avans": the hours (`Edit1`, "Numar ore avans"), the meal tickets (`Edit2`, "Tichete
// avans") and the percent (`Edit3`, "Procent calcul avans") for chosen persons of a section.
// On show the hours and tickets are "0" and the percent is the app.ini ProcAvans (default "40").
// Enter checks a whole number in Edit1 and Edit2 ("Valoare erontata !" otherwise, the focus
// staying) and moves on; Enter in Edit3 accepts a decimal percent ("." or ",") and closes with
// OK, a bad one says "Valoare erontata !", makes the accepted percent 40 and keeps the dialog
// open. Esc cancels. On close the accepted percent goes back to ProcAvans; while none was
// accepted since the start nothing is written.

#include "ground/Decimal.h"
#include "ground/ui/BaseDialog.h"

#include <memory>
#include <optional>

namespace Ui { class TfOreAvans; }
namespace rr::data { class Tdm; }

namespace rr::payroll {

// (No Q_OBJECT: the dialog has no signals of its own, and the money type is not for moc.)
class TfOreAvans : public rr::BaseDialog {
public:
    explicit TfOreAvans(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfOreAvans() override;

    rr::Decimal hours() const;
    long long tickets() const;
    // The percent accepted last (nothing before the first since the start).
    std::optional<rr::Decimal> acceptedPercent() const { return percent_; }

    Ui::TfOreAvans* ui() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfOreAvans> ui_;
    std::optional<rr::Decimal> percent_;
};

} // namespace rr::payroll
