#pragma once
// The declared month and the switches named by their dates: "from P on" holds from the month
// P (or the year N) on, "before" is its negation, "exactly" holds in that month alone. Every
// date the declaration turns on is asked through here.
//
// The templates of the format: one table of rows (the newest first), each naming the first
// month it applies to, its file in the installation's data folder and the namespace of the
// format version it carries. A later version of the format is a new row and a new file.

#include <string>
#include <vector>

namespace rr::declarations::d112 {

struct Period {
    int month = 1;   // 1..12
    int year = 2000;

    bool fromYear(int y) const { return year >= y; }
    bool beforeYear(int y) const { return year < y; }
    bool from(int y, int m) const { return year > y || (year == y && month >= m); }
    bool before(int y, int m) const { return !from(y, m); }
    bool exactly(int y, int m) const { return year == y && month == m; }
    // The month k months back (k >= 0).
    Period back(int k) const;
    friend bool operator==(const Period&, const Period&) = default;
};

struct TemplateRow {
    int fromYear, fromMonth;     // first month the row applies to
    std::string file;            // "DecUnicaV6.xml", in the data folder
    std::string formatNamespace; // the namespace of the template's root
};

// Newest first; the last row has no start (it applies to every earlier month).
const std::vector<TemplateRow>& TemplateTable();
// The row that applies to the month: the first one whose start the month has reached.
const TemplateRow& TemplateFor(const Period& period);

} // namespace rr::declarations::d112
