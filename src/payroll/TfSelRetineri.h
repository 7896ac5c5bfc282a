#pragma once
// The deduction picker "Selectati retinerea ...": the company's deductions that are not net
// rights (qRetineri), read again and on the first row at every show; Enter or a double click
// answers OK with the chosen deduction the current row, Esc Cancel. A caller may change the
// caption for one use and put it back.

#include "shell/ui/BaseDialog.h"

#include <memory>

class QKeyEvent;
namespace rr::data { class Tdm; }
namespace Ui { class TfSelRetineri; }

namespace rr::payroll {

class TfSelRetineri : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfSelRetineri(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfSelRetineri() override;

    // The id of the deduction chosen (0 after Cancel).
    long long chosenId() const { return chosenId_; }
    Ui::TfSelRetineri* ui() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void choose();
    void listKey(QKeyEvent* event);

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfSelRetineri> ui_;
    long long chosenId_ = 0;
};

} // namespace rr::payroll
