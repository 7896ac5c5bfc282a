#pragma once
// The one-number prompt: the label `Label1` (its text set by the caller) over the edit `Edit1`.
// Enter is OK, Esc is Cancel. OK accepts a whole number from 0 up: a text that is not a whole
// number shows "Introduceti o valoare numerica!" and a negative number is ignored, the prompt
// staying open in both cases. The caller sets the switches before showing it: with
// StartWithWorkingDays the edit starts with the working days of the month's parameters (else
// with "0"); with either switch on, a value above those working days is refused with
// "Valoare incorecta!". value() gives the number after OK.

#include "shell/ui/BaseDialog.h"

#include <memory>

namespace rr::data { class Tdm; }
namespace Ui { class TfCereValoare; }

namespace rr::payroll {

class TfCereValoare : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfCereValoare(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfCereValoare() override;

    bool StartWithWorkingDays = false;
    bool RefuseAboveWorkingDays = false;

    int value() const { return value_; }
    Ui::TfCereValoare* ui() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void accept() override;

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfCereValoare> ui_;
    int value_ = 0;
    int workingDays_ = 0;
};

} // namespace rr::payroll
