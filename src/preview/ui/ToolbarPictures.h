#pragma once
// The tool-bar pictures of the two preview windows, drawn rather than stored.

#include <QIcon>

namespace rr::preview {

enum class Picture { First, Prior, Next, Last, Sort, ZoomIn, ZoomOut, Export, Calculator, Search, PrinterSetup, Print, Exit, Reload };

QIcon picture(Picture kind);

} // namespace rr::preview
