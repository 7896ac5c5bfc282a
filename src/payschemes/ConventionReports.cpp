#include "payschemes/ConventionReports.h"

#include "data/Dataset.h"
#include "data/Tdm.h"
#include "preview/SignatureBlock.h"

namespace rr::payschemes {

using namespace rr::preview;
using rr::data::Value;

namespace {

std::vector<Column> statementColumns()
{
    const Format amount = Format::number(0);
    return {
        {"Crt.", "nrcrt", 10, Align::Right, Format::integer(), [](Context& c) { return Value(c.row()); }},
        {"Nume si prenume", "numeprenume", 50, Align::Left, {},
         [](Context& c) { return Value(c.text("nume") + " " + c.text("prenume")); }},
        {"CNP", "cnp", 24},
        {"Luna venit", "luna_venit", 14, Align::Right, Format::integer()},
        {"Venit brut", "venit", 17, Align::Right, amount},
        {"Deduceri", "sumadeducere", 17, Align::Right, amount},
        {"Somaj", "somaj", 17, Align::Right, amount},
        {"Pensie", "cas", 17, Align::Right, amount},
        {"Sanatate", "cass", 17, Align::Right, amount},
        {"Impozit", "impozit", 17, Align::Right, amount},
        {"Venit net", "salnet", 17, Align::Right, amount},
        {"Suma pe card", "suma_card", 17, Align::Right, amount},
        {"Rest casierie", "restplata", 17, Align::Right, amount},
        {"Semnatura", "semnatura", 24, Align::Left, {}, [](Context&) { return Value("..................."); }},
    };
}

} // namespace

TqrStat_dda::TqrStat_dda(rr::data::Tdm& dm, rr::data::Dataset* rows)
    : ColumnStatement("qrStat_dda", dm, rows, statementColumns(),
                      {"venit", "sumadeducere", "somaj", "cas", "cass", "impozit", "salnet", "suma_card", "restplata"},
                      Orientation::Landscape, 28)
{
    const double w = width();
    Band& t = *titleBand();
    t.label("numefirma", {0, 0, 160, 5}, {}).size(10).bold();
    t.label("QRLabel1", {0, 8, w, 7}, "Stat plata").size(13).bold().center();
    t.label("QRLabel2", {0, 15, w, 5}, {}).size(10).bold().center();
    t.label("QRLabel18", {0, 22, 150, 5}, {}).size(9).bold();
    if (Element* total = findElement("totalGeneral")) total->setText("TOTAL");
    if (Band* s = summaryBand())
        for (const auto& e : s->elements())
            if (e->kind == Element::Kind::Aggregate) e->format = Format::number(0);
}

TqrFlut_dda::TqrFlut_dda(rr::data::Tdm& dm, rr::data::Dataset* rows) : Report("qrFlut_dda", rows), dm_(dm)
{
    page().setPaper(PaperSize::A4, Orientation::Portrait).setMargins(12, 10, 12, 10);
    const double w = page().usableWidth();
    const double signatureTop = 62;
    Band& d = detail(signatureTop + SignatureBlockHeight(8) + 8);
    d.box({-2, 0, w + 2, signatureTop + SignatureBlockHeight(8) + 4});
    d.label("numefirma", {3, 2, w - 6, 5}, {}).size(10).bold();
    d.label("QRLabel2", {w - 70, 2, 67, 5}, {}).size(9).bold().right();
    d.label("titlu", {3, 8, w - 6, 6}, "FLUTURAS").size(11).bold().center();
    d.label("l_nume", {3, 15, 35, 5}, "Nume si prenume").size(8);
    d.expression("numeprenume", {40, 15, 90, 5}, [](Context& c) { return Value(c.text("nume") + " " + c.text("prenume")); })
        .size(8)
        .bold();
    d.label("l_cnp", {132, 15, 12, 5}, "CNP").size(8);
    d.field("cnp", {145, 15, 40, 5}).size(8).bold();
    struct Line {
        const char* caption;
        const char* field;
    };
    const Line lines[] = {{"Luna venit", "luna_venit"}, {"Venit brut", "venit"},   {"Deduceri", "sumadeducere"},
                          {"Somaj", "somaj"},           {"Pensie", "cas"},         {"Sanatate", "cass"},
                          {"Impozit", "impozit"},       {"Venit net", "salnet"},   {"Suma virata pe card", "suma_card"}};
    double y = 22;
    int i = 0;
    for (const Line& l : lines) {
        const double x = (i % 3) * (w / 3) + 3;
        d.label(std::string("l_") + l.field, {x, y, 32, 5}, l.caption).size(8);
        d.field(l.field, {x + 32, y, 24, 5}, Format::number(0)).size(8).right().bold();
        if (++i % 3 == 0) y += 7;
    }
    d.label("l_semnatura", {3, y + 2, 100, 5}, "Semnatura ............................").size(8);
    AddSignatureBlock(d, signatureTop, w, 8, {"certifica", "S1", "S2", "S3"});
    d.beforePrint = [this](Band&, Context&, bool&) {
        FillSignatureBlock(*this, SignatureBlockOf(dm_, kSignatureWidth), {"certifica", "S1", "S2", "S3"});
    };
}

TqrCnp_eronat::TqrCnp_eronat(rr::data::Tdm& dm, rr::data::Dataset* rows) : Report("qrCnp_eronat", rows)
{
    page().setPaper(PaperSize::A4, Orientation::Portrait).setMargins(12, 10, 12, 10);
    const double w = page().usableWidth();
    Band& t = title(16);
    t.label("QRLabel1", {0, 0, w, 7}, "CNP-uri incorecte").size(13).bold().center();
    Band& h = columnHeader(6);
    h.label("QRLabel2", {0, 0, 12, 5}, "Nr.").size(8).bold().framed(Frame::under());
    h.label("QRLabel3", {12, 0, 80, 5}, "Nume si prenume").size(8).bold().framed(Frame::under());
    h.label("QRLabel4", {92, 0, 35, 5}, "CNP").size(8).bold().framed(Frame::under());
    h.label("QRLabel10", {127, 0, w - 127, 5}, "Sectia").size(8).bold().framed(Frame::under());
    Band& d = detail(5);
    d.expression("nrcrt", {0, 0, 10, 5}, [](Context& c) { return Value(c.row()); }, Format::integer()).size(8).right();
    d.field("nume", {12, 0, 80, 5}).size(8);
    d.field("cnp", {92, 0, 35, 5}).size(8);
    d.expression("QRDBText1", {127, 0, w - 127, 5}, [](Context& c) {
         rr::data::Dataset* ds = c.dataset();
         return Value(ds && ds->hasField("denumire") ? c.text("denumire") : std::string());
     }).size(8);
    pageFooter(6).pageNumber({0, 1, w, 4}, "Pagina %1 din %2").size(7).right();
    (void)dm;
}

std::string ConventionStatementSql(rr::data::Tdm& dm, std::optional<long long> section)
{
    std::string sql = "select * from " + dm.prefixSchema + "calcul_stat_dda(" + std::to_string(dm.lunaCurenta) + "," +
                      std::to_string(dm.anulCurent) + ")";
    if (section) sql += " where idsectie = " + std::to_string(*section);
    if (dm.settings.sortareliste == 0) sql += " order by nume, prenume";
    return sql;
}

std::string InvalidCnpSql(rr::data::Tdm& dm)
{
    return "select nume||' '||prenume as nume,cnp from " + dm.prefixSchema + "dda as p " + " where (select * from " +
           dm.prefixSchema + "check_cui(cnp))='f' order by nume";
}

} // namespace rr::payschemes
