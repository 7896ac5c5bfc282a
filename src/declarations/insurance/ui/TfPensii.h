#pragma once
// The pension declaration form "Declaratie C.N.P.A.S.": the declaration's type (normal,
// technical unemployment, civil conventions and authors' rights), "Declaratie rectificativa",
// the accident-at-work indemnities of the month's `a12` row typed by the clerk (stored before
// every action and on closing; a text that is not a whole number is refused), the two annexes
// and the save of a11.dbf and a12.dbf into a chosen folder. Each action computes the
// declaration again first and prints or saves that run's rows. A visitor sees the figures and
// the annexes but types nothing and saves nothing. The buttons are disabled while a run goes.

#include "declarations/insurance/ui/MonthRowEdits.h"

#include <memory>

class QRadioButton;

namespace Ui { class TfPensii; }

namespace rr::declarations::insurance {

struct PensionRun;

class TfPensii : public MonthRowForm {
    Q_OBJECT
public:
    explicit TfPensii(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfPensii() override;

    // The form's own control (the others set from its layout too; edits by `a12` column).
    QRadioButton* rg1[3] = {nullptr, nullptr, nullptr};   // "Tip declaratie", items 0 to 2

    // The declaration type: 0 normal, 1 technical unemployment, 2 conventions.
    int declarationType() const;

    void JvXPButton1Click();
    void JvXPButton2Click();
    void JvXPButton3Click();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void FormShow();
    PensionRun compute();

    std::unique_ptr<Ui::TfPensii> ui_;
};

} // namespace rr::declarations::insurance
