#pragma once
// The insured-person categories of the monthly declaration ("Nomenclator5"): code and legal
// description of each category in the grid sg1, for the employee record's category button.
// "Selecteaza" (Enter in the grid) closes with OK, "Renunta" (Esc) with Cancel; the chosen
// category is the grid's current row, whose first column chosenCode() gives. Shown
// maximised; the current row stays where the last choice left it.

#include <QString>

#include "ground/ui/BaseDialog.h"

#include <memory>
#include <utility>
#include <vector>

namespace rr::data { class Tdm; class Dataset; }
namespace Ui { class TfNomenclator5; }

namespace rr::personnel {

class TfNomenclator5 : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfNomenclator5(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfNomenclator5() override;

    // The categories in the order the grid lists them: code and description.
    static const std::vector<std::pair<QString, QString>>& Categories();

    // The text of the first column of the grid's current row ("" with no current row).
    QString chosenCode() const;
    // The employee record's use: shows the picker and, on OK, writes the chosen code into
    // tip_asigurat of the current employee (the row must be in edit; a visitor is refused).
    bool ChooseInto(rr::data::Dataset& personal);

    Ui::TfNomenclator5* ui() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill();

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfNomenclator5> ui_;
};

} // namespace rr::personnel
