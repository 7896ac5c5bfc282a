#pragma once
// The labour-inspectorate declaration "Declaratie I.T.M.": when shown it works out the month's
// staff count, wage fund and commission (the paid commission proposed equal to the owed one);
// the clerk may correct the four boxes (digits only, as wide as the line's fields) and tick
// "Declaratie rectificativa", which keeps its state between showings. The save puts the
// company's line into the month's IM file of a chosen folder, checked first: a line the checker
// or the builder refuses is not saved (the field's message, then "Salvarea nu poate fi
// efectuata!."). The print fills the official form from the line just built. A visitor sees
// the figures and the form but saves nothing.

#include "ground/ui/BaseDialog.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace Ui { class TfDecItm; }

namespace rr::data { class Tdm; }
namespace rr::preview { class Report; }

namespace rr::declarations::insurance {

class TfDecItm : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfDecItm(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfDecItm() override;

    std::function<std::optional<std::string>()> askFolder;
    std::function<void(rr::preview::Report&)> preview;

    QLineEdit* m1 = nullptr;   // "Numar de salariati"
    QLineEdit* m2 = nullptr;   // "Fond lunar de salarii"
    QLineEdit* m3 = nullptr;   // "Contributie datorata"
    QLineEdit* m4 = nullptr;   // "Contributie virata"
    QCheckBox* cb = nullptr;
    QPushButton* JvXPButton1 = nullptr;   // print
    QPushButton* JvXPButton2 = nullptr;   // save
    QPushButton* JvgButton1 = nullptr;    // close

    void JvXPButton1Click();
    void JvXPButton2Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();

    std::unique_ptr<Ui::TfDecItm> ui_;
    rr::data::Tdm& dm_;
};

} // namespace rr::declarations::insurance
