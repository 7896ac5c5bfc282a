#pragma once
// What the forms of the corrections of filed declarations (TfPersRec, TfRectificativa,
// TfConcediiRectificate) share: the read-only cell of their grids.

#include <string>

class QTableWidgetItem;

namespace rr::declarations::insurance {

// A grid cell showing text the user cannot edit.
QTableWidgetItem* ReadOnlyCell(const std::string& text);

} // namespace rr::declarations::insurance
