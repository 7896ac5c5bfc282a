#include "attendance/TqrCondica.h"

#include "data/Dataset.h"
#include "data/Tdm.h"
#include "preview/SignatureBlock.h"

namespace rr::attendance {

using namespace rr::preview;
using rr::data::Value;

namespace {

struct TotalColumn {
    const char* heading;
    const char* column;
};
constexpr TotalColumn kTotals[] = {
    {"Total ore. luc", "total_lucrate"}, {"Total ore.luc cf.norm", "total_lucrate_norma"}, {"Ore noapte", "noapte"},
    {"Ore sup. pl.", "QRExpr2"},         {"Total neluc.", "total_nelucrate"},            {"Co", "co"},
    {"CC", "cc"},                        {"Bo", "bo"},                                   {"M", "lehuzie"},
    {"Ivn", "totalcfs"},                 {"IR", "invoire_retribuita"},                   {"ST", "stopproductie"},
    {"NL", "orenel"},                    {"N", "orenemotivate"}};
constexpr int kTotalCount = int(std::size(kTotals));

const char* const kLegend[] = {"Co-concediu odihna", "CC-concediu ingrijire copil", "BO-boala obisnuita",
                               "MT-maternitate", "IVN-invoiri si concediu fara salariu", "IR-invoiri retribuite",
                               "ST-somaj tehnic", "NL-ore nelucrate", "N-absente nemotivate", "SL-sarb. legale",
                               "LI-libere decizie interna"};

} // namespace

TqrCondica::TqrCondica(rr::data::Dataset* rows)
    : Report("qrCondica", rows && rows->active() && !rows->isEmpty() ? rows : nullptr)
{
    page().setPaper(PaperSize::A4, Orientation::Landscape).setMargins(12.7, 12.7, 12.7, 12.7);
    pageHeaderOnFirstPage = false;
    const double width = page().usableWidth();
    const double dayW = TqrFisaPrezenta::kDayWidth, daysX = TqrFisaPrezenta::kDaysX;
    const double totalsX = daysX + 31 * dayW;
    const double totalWidth = (width - totalsX) / kTotalCount;

    auto headings = [&](Band& b, double y, const std::string& prefix, bool shaded) {
        b.label(prefix + "nrcrt", {0, y, TqrFisaPrezenta::kNrWidth, 14}, "Nr.crt").size(5).bold().center().framed().wrapped();
        b.label(prefix + "nume", {TqrFisaPrezenta::kNrWidth, y, TqrFisaPrezenta::kNameWidth + TqrFisaPrezenta::kMarcaWidth, 14},
                "Nume")
            .size(6)
            .bold()
            .center()
            .framed();
        b.label(prefix + "zile", {daysX - 14, y + 5, 14, 4.5}, "Zile").size(5).bold();
        b.label(prefix + "program", {daysX - 14, y + 9.5, 14, 4.5}, "Program de lucru").size(4).bold();
        b.label(prefix + "orezilnice", {daysX, y, 31 * dayW, 5}, "Ore zilnice").size(6).bold().center().framed();
        for (int d = 1; d <= 31; ++d) {
            const Rect r{daysX + (d - 1) * dayW, y + 5, dayW, 9};
            const std::string name = shaded ? "ln" + std::to_string(d) : prefix + "ln" + std::to_string(d);
            if (shaded) shading_.addBackground(b, name, r);
            b.label(name, r, std::to_string(d)).size(5).bold().center().framed();
        }
        b.label(prefix + "dincare", {totalsX + 5 * totalWidth, y, 4 * totalWidth, 5}, "din care.").size(5).bold().center().framed();
        for (int i = 0; i < kTotalCount; ++i) {
            const bool under = i >= 5 && i < 9;
            b.label(prefix + "t" + std::to_string(i), {totalsX + i * totalWidth, under ? y + 5 : y, totalWidth, under ? 9.0 : 14.0},
                    kTotals[i].heading)
                .size(4)
                .bold()
                .center()
                .framed()
                .wrapped();
        }
    };

    Band& t = title(56);
    t.label("numefirma", {0, 0, 120, 5}, {}).bold().size(9);
    t.label("QRLabel1", {60, 6, 120, 8}, "Foaie colectiva de prezenta").bold().size(13).center();
    t.label("luna", {60, 15, 120, 5}, {}).size(9).center();
    t.label("QRLabel2", {0, 22, 15, 5}, "Sectia:").bold().size(9);
    t.label("sectia", {15, 22, 120, 5}, {}).bold().size(9);
    for (int i = 0; i < int(std::size(kLegend)); ++i)
        t.label("legenda" + std::to_string(i), {width - 80 + (i / 6) * 40, double(i % 6) * 3.5, 40, 3.5}, kLegend[i])
            .bold()
            .size(4.5);
    headings(t, 42, "", true);
    headings(pageHeader(14), 0, "ph_", false);

    count("nrcrt");
    Band& d = detail(11);
    d.visibleWhen = [](Context& c) { return c.hasRow(); };
    d.aggregate("nrcrt", {0, 0, TqrFisaPrezenta::kNrWidth, 11}, Format::integer()).center().framed().size(6);
    d.expression("numele", {TqrFisaPrezenta::kNrWidth, 0, TqrFisaPrezenta::kNameWidth + TqrFisaPrezenta::kMarcaWidth, 5.5},
                 [](Context& c) { return Value(c.text("nume") + " " + c.text("prenume")); })
        .size(6);
    d.expression("marca", {TqrFisaPrezenta::kNrWidth, 5.5, TqrFisaPrezenta::kNameWidth + TqrFisaPrezenta::kMarcaWidth, 5.5},
                 [](Context& c) { return Value("Marca: " + c.text("marca")); })
        .size(6);
    for (int day = 1; day <= 31; ++day) {
        const std::string c = "c" + std::to_string(day), i = "i" + std::to_string(day);
        const Rect r{daysX + (day - 1) * dayW, 0, dayW, 4};
        shading_.addBackground(d, c, r);
        d.field(c, r).size(5).center().framed();
        d.field(i, {daysX + (day - 1) * dayW, 4, dayW, 7}).size(3.5).center().framed().wrapped();
    }
    Band& s = summary(40);
    for (int i = 0; i < kTotalCount; ++i) {
        const std::string column = kTotals[i].column;
        const Rect r{totalsX + i * totalWidth, 0, totalWidth, 11};
        if (column == "QRExpr2")
            d.expression("QRExpr2", r, [this](Context& c) { return SumOfColumns(c, overtimeExpression); }).size(5).center().framed();
        else
            d.field(column, r).size(5).center().framed();
        const std::string total = "sum_" + column;
        sum(total, [this, column](Context& c) {
            Value v = column == "QRExpr2" ? SumOfColumns(c, overtimeExpression) : OptionalColumn(c, column);
            return rr::Decimal::fromInt(WholeNumberOf(v));
        });
        s.aggregate(total, {totalsX + (i - 1) * totalWidth, i % 2 == 0 ? 1.0 : 5.0, 2 * totalWidth, 4}, Format::integer())
            .size(5)
            .center();
    }
    AddSignatureBlock(s, 12, width, 8);
    pageFooter(6).pageNumber({width - 40, 1, 40, 5}, "Pagina: %1").right().size(7);

    beforePrint = [this](Report&) { shading_.apply(*this, year, month); };
}

void TqrCondica::fillFrom(rr::data::Tdm& dm, const std::string& sectionName)
{
    year = dm.anulCurent;
    month = dm.lunaCurenta;
    if (dm.tMonitor.active() && !dm.tMonitor.isEmpty() && dm.tMonitor.hasField("numefirma"))
        label("numefirma").text = dm.tMonitor.field("numefirma").asString();
    label("luna").text = dm.numeLuni[std::size_t(dm.lunaCurenta)] + " - " + std::to_string(dm.anulCurent);
    label("sectia").text = sectionName;
    FillSignatureBlock(*this, SignatureBlockOf(dm, 150));
}

} // namespace rr::attendance
