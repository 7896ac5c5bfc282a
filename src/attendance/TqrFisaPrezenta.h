#pragma once
// The collective attendance sheet of a section (or research contract) for the working month:
// filled in from the month's attendance rows (qPrezenta), or blank over the section's persons.
// A4 landscape: the company, "Foaie colectiva de prezenta", the month, the unit and the legend
// of codes; one line per person with the 31 day cells and the month's totals; the section's sums
// and the signature block. Before every print the day headings and cells are shaded afresh for
// the month: silver for its Saturdays and Sundays, red past its last day.

#include "attendance/AttendanceTools.h"
#include "preview/Report.h"

#include <array>
#include <string>

namespace rr::data {
class Dataset;
class Tdm;
}

namespace rr::attendance {

// The day shading shared by the attendance sheets: a background picture behind each day label
// `ln<d>` and day cell `c<d>` ("fond_ln<d>", "fond_c<d>"), shown for silver and red days.
class DayShading {
public:
    void addBackground(rr::preview::Band& band, const std::string& element, rr::preview::Rect r);
    // Shades the month's days in `report` (every day first back to white).
    void apply(rr::preview::Report& report, int year, int month);
    const std::array<DayShade, 32>& shades() const { return shades_; }

private:
    std::array<DayShade, 32> shades_{};
};

class TqrFisaPrezenta : public rr::preview::Report {
public:
    // rows: qPrezenta (filled) or the section's persons (blank: the day and total cells print
    // empty). groupByFunction: a group header at each change of `functia` (Corvela, filled).
    TqrFisaPrezenta(rr::data::Dataset* rows, bool blank, bool groupByFunction);

    // The month (captions, shading), the unit's name and the signature block of the company.
    void fillFrom(rr::data::Tdm& dm, const std::string& unitName);

    // The paid-overtime cell QRExpr2: the columns it adds ("suplim1+oresd+suplim2"); empty
    // prints nothing.
    std::string overtimeExpression;

    const std::array<DayShade, 32>& shades() const { return shading_.shades(); }
    int year = 2000, month = 1;

    // Layout shared with the attendance book.
    static constexpr double kNrWidth = 6, kNameWidth = 34, kMarcaWidth = 10, kDayWidth = 4.4;
    static constexpr double kDaysX = kNrWidth + kNameWidth + kMarcaWidth;

private:
    DayShading shading_;
};

// The value of a column of the current row, nothing when the dataset has no such column (the
// blank sheet's cells) or no row.
rr::data::Value OptionalColumn(rr::preview::Context& c, const std::string& column);
// A value as a whole number (0 for null or a non-number).
long long WholeNumberOf(const rr::data::Value& v);
// The sum of "a+b+c" of the current row; nothing for an empty expression.
rr::data::Value SumOfColumns(rr::preview::Context& c, const std::string& expression);

} // namespace rr::attendance
