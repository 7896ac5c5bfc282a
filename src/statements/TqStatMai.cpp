#include "statements/TqStatMai.h"

namespace rr::statements {

using namespace rr::preview;

const std::array<const char*, 10>& TqStatMai::totalColumns()
{
    static const std::array<const char*, 10> columns = {"tarifar", "salbrut", "cas",      "cass",      "impozit",
                                                        "salnet",  "retineri", "avans", "restplata", "restplata_cu_card"};
    return columns;
}

const std::array<const char*, 10>& TqStatMai::totalCaptions()
{
    static const std::array<const char*, 10> captions = {"Incadrare",   "Total brut", "CAS",   "CASS",       "Impozit",
                                                         "Salariu net", "Retineri",   "Avans", "Rest plata", "Card"};
    return captions;
}

namespace {
PayRegister::Options may()
{
    PayRegister::Options o;
    o.parentLeave = false;
    return o;
}
} // namespace

TqStatMai::TqStatMai(rr::data::Tdm& dm, rr::data::Dataset* rows) : PayRegister("qStatMai", dm, rows, may())
{
    const double w = width();
    Band& t = *titleBand();
    t.label("numefirma", {0, 0, 150, 6}, {}).size(10).bold();
    addPrintDate(t, {w - 60, 0, 60, 4});
    t.label("titlu", {0, 12, w, 7}, "STAT DE PLATA").size(13).bold().center();
    t.label("QRLabel2", {0, 20, w, 5}, {}).size(10).bold().center();

    Band& s = *summaryBand();
    s.expression("totaluriMai", {0, 36, w, 4},
                 [this](Context&) {
                     std::string text;
                     for (size_t i = 0; i < totaluri.size(); ++i)
                         text += std::string(i ? "   " : "") + totalCaptions()[i] + " " + std::to_string(totaluri[i]);
                     return rr::data::Value(text);
                 })
        .size(7);

    ChainBeforePrint(*this, [this] {
        // counted afresh at every layout, so a second layout does not add the rows again
        totaluri.fill(0);
        rr::data::Dataset* ds = dataset();
        if (!ds || !ds->active() || ds->isEmpty()) return;
        for (ds->first(); !ds->eof(); ds->next())
            for (size_t i = 0; i < totaluri.size(); ++i)
                if (ds->hasField(totalColumns()[i]))
                    totaluri[i] += std::stoll(ds->field(totalColumns()[i]).asDecimal().toString(0));
        ds->first();
    });
}

} // namespace rr::statements
