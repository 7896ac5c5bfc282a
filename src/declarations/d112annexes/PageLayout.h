#pragma once
// Drawing helpers of the declaration's printed pages: headings, caption-and-slot rows and
// grids of slots, laid down a band from the top. Value slots are bold 8 pt labels, amounts to
// the right; a grid cell given as "0" is a fixed caption, one given as nullptr an empty cell.

#include "preview/Report.h"

#include <string>
#include <vector>

namespace rr::declarations::d112annexes {

class PageCursor {
public:
    PageCursor(rr::preview::Band& band, double width) : band_(band), width_(width) {}

    double y = 0;
    double rowHeight = 4.6;

    // A text across the page.
    void heading(const std::string& text, double size = 8, bool bold = true, double height = 5.5);
    void small(const std::string& text, double size = 6);
    void gap(double mm) { y += mm; }
    // A caption and its slot (the slot's design caption is its name).
    void row(const std::string& caption, const char* slot, double slotWidth = 45, bool right = true);
    // A caption with no slot of its own beside a slotted one (the telephone and fax row).
    void rowWithNote(const std::string& caption, const char* slot, const std::string& note, double slotWidth = 45);
    // The column titles of a grid: the row-caption column, then the cells' columns.
    void gridTitles(const std::string& corner, const std::vector<std::string>& titles, double cornerWidth, double titleHeight = 9);
    // A grid row: its caption, then one cell per column (a slot name, "0" or nullptr).
    void gridRow(const std::string& caption, const std::vector<const char*>& cells, double cornerWidth);

private:
    rr::preview::Element& slot(const char* name, rr::preview::Rect r, bool right);
    rr::preview::Band& band_;
    double width_;
};

} // namespace rr::declarations::d112annexes
