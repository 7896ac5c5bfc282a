#include "statements/TqrStatLichidareProtoierii.h"

namespace rr::statements {

using namespace rr::preview;

namespace {
PayRegister::Options deaneries()
{
    PayRegister::Options o;
    o.signatureBlock = false;   // the deanery's own three signers sign it
    o.parentLeave = false;
    o.editLineLabel = "program";
    return o;
}
} // namespace

TqrStatLichidareProtoierii::TqrStatLichidareProtoierii(rr::data::Tdm& dm, rr::data::Dataset* rows)
    : PayRegister("qrStatLichidareProtoierii", dm, rows, deaneries())
{
    const double w = width();
    Band& t = *titleBand();
    t.label("numefirma", {0, 0, 150, 6}, {}).size(10).bold();
    addPrintDate(t, {w - 60, 0, 60, 4});
    t.label("titlu", {0, 12, w, 7}, "STAT DE PLATA").size(13).bold().center();
    t.label("QRLabel2", {0, 20, w, 5}, {}).size(10).bold().center();

    Band& s = *summaryBand();
    const double y = 16, col = w / 3;
    const char* names[] = {"QRLabel92", "QRLabel93", "QRLabel99"};
    for (int i = 0; i < 3; ++i) {
        s.label(names[i], {col * i, y, col, 5}, {}).size(9).bold().center();
        s.label(std::string("semnatura") + names[i], {col * i, y + 8, col, 5}, "..............................")
            .size(9)
            .center();
    }
}

} // namespace rr::statements
