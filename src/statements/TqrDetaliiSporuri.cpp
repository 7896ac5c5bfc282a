#include "statements/TqrDetaliiSporuri.h"

#include "statements/StatementLayouts.h"

#include "data/Tdm.h"

#include <QDateTime>

namespace rr::statements {

using namespace rr::preview;
using rr::data::Value;

TqrDetaliiSporuri::TqrDetaliiSporuri(rr::data::Tdm& dm, rr::data::Dataset* rows)
    : Report("qrDetaliiSporuri", rows), dm_(dm)
{
    page().setPaper(PaperSize::A4, Orientation::Portrait).setMargins(12, 10, 10, 10);
    const double w = page().usableWidth();
    Band& t = title(22);
    t.label("numefirma", {0, 0, 130, 5}, {}).size(9).bold();
    t.expression("Datal", {w - 60, 0, 60, 4}, [](Context&) {
        return Value("Listat la " + QDateTime::currentDateTime().toString("d/M/yyyy h:mm").toStdString());
    }).size(7).right();
    t.label("titlu", {0, 7, w, 7}, "CENTRALIZATOR SPORURI").size(13).bold().center();
    t.label("QRLabel3", {0, 15, w, 5}, {}).size(10).bold().center();

    const FontSpec font{"Arial", 8};
    const Columns cols({
        {"Nr.crt.", "nrcrt", 12, Align::Right, Format::integer(), [](Context& c) { return Value(c.row()); }},
        {"Spor", "denumirespor", 100},
        {"Nr. persoane", "nrpersoane", 28, Align::Right, Format::integer()},
        {"Suma", "suma", 35, Align::Right, Format::number(0)},
    });
    cols.titles(columnHeader(7), 0, -1, font);
    cols.cells(detail(6), 0, -1, font);

    Group& g = group("sectie", "idsectie");
    g.header(8).expression("sectia", {0, 1.5, w, 5}, [](Context& c) {
        // By staff type the rows carry no section name, only the type.
        if (c.isNull("sectia")) return Value("Tip personal " + c.text("idsectie"));
        return Value(c.text("sectia"));
    }).size(9).bold();
    sum("sumaSectie", "suma").perGroup("sectie");
    Band& f = g.footer(7);
    f.label("totalSectie", {0, 1, 100, 5}, "Total").size(8).bold();
    f.aggregate("sumaSectie", cols.rectOf("suma", 1, 5), Format::number(0)).size(8).right().bold();
    sum("sumaTotal", "suma");
    Band& s = summary(9);
    s.label("totalGeneral", {0, 2, 100, 5}, "Total general").size(9).bold();
    s.aggregate("sumaTotal", cols.rectOf("suma", 2, 5), Format::number(0)).size(9).right().bold();
    pageFooter(6).pageNumber({0, 1, w, 4}, "Pagina %1 din %2").size(7).right();

    beforePrint = [this](Report&) {
        if (Element* datal = findElement("Datal")) datal->visible = dm_.settings.DataPeListe;
        FillCompanyName(*this, dm_);
    };
}

std::string TqrDetaliiSporuri::sql(const std::string& prefixSchema)
{
    return "select * from " + prefixSchema + "calcul_desfasurator_sporuri(:luna,:anul,:functie)";
}

std::string TqrDetaliiSporuri::sqlSections(const std::string& prefixSchema)
{
    return "select * from " + prefixSchema +
           "calcul_desfasurator_sporuri(:luna,:anul,false) where idsectie = any(:sectii::integer[])";
}

} // namespace rr::statements
