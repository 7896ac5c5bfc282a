#include "declarations/d112annexes/PageLayout.h"

#include <string_view>

namespace rr::declarations::d112annexes {

using rr::preview::Frame;
using rr::preview::Rect;

void PageCursor::heading(const std::string& text, double size, bool bold, double height)
{
    band_.label("", Rect{0, y, width_, height}, text).size(size).bold(bold);
    y += height;
}

void PageCursor::small(const std::string& text, double size)
{
    band_.label("", Rect{0, y, width_, 3.5}, text).size(size).right();
    y += 3.5;
}

rr::preview::Element& PageCursor::slot(const char* name, Rect r, bool right)
{
    rr::preview::Element* e = nullptr;
    switch (kind) {
    case SlotKind::Labels: e = &band_.label(name, r, name); break;
    case SlotKind::Fields: e = &band_.field(name, r); break;
    case SlotKind::Read:
        e = &band_.expression(name, r, [read = read, n = std::string(name)](rr::preview::Context& c) { return read(c, n); });
        break;
    }
    e->size(slotSize).bold(slotBold).framed(Frame::all(0.15));
    if (right) e->right();
    return *e;
}

rr::preview::Element& PageCursor::caption(const std::string& text, Rect r)
{
    return band_.label("", r, text).size(captionSize).framed(Frame::all(0.15));
}

void PageCursor::row(const std::string& text, const char* name, double slotWidth, bool right)
{
    caption(text, Rect{0, y, width_ - slotWidth, rowHeight});
    slot(name, Rect{width_ - slotWidth, y, slotWidth, rowHeight}, right);
    y += rowHeight;
}

void PageCursor::pairRow(const std::string& leftCaption, const char* leftSlot, const std::string& rightCaption, const char* rightSlot,
                         double slotWidth, bool right)
{
    const double half = width_ / 2;
    caption(leftCaption, Rect{0, y, half - slotWidth, rowHeight});
    slot(leftSlot, Rect{half - slotWidth, y, slotWidth, rowHeight}, right);
    caption(rightCaption, Rect{half, y, half - slotWidth, rowHeight});
    slot(rightSlot, Rect{width_ - slotWidth, y, slotWidth, rowHeight}, right);
    y += rowHeight;
}

void PageCursor::rowWithNote(const std::string& caption, const char* name, const std::string& note, double slotWidth)
{
    const double captionWidth = width_ - 2 * slotWidth - 12;
    this->caption(caption, Rect{0, y, captionWidth, rowHeight});
    slot(name, Rect{captionWidth, y, slotWidth, rowHeight}, false);
    this->caption(note, Rect{captionWidth + slotWidth, y, 12, rowHeight});
    band_.label("", Rect{captionWidth + slotWidth + 12, y, slotWidth, rowHeight}, "").framed(Frame::all(0.15));
    y += rowHeight;
}

void PageCursor::gridTitles(const std::string& corner, const std::vector<std::string>& titles, double cornerWidth, double titleHeight)
{
    const double cell = (width_ - cornerWidth) / static_cast<double>(titles.size());
    band_.label("", Rect{0, y, cornerWidth, titleHeight}, corner).size(6.5).bold().framed(Frame::all(0.15)).wrapped();
    for (std::size_t i = 0; i < titles.size(); ++i)
        band_.label("", Rect{cornerWidth + cell * static_cast<double>(i), y, cell, titleHeight}, titles[i])
            .size(6)
            .center()
            .framed(Frame::all(0.15))
            .wrapped();
    y += titleHeight;
}

void PageCursor::gridRow(const std::string& caption, const std::vector<const char*>& cells, double cornerWidth, bool right)
{
    const double cell = (width_ - cornerWidth) / static_cast<double>(cells.size());
    this->caption(caption, Rect{0, y, cornerWidth, rowHeight});
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Rect r{cornerWidth + cell * static_cast<double>(i), y, cell, rowHeight};
        if (!cells[i])
            band_.label("", r, "").framed(Frame::all(0.15));
        else if (std::string_view(cells[i]) == "0")
            band_.label("", r, "0").size(8).right().framed(Frame::all(0.15));
        else
            slot(cells[i], r, right);
    }
    y += rowHeight;
}

} // namespace rr::declarations::d112annexes
