#include "statements/ListStatements.h"

#include "data/Tdm.h"

namespace rr::statements {

using namespace rr::preview;
using rr::data::Value;

namespace {

const char* const kSplitTotals[] = {"brut", "tlucrat", "todihna", "cas", "cass", "impozit", "rest"};

std::vector<Column> splitColumns(bool account)
{
    const Format amount = Format::number(0);
    std::vector<Column> c = {
        {"Nr.crt.", "nrcrt", 12, Align::Right, Format::integer(), [](Context& x) { return Value(x.row()); }},
        {"Marca", "marca", 16, Align::Center},
        {"Nume si prenume", "nume", account ? 50.0 : 62.0},
        {"CNP", "cnp", 27, Align::Center},
        {"Total", "brut", 19, Align::Right, amount},
        {"Lucrat", "tlucrat", 19, Align::Right, amount},
        {"Odihna", "todihna", 17, Align::Right, amount},
        {"Pensie", "cas", 17, Align::Right, amount},
        {"CASS", "cass", 17, Align::Right, amount},
        {"Deducere", "deducere", 17, Align::Right, amount},
        {"Impozit", "impozit", 17, Align::Right, amount},
        {"Rest", "rest", 19, Align::Right, amount},
    };
    if (account) c.push_back({"Cont", "cont", 40, Align::Left});
    return c;
}

std::vector<std::string> splitTotals() { return {std::begin(kSplitTotals), std::end(kSplitTotals)}; }

void splitHeader(ColumnStatement& r, double w, bool section)
{
    Band& t = *r.titleBand();
    t.label("numefirma", {0, 0, 160, 5}, {}).size(10).bold();
    AddPrintDate(t, {w - 60, 0, 60, 4});
    t.label("QRLabel1", {0, 7, w, 7}, {}).size(13).bold().center();
    t.label("QRLabel2", {0, 14, w, 5}, {}).size(10).bold().center();
    if (section) t.label("QRLabel104", {0, 21, 180, 5}, {}).size(9).bold();
    if (Band* s = r.summaryBand())
        for (const auto& e : s->elements())
            if (e->kind == Element::Kind::Aggregate) e->format = Format::number(0);
}

} // namespace

TqrStatDefalcat::TqrStatDefalcat(rr::data::Tdm& dm, rr::data::Dataset* rows)
    : ColumnStatement("qrStatDefalcat", dm, rows, splitColumns(false), splitTotals(), Orientation::Landscape, 27)
{
    splitHeader(*this, width(), true);
}

TqrStatDefalcatBanci::TqrStatDefalcatBanci(rr::data::Tdm& dm, rr::data::Dataset* rows)
    : ColumnStatement("qrStatDefalcatBanci", dm, rows, splitColumns(true), splitTotals(), Orientation::Landscape, 22)
{
    splitHeader(*this, width(), false);
    const Columns cols(splitColumns(true));
    Group& g = group("banca", "banca");
    g.header(6, "antetBanca").field("banca", {0, 1, 160, 5}, Format{}).size(8).bold();
    Band& f = g.footer(7, "totalBanca");
    f.label("totalBancaText", {0, 1, 40, 5}, "Total").size(7).bold();
    for (const char* t : kSplitTotals) {
        const std::string name = std::string("b_") + t;
        sum(name, t).perGroup("banca");
        f.aggregate(name, cols.rectOf(t, 1, 5), Format::number(0)).size(7).right().bold().framed();
    }
}

// ---------------------------------------------------------------- TqrEvolutieSalarii

TqrEvolutieSalarii::TqrEvolutieSalarii(rr::data::Tdm& dm, rr::data::Dataset* rows)
    : Report("qrEvolutieSalarii", rows), dm_(dm)
{
    page().setPaper(PaperSize::A4, Orientation::Landscape).setMargins(10, 10, 10, 10);
    const double w = page().usableWidth();
    Band& t = title(24);
    t.label("QRLabel1", {0, 0, 160, 5}, {}).size(10).bold();
    AddPrintDate(t, {w - 60, 0, 60, 4});
    t.label("QRLabel2", {0, 7, w, 7}, {}).size(13).bold().center();
    t.label("QRLabel22", {0, 17, 180, 5}, {}).size(9).bold();

    const FontSpec font{"Arial", 6};
    const double nrW = 8, numeW = 42, functieW = 26, monthW = 15.5;
    const double totalW = w - nrW - numeW - functieW - 12 * monthW;
    Band& h = columnHeader(8);
    auto title = [&](const std::string& name, Rect r, const std::string& text) {
        h.label(name, r, text).withFont(font).bold().center().framed();
    };
    title("h_nr", {0, 0, nrW, 8}, "Nr.");
    title("h_nume", {nrW, 0, numeW, 8}, "Nume si prenume");
    title("h_functie", {nrW + numeW, 0, functieW, 8}, "Functia");
    const double x0 = nrW + numeW + functieW;
    for (int m = 1; m <= 12; ++m) {
        const double x = x0 + (m - 1) * monthW;
        title("h_luna" + std::to_string(m), {x, 0, monthW, 4}, "Luna " + std::to_string(m));
        title("h_ib" + std::to_string(m), {x, 4, monthW, 4}, "Inc./Brut");
    }
    title("h_total", {x0 + 12 * monthW, 0, totalW, 4}, "Total an");
    title("h_totalib", {x0 + 12 * monthW, 4, totalW, 4}, "Inc./Brut");

    Band& d = detail(8);
    const Format amount = Format::number(0);
    d.expression("nrcrt", {0, 0, nrW, 8}, [](Context& c) { return Value(c.row()); }, Format::integer())
        .withFont(font).right().framed();
    d.field("nume", {nrW, 0, numeW, 8}).withFont(font).framed();
    d.field("functie", {nrW + numeW, 0, functieW, 8}).withFont(font).framed();
    Band& s = summary(10);
    s.label("totalGeneral", {0, 1, nrW + numeW + functieW, 8}, "Total").withFont(font).bold().framed();
    auto yearSum = [](const std::string& stem) {
        return [stem](Context& c) {
            rr::Decimal t;
            for (int m = 1; m <= 12; ++m) t += c.decimal(stem + std::to_string(m));
            return t;
        };
    };
    for (int m = 1; m <= 12; ++m) {
        const double x = x0 + (m - 1) * monthW;
        const std::string i = "incadrare" + std::to_string(m), b = "brut" + std::to_string(m);
        d.field(i, {x, 0, monthW, 4}, amount).withFont(font).right().framed();
        d.field(b, {x, 4, monthW, 4}, amount).withFont(font).right().framed();
        sum("t_" + i, i);
        sum("t_" + b, b);
        s.aggregate("t_" + i, {x, 1, monthW, 4}, amount).withFont(font).right().bold().framed();
        s.aggregate("t_" + b, {x, 5, monthW, 4}, amount).withFont(font).right().bold().framed();
    }
    const double xt = x0 + 12 * monthW;
    d.expression("total_incadrare", {xt, 0, totalW, 4}, [f = yearSum("incadrare")](Context& c) { return Value(f(c)); }, amount)
        .withFont(font).right().framed();
    d.expression("total_brut", {xt, 4, totalW, 4}, [f = yearSum("brut")](Context& c) { return Value(f(c)); }, amount)
        .withFont(font).right().framed();
    sum("t_total_incadrare", yearSum("incadrare"));
    sum("t_total_brut", yearSum("brut"));
    s.aggregate("t_total_incadrare", {xt, 1, totalW, 4}, amount).withFont(font).right().bold().framed();
    s.aggregate("t_total_brut", {xt, 5, totalW, 4}, amount).withFont(font).right().bold().framed();
    pageFooter(6).pageNumber({0, 1, w, 4}, "Pagina %1 din %2").size(7).right();
    beforePrint = [this](Report&) {
        if (Element* datal = findElement("Datal")) datal->visible = dm_.settings.DataPeListe;
    };
}

} // namespace rr::statements
