#include "statements/TqrStatLichidare.h"

namespace rr::statements {

using namespace rr::preview;

TqrStatLichidare::TqrStatLichidare(rr::data::Tdm& dm, rr::data::Dataset* rows)
    : PayRegister("qrStatLichidare", dm, rows, Options{})
{
    const double w = width();
    Band& t = *titleBand();
    t.label("numefirma", {0, 0, 120, 5}, {}).size(9).bold();
    t.label("t1", {0, 5, 120, 4}, {}).size(7);
    t.label("t2", {0, 9, 120, 4}, {}).size(7);
    t.label("t3", {0, 13, 120, 4}, {}).size(7);
    addPrintDate(t, {w - 60, 0, 60, 4});
    t.label("titlu", {0, 16, w, 7}, "STAT DE PLATA").size(13).bold().center();
    t.label("QRLabel2", {0, 23.5, w / 2 - 0.5, 5}, {}).size(10).bold().right();
    t.label("QRLabel203", {w / 2 + 0.5, 23.5, w / 2 - 0.5, 5}, {}).size(10).bold();
    ChainBeforePrint(*this, [this] {
        label("titlu").text = DifferenceMode ? "STAT DE PLATA - DIFERENTE" : "STAT DE PLATA";
    });
}

std::string TqrStatLichidare::sql(const std::string& prefixSchema)
{
    return "select * from " + prefixSchema + "calcul_stat(:idsectie,:luna,:anul,0,:ordonare,1)";
}

} // namespace rr::statements
