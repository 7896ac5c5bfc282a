#pragma once
// The repair form "Verificare/corectare date" of the takeover menu's "Corectare date": one
// column of buttons, each one repair of the open company (DataRepairs.h) behind its question,
// under the busy overlay, ending with what it changed and whom it left out, or with why
// nothing changed. A visitor is refused every button. "&Repunere nomenclator obligatii" is
// disabled. The small button at the bottom, and Esc, close the form.

#include "ground/ui/BaseDialog.h"

#include <functional>
#include <memory>
#include <string>

namespace Ui { class TfIntegritate; }
namespace rr::data { class Tdm; }

namespace rr::admin {

struct BulkResult;

class TfIntegritate : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfIntegritate(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfIntegritate() override;

    Ui::TfIntegritate* ui() const { return ui_.get(); }

    void JvXPButton1Click();    // A: empty figures of the pay lines and employees, note shares
    void JvXPButton2Click();    // B: empty figures of the deductions
    void JvXPButton3Click();    // C: duplicate pay lines
    void JvXPButton4Click();    // G: attendance causes
    void JvXPButton5Click();    // H: payslip labels
    void JvXPButton6Click();    // D: cumulation folders
    void JvXPButton7Click();    // E: schedule from 8 o'clock
    void JvXPButton8Click();    // I: working days 2013-2022
    void JvXPButton10Click();   // F: tasca

private:
    void run(const char* question, const std::function<BulkResult()>& repair, const std::string& doneText);

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfIntegritate> ui_;
};

} // namespace rr::admin
