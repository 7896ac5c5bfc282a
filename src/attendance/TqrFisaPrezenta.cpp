#include "attendance/TqrFisaPrezenta.h"

#include "data/Dataset.h"
#include "data/Tdm.h"
#include "preview/SignatureBlock.h"

#include <QImage>

namespace rr::attendance {

using namespace rr::preview;
using rr::data::Value;

namespace {

QImage Swatch(const Rect& r, QColor colour)
{
    QImage img(std::max(1, int(r.w * 10)), std::max(1, int(r.h * 10)), QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

const char* const kLegend[3][10] = {
    {"AM-accident de munca", "BO-boala obisnuita", "CC-concediu ingrijire copil", "Co-concediu odihna", "D-duminica",
     "FC-fara contract", "IN-invoire neretribuita", "IR-invoire retribuita", "L-libera", "LI-libere decizie interna"},
    {"LUC-Timp lucrat", "MT-maternitate", "N-nemotivate", "NL-ore nelucrate", "NP-ore noapte",
     "NPL-suplimentare neplatite", "OSD-ore lucrate sambata/duminica", "REC-recuperari", "S-sambata", "SL-sarb.legala"},
    {"SP-suplimentare", "SRB-ore sarbatoare", "ST-somaj tehnic", "STP-Stop productie", "ZL-libera platita",
     "L19-liber parinti", "DET - detasare", nullptr, nullptr, nullptr}};

struct TotalColumn {
    const char* heading;
    const char* column;   // "QRExpr2": the paid-overtime expression
};
constexpr TotalColumn kTotals[] = {
    {"Total ore. luc", "total_lucrate"}, {"Total ore.luc cf.norm", "total_lucrate_norma"}, {"Ore npt", "noapte"},
    {"Ore sup. pl.", "QRExpr2"},         {"Ore comp", "c35"},                              {"Total neluc.", "total_nelucrate"},
    {"Co", "co"},                        {"CC", "cc"},                                     {"Bo", "bo"},
    {"MT", "lehuzie"},                   {"IN", "totalcfs"},                               {"IR", "invoire_retribuita"},
    {"ST", "st"},                        {"NL", "orenel"},                                 {"N", "orenemotivate"},
    {"L19", "ore_lg192020"}};
constexpr int kTotalCount = int(std::size(kTotals));

} // namespace

long long WholeNumberOf(const Value& v)
{
    auto text = v.toParamText();
    auto d = text ? rr::Decimal::parse(*text) : std::nullopt;
    return d ? d->round(0).raw() / rr::Decimal::kOne : 0;
}

Value OptionalColumn(Context& c, const std::string& column)
{
    auto* ds = c.dataset();
    if (!ds || !c.hasRow() || !ds->hasField(column)) return {};
    return c.value(column);
}

Value SumOfColumns(Context& c, const std::string& expression)
{
    if (expression.empty()) return {};
    long long total = 0;
    bool any = false;
    std::size_t start = 0;
    while (start <= expression.size()) {
        const std::size_t plus = expression.find('+', start);
        const std::string column = expression.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        Value v = OptionalColumn(c, column);
        if (!v.isNull()) {
            total += WholeNumberOf(v);
            any = true;
        }
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    return any ? Value(total) : Value();
}

void DayShading::addBackground(Band& band, const std::string& element, Rect r)
{
    band.image("fond_" + element, r).hidden();
}

void DayShading::apply(Report& report, int y, int m)
{
    shades_ = DayShades(y, m);
    for (int d = 1; d <= 31; ++d) {
        const DayShade s = shades_[std::size_t(d)];
        for (const std::string prefix : {"ln", "c"}) {
            Element* e = report.findElement("fond_" + prefix + std::to_string(d));
            if (!e) continue;
            e->visible = s != DayShade::White;
            if (s != DayShade::White) e->image = Swatch(e->rect, s == DayShade::Silver ? QColor(192, 192, 192) : QColor(Qt::red));
        }
    }
}

TqrFisaPrezenta::TqrFisaPrezenta(rr::data::Dataset* rows, bool blank, bool groupByFunction)
    : Report("qrFisaPrezenta", rows && rows->active() && !rows->isEmpty() ? rows : nullptr)
{
    page().setPaper(PaperSize::A4, Orientation::Landscape).setMargins(12.7, 12.7, 12.7, 12.7);
    pageHeaderOnFirstPage = false;
    const double width = page().usableWidth();
    const double totalsX = kDaysX + 31 * kDayWidth;
    const double totalWidth = (width - totalsX) / kTotalCount;
    const FontSpec small{"Arial", 5};

    auto headings = [&](Band& b, double y, const std::string& prefix, bool withDayNames) {
        b.label(prefix + "nrcrt", {0, y, kNrWidth, 14}, "Nr.crt").size(5).bold().center().framed().wrapped();
        b.label(prefix + "nume", {kNrWidth, y, kNameWidth, 14}, "Nume").size(6).bold().center().framed();
        b.label(prefix + "marca", {kNrWidth + kNameWidth, y, kMarcaWidth, 14}, "Marca").size(6).bold().center().framed();
        b.label(prefix + "orezilnice", {kDaysX, y, 31 * kDayWidth, 5}, "Ore zilnice").size(6).bold().center().framed();
        for (int d = 1; d <= 31; ++d) {
            const Rect r{kDaysX + (d - 1) * kDayWidth, y + 5, kDayWidth, 9};
            const std::string name = withDayNames ? "ln" + std::to_string(d) : prefix + "ln" + std::to_string(d);
            if (withDayNames) shading_.addBackground(b, name, r);
            b.label(name, r, std::to_string(d)).size(5).bold().center().framed();
        }
        b.label(prefix + "dincare", {totalsX + 6 * totalWidth, y, 4 * totalWidth, 5}, "din care.").size(5).bold().center().framed();
        for (int i = 0; i < kTotalCount; ++i) {
            const bool under = i >= 6 && i < 10;
            b.label(prefix + "t" + std::to_string(i), {totalsX + i * totalWidth, under ? y + 5 : y, totalWidth, under ? 9.0 : 14.0},
                    kTotals[i].heading)
                .size(4)
                .bold()
                .center()
                .framed()
                .wrapped();
        }
    };

    Band& t = title(58);
    t.label("numefirma", {0, 0, 120, 5}, {}).bold().size(9);
    t.label("QRLabel1", {30, 6, 110, 8}, "Foaie colectiva de prezenta").bold().size(13).center();
    t.label("luna", {45, 15, 40, 5}, {}).size(9).right();
    t.label("anul", {85, 15, 40, 5}, {}).size(9);
    t.label("QRLabel2", {0, 22, 15, 5}, "Sectia:").bold().size(9);
    t.label("sectia", {15, 22, 120, 5}, {}).bold().size(9);
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 10; ++row)
            if (kLegend[col][row])
                t.label("legenda" + std::to_string(col) + "_" + std::to_string(row),
                        {width - 120 + col * 40, double(row) * 3.3, 40, 3.3}, kLegend[col][row])
                    .bold()
                    .size(4.5);
    headings(t, 44, "", true);
    headings(pageHeader(14), 0, "ph_", false);

    if (groupByFunction && !blank) {
        Group& g = group("QRGroup1", "functia");
        g.header(6).field("functia", {0, 1, 120, 5}).bold().underline().size(7);
    }

    count("nrcrt");
    Band& d = detail(5);
    d.visibleWhen = [](Context& c) { return c.hasRow(); };
    d.aggregate("nrcrt", {0, 0, kNrWidth, 5}, Format::integer()).center().framed().size(6);
    d.expression("numele", {kNrWidth, 0, kNameWidth, 5},
                 [](Context& c) { return Value(c.text("nume") + " " + c.text("prenume")); })
        .framed()
        .size(6);
    d.field("marca", {kNrWidth + kNameWidth, 0, kMarcaWidth, 5}).right().framed().size(6);
    for (int day = 1; day <= 31; ++day) {
        const std::string name = "c" + std::to_string(day);
        const Rect r{kDaysX + (day - 1) * kDayWidth, 0, kDayWidth, 5};
        shading_.addBackground(d, name, r);
        d.expression(name, r, [name, blank](Context& c) { return blank ? Value() : OptionalColumn(c, name); })
            .withFont(small)
            .center()
            .framed();
    }
    Band& s = summary(40);
    for (int i = 0; i < kTotalCount; ++i) {
        const std::string column = kTotals[i].column;
        const Rect r{totalsX + i * totalWidth, 0, totalWidth, 5};
        if (column == "QRExpr2")
            d.expression("QRExpr2", r, [this, blank](Context& c) { return blank ? Value() : SumOfColumns(c, overtimeExpression); })
                .size(5)
                .right()
                .framed();
        else
            d.expression("t_" + column, r, [column, blank](Context& c) { return blank ? Value() : OptionalColumn(c, column); })
                .size(5)
                .center()
                .framed()
                .bold(i == 0 || i == 1 || i == 5);
        if (blank) continue;
        // The section's sums, in two staggered rows under their columns.
        const std::string total = "sum_" + column;
        sum(total, [this, column](Context& c) {
            Value v = column == "QRExpr2" ? SumOfColumns(c, overtimeExpression) : OptionalColumn(c, column);
            return rr::Decimal::fromInt(WholeNumberOf(v));
        });
        if (column == "c35") continue;
        s.aggregate(total, {totalsX + (i - 1) * totalWidth, i % 2 == 0 ? 1.0 : 5.0, 2 * totalWidth, 4}, Format::integer())
            .size(5)
            .center();
    }
    AddSignatureBlock(s, 12, width, 8);
    pageFooter(6).pageNumber({width - 40, 1, 40, 5}, "Pagina: %1").right().size(7);

    beforePrint = [this](Report&) { shading_.apply(*this, year, month); };
}

void TqrFisaPrezenta::fillFrom(rr::data::Tdm& dm, const std::string& unitName)
{
    year = dm.anulCurent;
    month = dm.lunaCurenta;
    if (dm.tMonitor.active() && !dm.tMonitor.isEmpty() && dm.tMonitor.hasField("numefirma"))
        label("numefirma").text = dm.tMonitor.field("numefirma").asString();
    label("luna").text = dm.numeLuni[std::size_t(dm.lunaCurenta)];
    label("anul").text = " - " + std::to_string(dm.anulCurent);
    label("sectia").text = unitName;
    FillSignatureBlock(*this, SignatureBlockOf(dm, 150));
}

} // namespace rr::attendance
