#pragma once
// The unemployment declaration form "Declaratie A.J.O.F.M.": the subsidies, exemptions and
// reductions of the month's `cap2` row, typed by the clerk; "Declaratie rectificativa"; the
// save of cap1.dbf and cap2.dbf into a chosen folder. Each action computes the declaration
// again first, so what is saved is the current pay with the values just typed. A visitor sees
// the figures and the annexes (the run is computed, never written) but types nothing and
// saves nothing. The buttons are disabled while a run goes.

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

namespace Ui { class TfSomaj; }

namespace rr::data { class Tdm; }
namespace rr::preview { class Report; }

namespace rr::declarations::insurance {

class TfSomaj : public rr::BaseDialog {
    Q_OBJECT
public:
    TfSomaj(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfSomaj() override;

    // The folder of the save (nothing: cancelled); the data folder holding the templates.
    std::function<std::optional<std::string>()> askFolder;
    std::string templateFolder;
    // The preview of a printed annex.
    std::function<void(rr::preview::Report&)> preview;

    Ui::TfSomaj* ui() const { return ui_.get(); }

    // The form's controls (set from its layout).
    QCheckBox* cb = nullptr;
    QCheckBox* cbsomajtehnic = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* JvXPButton1 = nullptr;   // "Listare anexa &1"
    QPushButton* JvXPButton2 = nullptr;   // "Listare anexa &2"
    QPushButton* JvXPButton3 = nullptr;   // "&Salvare declaratie"
    QPushButton* JvgButton1 = nullptr;    // close
    std::map<std::string, QLineEdit*> edits;   // by `cap2` column

    void JvXPButton1Click();
    void JvXPButton2Click();
    void JvXPButton3Click();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void FormShow();
    // Stores the typed values into the month's row; false (and said) when one is not a number.
    bool storeRow();
    void setBusy(bool busy);
    void printAnnex(int annex);

    std::unique_ptr<Ui::TfSomaj> ui_;
    rr::data::Tdm& dm_;
    bool busy_ = false;
};

} // namespace rr::declarations::insurance
