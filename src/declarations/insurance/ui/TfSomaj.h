#pragma once
// The unemployment declaration form "Declaratie A.J.O.F.M.": the subsidies, exemptions and
// reductions of the month's `cap2` row, typed by the clerk; "Declaratie rectificativa"; the
// save of cap1.dbf and cap2.dbf into a chosen folder. Each action computes the declaration
// again first, so what is saved is the current pay with the values just typed. A visitor sees
// the figures and the annexes (the run is computed, never written) but types nothing and
// saves nothing. The buttons are disabled while a run goes.

#include "declarations/insurance/ui/MonthRowEdits.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui { class TfSomaj; }

namespace rr::data { class Tdm; }
namespace rr::preview { class Report; }

namespace rr::declarations::insurance {

class TfSomaj : public MonthRowForm {
    Q_OBJECT
public:
    TfSomaj(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfSomaj() override;

    Ui::TfSomaj* ui() const { return ui_.get(); }

    // The form's own control (the others set from its layout too; edits by `cap2` column).
    QCheckBox* cbsomajtehnic = nullptr;

    void JvXPButton1Click();
    void JvXPButton2Click();
    void JvXPButton3Click();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void FormShow();
    void printAnnex(int annex);

    std::unique_ptr<Ui::TfSomaj> ui_;
};

} // namespace rr::declarations::insurance
