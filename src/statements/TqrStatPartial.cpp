#include "statements/TqrStatPartial.h"

#include "statements/StatementLayouts.h"

#include "data/Tdm.h"

#include <QDateTime>

namespace rr::statements {

using namespace rr::preview;
using rr::data::Value;

std::string HourlyRateText(const rr::Decimal& incadrare, long long orenorma, bool cu115)
{
    if (orenorma == 0) return {};
    rr::Decimal rate = incadrare / rr::Decimal::fromInt(orenorma);
    if (cu115) rate = rate / *rr::Decimal::parse("1.15");
    std::string text = rate.toString(2);
    if (text.size() < 6) text.insert(0, 6 - text.size(), ' ');
    return text;
}

namespace {
rr::Decimal totalHours(Context& c) { return c.decimal("ore") + c.decimal("ore") + c.decimal("oreseminar"); }
} // namespace

TqrStatPartial::TqrStatPartial(rr::data::Tdm& dm, rr::data::Dataset* rows)
    : TqrStatPartial("qrStatPartial", "STAT PLATA ", dm, rows)
{
}

TqrStatPartial::TqrStatPartial(std::string name, std::string title, rr::data::Tdm& dm, rr::data::Dataset* rows)
    : Report(std::move(name), rows), dm_(dm)
{
    page().setPaper(PaperSize::A4, Orientation::Landscape).setMargins(10, 10, 10, 10);
    const double w = page().usableWidth();
    Band& t = this->title(30);
    t.label("numefirma", {0, 0, 160, 5}, {}).size(10).bold();
    t.label("titlu", {0, 7, w, 7}, std::move(title)).size(13).bold().center();
    t.label("luna", {0, 14, w, 5}, {}).size(10).bold().center();
    t.label("denumire", {0, 21, 160, 5}, {}).size(9).bold().hidden();

    const FontSpec font{"Arial", 8};
    const Format two = Format::number(2);
    const Columns cols({
        {" Nr.crt.", "nrcrt", 12, Align::Right, Format::integer(), [](Context& c) { return Value(c.row()); }},
        {"Marca", "marca", 16},
        {"Nume si prenume", "numetot", 47, Align::Left, {},
         [](Context& c) { return Value(c.text("nume") + " " + c.text("prenume")); }},
        {"Functia suplinita", "functia", 41},
        {"Salariul functiei suplinite", "incadrare", 40, Align::Right, Format::number(0)},
        {"Lei/ora", "QRLabel8", 20, Align::Right, {}, [](Context& c) {
             return Value(HourlyRateText(c.decimal("incadrare"), c.isNull("orenorma") ? 0 : c.decimal("orenorma").raw() / rr::Decimal::kOne,
                                         !c.isNull("cu115") && c.field("cu115").asBoolean()));
         }},
        {"Ore curs", "ore", 20, Align::Right, two},
        {"Ore seminar", "oreseminar", 20, Align::Right, two},
        {"Total ore", "totalore", 20, Align::Right, two, [](Context& c) { return Value(totalHours(c)); }},
        {"Suma bruta", "suma", 24, Align::Right, Format::number(0)},
    });
    cols.titles(columnHeader(10), 0, -1, font);
    cols.cells(detail(6), 0, -1, font);

    Group& g = group("persoana", "marca");
    g.header(0.5).hline(0, 0, cols.width(), 0.1);
    count("RowsInGroup").perGroup("persoana");
    sum("sumaPersoana", "suma").perGroup("persoana");
    Band& f = g.footer(6, "subtotal");
    f.hline(0, 0.5, cols.width(), 0.2).name = "linie";
    f.label("total", {cols.rectOf("suma", 0, 5).x - 30, 0.8, 28, 5}, "Total").size(8).bold().right();
    f.aggregate("sumaPersoana", cols.rectOf("suma", 0.8, 5), Format::number(0)).size(8).right().bold();
    // A person with one line gets no subtotal.
    f.beforePrint = [](Band&, Context& c, bool& print) { print = c.count("RowsInGroup") >= 2; };

    sum("oreTotal", "ore");
    sum("seminarTotal", "oreseminar");
    sum("orelTotal", totalHours);
    sum("sumaTotal", "suma");
    Band& s = summary(14);
    s.label("totalGeneral", {0, 1, 80, 5}, "Total general:").size(9).bold();
    s.aggregate("oreTotal", cols.rectOf("ore", 1, 5), two).size(8).right().bold();
    s.aggregate("seminarTotal", cols.rectOf("oreseminar", 1, 5), two).size(8).right().bold();
    s.aggregate("orelTotal", cols.rectOf("totalore", 1, 5), two).size(8).right().bold();
    s.aggregate("sumaTotal", cols.rectOf("suma", 1, 5), Format::number(0)).size(8).right().bold();
    s.expression("Datal", {0, 8, 80, 4}, [](Context&) {
        return Value("Listat la " + QDateTime::currentDateTime().toString("d/M/yyyy h:mm").toStdString());
    }).size(7);
    pageFooter(6).pageNumber({0, 1, w, 4}, "Pagina %1").size(7).right();

    beforePrint = [this](Report&) {
        FillCompanyName(*this, dm_);
    };
}

std::string TqrStatPartial::sql(const std::string& prefixSchema)
{
    return "select * from " + prefixSchema + "calcul_stat_ploracumul(:idsectie,:luna,:anul,:kind) where (suma > 0)";
}

TqrStatPartialCumul::TqrStatPartialCumul(rr::data::Tdm& dm, rr::data::Dataset* rows)
    : TqrStatPartial("qrStatPartialCumul", "STAT PLATA ORE CUMUL", dm, rows)
{
}

} // namespace rr::statements
