#pragma once
// The one-number prompt: the label `Label1` over the edit `Edit1`. Enter is OK, Esc is Cancel.
// The caller sets every mode it relies on before showing it (the modes stay as the last caller
// left them):
//   LeaveDaysMode (1 = on)  "Numar zile concediu odihna": at most the month's working days;
//   MonthMode (1 = on)      "Luna pana la care se face preluare": a month 1..12, starting at
//                           the working month - 1 (from February on);
//   WorkedDaysMode          "Numar zile lucrate": starting at the month's working days, at most
//                           those days (its prompt wins over the leave days' when both are on).
// With no mode on, the label keeps the caller's text and the edit starts at "0". OK takes a
// whole number from 0 up; the checks and their messages in this order: a text that is not a
// whole number "Introduceti o valoare numerica!"; a negative number refused without a message
// of its own; above the working days (leave or worked days) "Valoare incorecta!"; in month mode
// outside 1..12 "Valoare incorecta!" (after the first message for a text that is no number).
// value() gives the number after OK (-1 after a refused text).

#include "ground/WorkingMonth.h"
#include "ground/ui/BaseDialog.h"

#include <memory>

namespace Ui { class TfCereValoare; }

namespace rr {

class TfCereValoare : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfCereValoare(WorkingMonth month, QWidget* parent = nullptr);
    ~TfCereValoare() override;

    int LeaveDaysMode = 0;
    int MonthMode = 0;
    bool WorkedDaysMode = false;

    static constexpr const char* kLeaveDaysPrompt = "Numar zile concediu odihna";
    static constexpr const char* kMonthPrompt = "Luna pana la care se face preluare";
    static constexpr const char* kWorkedDaysPrompt = "Numar zile lucrate";

    int value() const { return value_; }
    Ui::TfCereValoare* ui() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void accept() override;

    WorkingMonth month_;
    std::unique_ptr<Ui::TfCereValoare> ui_;
    int value_ = 0;
    int workingDays_ = 0;
};

} // namespace rr
