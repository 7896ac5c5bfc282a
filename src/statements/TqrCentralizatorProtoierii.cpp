#include "statements/TqrCentralizatorProtoierii.h"

namespace rr::statements {

using namespace rr::preview;

namespace {
PaySummary::Options deaneries()
{
    PaySummary::Options o;
    o.signatureBlock = false;   // signed by the two signers of the deanery
    o.editLineLabel = "program";
    return o;
}
} // namespace

TqrCentralizatorProtoierii::TqrCentralizatorProtoierii(rr::data::Tdm& dm, rr::data::Dataset* rows)
    : PaySummary("qrCentralizatorProtoierii", dm, rows, deaneries())
{
    const double w = width();
    Band& t = *titleBand();
    t.label("numefirma", {0, 0, 150, 6}, {}).size(10).bold();
    addPrintDate(t, {w - 60, 0, 60, 4});
    t.label("titlu", {0, 9, w, 7}, "CENTRALIZATOR STATE DE PLATA").size(13).bold().center();
    t.label("QRLabel12", {0, 16, w, 5}, {}).size(10).bold().center();
    t.label("QRLabel2", {0, 21, w, 5}, {}).size(10).bold().center();

    Band& s = *summaryBand();
    const double col = w / 2;
    s.label("popa1", {0, 16, col, 5}, {}).size(9).bold().center();
    s.label("popa2", {col, 16, col, 5}, {}).size(9).bold().center();
    s.label("semnaturaPopa1", {0, 24, col, 5}, "..............................").size(9).center();
    s.label("semnaturaPopa2", {col, 24, col, 5}, "..............................").size(9).center();
}

std::string TqrCentralizatorProtoierii::sql(const std::string& prefixSchema)
{
    return "select * from " + prefixSchema + "calcul_centralizator(:luna,:anul,false,:tip)";
}

} // namespace rr::statements
