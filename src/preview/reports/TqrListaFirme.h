#pragma once
// The list of companies of the company monitor, over the company list `tMonitor` of the
// central data module: the monitor's columns (name, schema, version, fiscal code, working
// month and year), one row per company, with their count.

#include "preview/Report.h"

namespace rr::preview {

class TqrListaFirme : public Report {
public:
    explicit TqrListaFirme(rr::data::Dataset* tMonitor = nullptr);
};

} // namespace rr::preview
