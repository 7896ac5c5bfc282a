#include "statements/TqrBorderouRetineri.h"

#include "statements/StatementLayouts.h"

#include "data/Tdm.h"

#include <QDateTime>

namespace rr::statements {

using namespace rr::preview;
using rr::data::Value;

namespace {
rr::Decimal debitOf(Context& c) { return c.decimal("suma") - c.decimal("sumastat"); }
} // namespace

TqrBorderouRetineri::TqrBorderouRetineri(rr::data::Tdm& dm, rr::data::Dataset* rows)
    : Report("qrBorderouRetineri", rows), dm_(dm)
{
    page().setPaper(PaperSize::A4, Orientation::Portrait).setMargins(10, 10, 10, 10);
    const double w = page().usableWidth();
    Band& t = title(28);
    t.label("numefirma", {0, 0, 130, 5}, {}).size(9).bold();
    t.expression("Datal", {w - 60, 0, 60, 4}, [](Context&) {
        return Value("Listat la " + QDateTime::currentDateTime().toString("d/M/yyyy h:mm").toStdString());
    }).size(7).right();
    t.label("titlu", {0, 6, w, 7}, "BORDEROU - CENTRALIZATOR RETINERI").size(13).bold().center();
    t.label("QRLabel2", {0, 13, w, 5}, {}).size(10).bold().center();
    t.label("QRLabel9", {0, 19, 22, 5}, "Retinerea:").size(9);
    t.label("QRLabel10", {22, 19, 100, 5}, {}).size(9).bold();
    t.label("lm", {125, 19, w - 125, 5}, "medicale asigurari").size(9).bold().right().hidden();

    const FontSpec font{"Arial", 8};
    const Columns cols({
        {"Nr.crt.", "nrcrt", 11, Align::Right, Format::integer(), [](Context& c) { return Value(c.row()); }},
        {"Marca", "marca", 15},
        {"Nume si prenume", "numetot", 54, Align::Left, {},
         [](Context& c) { return Value(c.text("nume") + " " + c.text("prenume")); }},
        {"Functia", "functia", 35},
        {"De retinut", "suma", 24, Align::Right, Format::number(0)},
        {"Retinut", "sumastat", 24, Align::Right, Format::number(0)},
    });
    const double debitX = cols.width(), debitW = 27;
    Band& ch = columnHeader(10);
    cols.titles(ch, 0, -1, font);
    ch.label("QRLabel8", {debitX, 0, debitW, 10}, "Debit luna urmatoare").withFont(font).bold().center().framed().wrapped();
    Band& d = detail(6);
    cols.cells(d, 0, -1, font);
    d.expression("QRExpr5", {debitX, 0, debitW, 6}, [](Context& c) { return Value(debitOf(c)); }, Format::number(0))
        .withFont(font).right().framed();

    Group& g = group("sectie", "idsectie");
    g.header(8).expression("sectia", {0, 1.5, w, 5}, [this](Context& c) {
        const long long id = c.integer("idsectie");
        if (ByStaffType) return Value("Tip personal " + std::to_string(id));
        auto it = sections_.find(id);
        return Value(it == sections_.end() ? std::string() : it->second);
    }).size(9).bold();
    sum("sumaSectie", "suma").perGroup("sectie");
    sum("retinutSectie", "sumastat").perGroup("sectie");
    sum("QRExpr8", debitOf).perGroup("sectie");
    Band& f = g.footer(7);
    f.label("totalSectie", {0, 1, 100, 5}, "Total sectie").size(8).bold();
    f.aggregate("sumaSectie", cols.rectOf("suma", 1, 5), Format::number(0)).size(8).right().bold();
    f.aggregate("retinutSectie", cols.rectOf("sumastat", 1, 5), Format::number(0)).size(8).right().bold();
    f.aggregate("QRExpr8", {debitX, 1, debitW, 5}, Format::number(0)).size(8).right().bold();

    sum("sumaTotal", "suma");
    sum("retinutTotal", "sumastat");
    sum("QRExpr3", debitOf);
    Band& s = summary(9);
    s.label("totalGeneral", {0, 2, 100, 5}, "Total general").size(9).bold();
    s.aggregate("sumaTotal", cols.rectOf("suma", 2, 5), Format::number(0)).size(9).right().bold();
    s.aggregate("retinutTotal", cols.rectOf("sumastat", 2, 5), Format::number(0)).size(9).right().bold();
    s.aggregate("QRExpr3", {debitX, 2, debitW, 5}, Format::number(0)).size(9).right().bold();
    pageFooter(6).pageNumber({0, 1, w, 4}, "Pagina %1 din %2").size(7).right();

    beforePrint = [this](Report&) {
        sections_.clear();
        auto r = dm_.db.execParams("select id, denumire from " + dm_.prefixSchema + "sectii", {});
        for (int i = 0; i < r.rows(); ++i) sections_[std::stoll(r.text(i, 0))] = r.text(i, 1);
        if (Element* datal = findElement("Datal")) datal->visible = dm_.settings.DataPeListe;
        FillCompanyName(*this, dm_);
    };
}

void TqrBorderouRetineri::SetDebitColumn(bool shown)
{
    for (const char* name : {"QRLabel8", "QRExpr5", "QRExpr8", "QRExpr3"})
        if (Element* e = findElement(name)) e->visible = shown;
}

std::string TqrBorderouRetineri::sql(const std::string& prefixSchema)
{
    return "select * from " + prefixSchema + "calcul_borderou_retinere(:luna,:anul,:idretinere,:functie,:proportie)";
}

std::string TqrBorderouRetineri::sqlSections(const std::string& prefixSchema)
{
    return "select * from " + prefixSchema +
           "calcul_borderou_retinere(:luna,:anul,:idretinere,false,:proportie) where idsectie = any(:sectii::integer[])";
}

std::string TqrBorderouRetineri::sqlWorkPoint(const std::string& prefixSchema)
{
    return "select cb.* from " + prefixSchema + "sectii as se, " + prefixSchema +
           "calcul_borderou_retinere(:luna,:anul,:idretinere,false,false) as cb where se.id = cb.idsectie and "
           "se.id_punctlucru = :id_punctlucru";
}

} // namespace rr::statements
