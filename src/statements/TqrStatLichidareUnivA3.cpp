#include "statements/TqrStatLichidareUnivA3.h"

namespace rr::statements {

using namespace rr::preview;

namespace {
PayRegister::Options a3()
{
    PayRegister::Options o;
    o.paper = PaperSize::A3;
    o.editLineLabel = {};
    return o;
}
} // namespace

TqrStatLichidareUnivA3::TqrStatLichidareUnivA3(rr::data::Tdm& dm, rr::data::Dataset* rows)
    : PayRegister("qrStatLichidareUnivA3", dm, rows, a3())
{
    const double w = width();
    Band& t = *titleBand();
    t.label("numefirma", {0, 0, 180, 5}, {}).size(10).bold();
    t.label("t1", {0, 5, 180, 4}, {}).size(7.5);
    t.label("t2", {0, 9, 180, 4}, {}).size(7.5);
    t.label("t3", {0, 13, 180, 4}, {}).size(7.5);
    addPrintDate(t, {w - 60, 0, 60, 4});
    t.label("titlu", {0, 16, w, 7}, "STAT DE PLATA").size(14).bold().center();
    t.label("QRLabel2", {0, 23.5, w, 5}, {}).size(10).bold().center();
}

} // namespace rr::statements
