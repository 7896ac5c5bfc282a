#include "statements/TqrCentralizatorPartial.h"

#include "statements/StatementLayouts.h"

#include "data/Tdm.h"

#include <QDateTime>

namespace rr::statements {

using namespace rr::preview;
using rr::data::Value;

namespace {
rr::Decimal totalHours(Context& c) { return c.decimal("ore") + c.decimal("ore") + c.decimal("oreseminar"); }
} // namespace

TqrCentralizatorPartial::TqrCentralizatorPartial(rr::data::Tdm& dm, rr::data::Dataset* rows)
    : TqrCentralizatorPartial("qrCentralizatorPartial", dm, rows)
{
}

TqrCentralizatorPartialCumul::TqrCentralizatorPartialCumul(rr::data::Tdm& dm, rr::data::Dataset* rows)
    : TqrCentralizatorPartial("qrCentralizatorPartialCumul", dm, rows)
{
}

TqrCentralizatorPartial::TqrCentralizatorPartial(std::string name, rr::data::Tdm& dm, rr::data::Dataset* rows)
    : Report(std::move(name), rows), dm_(dm)
{
    page().setPaper(PaperSize::A4, Orientation::Portrait).setMargins(12, 10, 10, 10);
    const double w = page().usableWidth();
    Band& t = title(24);
    t.label("numefirma", {0, 0, 130, 5}, {}).size(9).bold();
    t.expression("Datal", {w - 60, 0, 60, 4}, [](Context&) {
        return Value("Listat la " + QDateTime::currentDateTime().toString("d/M/yyyy h:mm").toStdString());
    }).size(7).right();
    t.label("titlu", {0, 7, w, 7}, "CENTRALIZATOR").size(12).bold().center();
    t.label("luna", {0, 15, w, 5}, {}).size(10).bold().center();

    const FontSpec font{"Arial", 8};
    const Format two = Format::number(2);
    const Columns cols({
        {"Nr.crt.", "nrcrt", 12, Align::Right, Format::integer(), [](Context& c) { return Value(c.row()); }},
        {"Sectia", "denumire", 70},
        {"Ore curs", "ore", 22, Align::Right, two},
        {"Ore seminar", "oreseminar", 22, Align::Right, two},
        {"Total ore", "totalore", 22, Align::Right, two, [](Context& c) { return Value(totalHours(c)); }},
        {"Suma bruta", "suma", 30, Align::Right, Format::number(0)},
    });
    cols.titles(columnHeader(7), 0, -1, font);
    cols.cells(detail(6), 0, -1, font);
    sum("oreTotal", "ore");
    sum("seminarTotal", "oreseminar");
    sum("orelTotal", totalHours);
    sum("sumaTotal", "suma");
    Band& s = summary(8);
    s.label("totalGeneral", {0, 1, 60, 5}, "Total general:").size(9).bold();
    s.aggregate("oreTotal", cols.rectOf("ore", 1, 5), two).size(8).right().bold();
    s.aggregate("seminarTotal", cols.rectOf("oreseminar", 1, 5), two).size(8).right().bold();
    s.aggregate("orelTotal", cols.rectOf("totalore", 1, 5), two).size(8).right().bold();
    s.aggregate("sumaTotal", cols.rectOf("suma", 1, 5), Format::number(0)).size(8).right().bold();
    pageFooter(6).pageNumber({0, 1, w, 4}, "Pagina %1").size(7).right();

    beforePrint = [this](Report&) {
        FillCompanyName(*this, dm_);
    };
}

std::string TqrCentralizatorPartial::sql(const std::string& prefixSchema)
{
    return "select * from " + prefixSchema + "calcul_centralizator_ploracumul(:luna,:anul,:kind,:punct)";
}

} // namespace rr::statements
