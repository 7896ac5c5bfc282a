#pragma once
// The typed whole numbers of a month's declaration row, shared by the insurance forms that let
// the clerk fill some of the row's columns (one edit a column): showing the row's values
// (read only for a visitor, after making the month's rows for anyone else) and storing what was
// typed back into the row. A typed text that is not a whole number is refused and its edit
// takes the focus; for a visitor nothing is stored.

#include "ground/ui/BaseDialog.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace rr::data { class Tdm; }
namespace rr::preview { class Report; }

namespace rr::declarations::insurance {

// The month's row: its table and the columns of its month and year.
struct MonthRowTable {
    const char* table;
    const char* monthColumn;
    const char* yearColumn;
};

using MonthRowEditMap = std::map<std::string, QLineEdit*>;   // by column

// Shows the current month's row in the edits; a missing row or column shows "0", a null value
// shows nullText.
void ShowMonthRow(rr::data::Tdm& dm, const MonthRowTable& row, const MonthRowEditMap& edits, const QString& nullText);

// Stores the edits into the current month's row; false (and said) when one is not a number.
bool StoreMonthRow(rr::data::Tdm& dm, const MonthRowTable& row, const MonthRowEditMap& edits);

// The progress of a run shown in the label, the window kept painted meanwhile.
std::function<void(const std::string&)> RunProgressOn(QLabel* label);

// What the forms of such a row share: the hooks of the save and of the preview, the controls
// each of them has, the row's edits, and the busy state that disables the buttons while a run
// goes.
class MonthRowForm : public rr::BaseDialog {
public:
    // The folder of the save (nothing: cancelled); the data folder holding the templates.
    std::function<std::optional<std::string>()> askFolder;
    std::string templateFolder;
    // The preview of a printed annex.
    std::function<void(rr::preview::Report&)> preview;

    // The form's controls (set from its layout).
    QCheckBox* cb = nullptr;              // "Declaratie rectificativa"
    QLabel* Label1 = nullptr;
    QPushButton* JvXPButton1 = nullptr;   // "Listare anexa &1"
    QPushButton* JvXPButton2 = nullptr;   // "Listare anexa &2"
    QPushButton* JvXPButton3 = nullptr;   // "&Salvare declaratie"
    QPushButton* JvgButton1 = nullptr;    // close
    MonthRowEditMap edits;                // by the row's column

protected:
    MonthRowForm(rr::data::Tdm& dm, const MonthRowTable& row, QWidget* parent);

    // The row shown in the edits (a null value as nullText); the edits stored into it, false
    // (and said) when one is not a number.
    void showRow(const QString& nullText) { ShowMonthRow(dm_, row_, edits, nullText); }
    bool storeRow() { return StoreMonthRow(dm_, row_, edits); }
    void setBusy(bool busy);

    rr::data::Tdm& dm_;
    bool busy_ = false;

private:
    MonthRowTable row_;
};

} // namespace rr::declarations::insurance
