#pragma once
// The pension declaration form "Declaratie C.N.P.A.S.": the declaration's type (normal,
// technical unemployment, civil conventions and authors' rights), "Declaratie rectificativa",
// the accident-at-work indemnities of the month's `a12` row typed by the clerk (stored before
// every action and on closing; a text that is not a whole number is refused), the two annexes
// and the save of a11.dbf and a12.dbf into a chosen folder. Each action computes the
// declaration again first and prints or saves that run's rows. A visitor sees the figures and
// the annexes but types nothing and saves nothing. The buttons are disabled while a run goes.

#include "shell/ui/BaseDialog.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Ui { class TfPensii; }

namespace rr::data { class Tdm; }
namespace rr::preview { class Report; }

namespace rr::declarations::insurance {

struct PensionRun;

class TfPensii : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfPensii(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfPensii() override;

    // The folder of the save (nothing: cancelled); the data folder holding the templates.
    std::function<std::optional<std::string>()> askFolder;
    std::string templateFolder;
    // The preview of a printed annex.
    std::function<void(rr::preview::Report&)> preview;

    // The form's controls (set from its layout).
    QRadioButton* rg1[3] = {nullptr, nullptr, nullptr};   // "Tip declaratie", items 0 to 2
    QCheckBox* cb = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* JvXPButton1 = nullptr;   // "Listare anexa &1"
    QPushButton* JvXPButton2 = nullptr;   // "Listare anexa &2"
    QPushButton* JvXPButton3 = nullptr;   // "&Salvare declaratie"
    QPushButton* JvgButton1 = nullptr;    // close
    std::map<std::string, QLineEdit*> edits;   // by `a12` column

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
    bool storeRow();
    void setBusy(bool busy);
    PensionRun compute();

    std::unique_ptr<Ui::TfPensii> ui_;
    rr::data::Tdm& dm_;
    bool busy_ = false;
};

} // namespace rr::declarations::insurance
