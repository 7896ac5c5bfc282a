#pragma once
// The typed whole numbers of a month's declaration row, shared by the insurance forms that let
// the clerk fill some of the row's columns (one edit a column): showing the row's values
// (read only for a visitor, after making the month's rows for anyone else) and storing what was
// typed back into the row. A typed text that is not a whole number is refused and its edit
// takes the focus; for a visitor nothing is stored.

#include <QString>

#include <functional>
#include <map>
#include <string>

class QLabel;
class QLineEdit;

namespace rr::data { class Tdm; }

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

} // namespace rr::declarations::insurance
