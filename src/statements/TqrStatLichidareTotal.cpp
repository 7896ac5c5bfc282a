#include "statements/TqrStatLichidareTotal.h"

#include "preview/ReportTexts.h"

namespace rr::statements {

using namespace rr::preview;

TqrStatLichidareTotal::TqrStatLichidareTotal(rr::data::Tdm& dm, rr::data::Dataset* rows)
    : PaySummary("qrStatLichidareTotal", dm, rows, Options{})
{
    const double w = width();
    Band& t = *titleBand();
    t.label("numefirma", {0, 0, 150, 6}, {}).size(10).bold();
    addPrintDate(t, {w - 60, 0, 60, 4});
    t.label("titlu", {0, 9, w, 7}, "TOTAL GENERAL STATE").size(13).bold().center();
    t.label("perioada", {0, 17, w, 5}, {}).size(10).bold().center();
    ChainBeforePrint(*this, [this] { label("perioada").text = PeriodText(dm_); });
}

std::string TqrStatLichidareTotal::sql(const std::string& prefixSchema)
{
    return "select * from " + prefixSchema + "calcul_centralizator(:luna,:anul,false,0) where idsectie = any(:sectii)";
}

} // namespace rr::statements
