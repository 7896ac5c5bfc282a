#pragma once
// Drawing helpers of the declaration's printed pages: headings, caption-and-slot rows and
// grids of slots, laid down a band from the top. Value slots are bold 8 pt labels, amounts to
// the right; a grid cell given as "0" is a fixed caption, one given as nullptr an empty cell.
// A slot may instead be a field of the report's dataset or a value read by a function (a field
// of another dataset's current row), named as the slot: the cursor's `kind` says which.

#include "preview/Report.h"

#include <functional>
#include <string>
#include <vector>

namespace rr::declarations::d112annexes {

class PageCursor {
public:
    PageCursor(rr::preview::Band& band, double width) : band_(band), width_(width) {}

    double y = 0;
    double rowHeight = 4.6;
    double captionSize = 7;     // the row captions
    double slotSize = 8;        // the value slots
    bool slotBold = true;

    enum class SlotKind { Labels, Fields, Read };
    SlotKind kind = SlotKind::Labels;
    // SlotKind::Read: the value of the slot of that name.
    std::function<rr::data::Value(rr::preview::Context&, const std::string& slot)> read;

    // A text across the page.
    void heading(const std::string& text, double size = 8, bool bold = true, double height = 5.5);
    void small(const std::string& text, double size = 6);
    void gap(double mm) { y += mm; }
    // A caption and its slot (the slot's design caption is its name).
    void row(const std::string& caption, const char* slot, double slotWidth = 45, bool right = true);
    // Two caption-and-slot pairs side by side, each on half the width.
    void pairRow(const std::string& leftCaption, const char* leftSlot, const std::string& rightCaption, const char* rightSlot,
                 double slotWidth = 40, bool right = false);
    // A caption with no slot of its own beside a slotted one (the telephone and fax row).
    void rowWithNote(const std::string& caption, const char* slot, const std::string& note, double slotWidth = 45);
    // The column titles of a grid: the row-caption column, then the cells' columns.
    void gridTitles(const std::string& corner, const std::vector<std::string>& titles, double cornerWidth, double titleHeight = 9);
    // A grid row: its caption, then one cell per column (a slot name, "0" or nullptr); the
    // slots to the right (amounts) or to the left (texts).
    void gridRow(const std::string& caption, const std::vector<const char*>& cells, double cornerWidth, bool right = true);

    // A slot anywhere on the band (of the cursor's `kind`).
    rr::preview::Element& slot(const char* name, rr::preview::Rect r, bool right);
    // A framed caption anywhere on the band.
    rr::preview::Element& caption(const std::string& text, rr::preview::Rect r);

private:
    rr::preview::Band& band_;
    double width_;
};

} // namespace rr::declarations::d112annexes
