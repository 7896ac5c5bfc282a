#include "statements/TqrCentralizatorLichidareUnivA3.h"

namespace rr::statements {

using namespace rr::preview;

namespace {
PaySummary::Options a3()
{
    PaySummary::Options o;
    o.paper = PaperSize::A3;
    return o;
}
} // namespace

TqrCentralizatorLichidareUnivA3::TqrCentralizatorLichidareUnivA3(rr::data::Tdm& dm, rr::data::Dataset* rows)
    : PaySummary("qrCentralizatorLichidareUnivA3", dm, rows, a3())
{
    const double w = width();
    Band& t = *titleBand();
    t.label("numefirma", {0, 0, 180, 6}, {}).size(10).bold();
    addPrintDate(t, {w - 60, 0, 60, 4});
    t.label("titlu", {0, 9, w, 7}, "CENTRALIZATOR STATE DE PLATA").size(14).bold().center();
    t.label("QRLabel2", {0, 17, w, 5}, {}).size(10).bold().center();
}

} // namespace rr::statements
