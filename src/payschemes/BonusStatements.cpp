#include "payschemes/BonusStatements.h"

#include "data/Connection.h"
#include "data/Tdm.h"

#include <QDateTime>

namespace rr::payschemes {

using namespace rr::preview;
using rr::data::Value;

const std::array<EmployerLine, 8> kEmployerLines = {{
    {"Fond somaj", "procentsomajangajator", "procsom", "sumasom"},
    {"Fond garantare", "procentgarantare", "procgar", "sumagar"},
    {"C.A.S.", "procentcasangajator", "proccas", "sumacas"},
    {"Sanatate", "procentcassangajator", "procsan", "sumasan"},
    {"F.A.M.B.P.", "procentfambp", "procfambp", "sumafambp"},
    {"C.C.I.", "procentcci", "proccci", "sumacci"},
    {"I.T.M", "procentcomisionitm", "procitm", "sumaitm"},
    {"C.A.M.", "procentcam", "proccam", "sumacam"},
}};

rr::Decimal EmployerShare(rr::Decimal rate, long long total)
{
    // rate x B is exact at four decimals; the hundredth and the half are taken once on the raw
    // ten-thousandths, the fraction dropped towards zero.
    const std::int64_t raw = (rate * rr::Decimal::fromInt(total)).raw();
    constexpr std::int64_t unit = 100 * rr::Decimal::kOne;
    const std::int64_t shifted = raw >= 0 ? raw + unit / 2 : raw - unit / 2;
    return rr::Decimal::fromInt(shifted / unit);
}

namespace {

struct Names {
    std::string gross, somaj, cas, sanatate, impozit, nete, card;
};

Names namesOf(BonusKind kind)
{
    const std::string p = kind == BonusKind::Prime ? "prima" : "stimulente";
    return {p, p + "_somaj", p + "_cas", p + "_sanatate", p + "_impozit", p + "_nete", p + "_card"};
}

// The amount columns and, last, "Rest plata" (net less card).
std::vector<Column> amountColumns(BonusKind kind, const std::string& netTitle, const std::string& cardTitle,
                                  const std::string& healthTitle)
{
    const Format amount = Format::number(0);
    const Names n = namesOf(kind);
    return {
        {"Suma bruta", n.gross, 20, Align::Right, amount},
        {"Somaj", n.somaj, 16, Align::Right, amount},
        {"CAS", n.cas, 16, Align::Right, amount},
        {healthTitle, n.sanatate, 16, Align::Right, amount},
        {"Impozit", n.impozit, 16, Align::Right, amount},
        {netTitle, n.nete, 20, Align::Right, amount},
        {cardTitle, n.card, 20, Align::Right, amount},
        {"Rest plata", "restplata", 20, Align::Right, amount,
         [n](Context& c) { return Value(c.decimal(n.nete) - c.decimal(n.card)); }},
    };
}

std::vector<std::string> summedColumns(BonusKind kind)
{
    const Names n = namesOf(kind);
    return {n.gross, n.somaj, n.cas, n.sanatate, n.impozit, n.nete, n.card};
}

std::vector<Column> statementColumns(BonusKind kind)
{
    std::vector<Column> c = {
        {" Nr.crt.", "nrcrt", 12, Align::Right, Format::integer(), [](Context& x) { return Value(x.row()); }},
        {"Nume si prenume", "numeprenume", 56, Align::Left, {},
         [](Context& x) { return Value(x.text("nume") + " " + x.text("prenume")); }},
        {"Functia", "functia", 34},
    };
    const bool prime = kind == BonusKind::Prime;
    for (auto& a : amountColumns(kind, "Suma neta", prime ? "Suma pe card" : "Stim. pe card", prime ? "CASS" : "Sanatate"))
        c.push_back(std::move(a));
    c.push_back({"Semnatura", "semnatura", 30, Align::Center, {}, [](Context&) { return Value(std::string("...............")); }});
    return c;
}

std::vector<Column> summaryColumns(BonusKind kind)
{
    const bool prime = kind == BonusKind::Prime;
    std::vector<Column> c = {
        {" Nr.crt.", "nrcrt", 12, Align::Right, Format::integer(), [](Context& x) { return Value(x.row()); }},
        {"Denumire sectie", prime ? "denumire" : "nume", 70},
    };
    for (auto& a : amountColumns(kind, prime ? "Prima neta" : "Suma neta", prime ? "Prima pe card" : "Card", prime ? "CASS" : "Sanatate"))
        c.push_back(std::move(a));
    return c;
}

// The x of a column of the list (the columns laid side by side from 0).
double columnX(const std::vector<Column>& columns, const std::string& field)
{
    double x = 0;
    for (const auto& c : columns) {
        if (c.field == field) return x;
        x += c.width;
    }
    return x;
}

// The total of "Rest plata": the total net less the total card part.
void addRestTotal(Report& report, const std::vector<Column>& columns, BonusKind kind)
{
    const Names n = namesOf(kind);
    Band& s = *report.summaryBand();
    const std::string net = "t_" + n.nete, card = "t_" + n.card;
    s.expression("t_restplata", {columnX(columns, "restplata"), 1, 20, 5},
                 [net, card](Context& c) { return Value(c.sum(net) - c.sum(card)); }, Format::number(0))
        .size(7).right().bold().framed();
}

void wholeLeiTotals(Report& report)
{
    if (Band* s = report.summaryBand())
        for (const auto& e : s->elements())
            if (e->kind == Element::Kind::Aggregate) e->format = Format::number(0);
}

void addTitle(Band& t, double w, const std::string& titleName, const std::string& title, bool sectionLabel)
{
    t.label("numefirma", {0, 0, 160, 5}, {}).size(10).bold();
    rr::statements::AddPrintDate(t, {w - 60, 0, 60, 4});
    t.label(titleName, {0, 7, w, 7}, title).size(13).bold().center();
    t.label("QRLabel9", {0, 14, w, 5}, {}).size(10).bold().center();
    if (sectionLabel) t.label("QRLabel2", {0, 21, 180, 5}, {}).size(9).bold();
}

} // namespace

BonusStatement::BonusStatement(BonusKind kind, rr::data::Tdm& dm, rr::data::Dataset* rows)
    : ColumnStatement(kind == BonusKind::Prime ? "qrStatPrime" : "qrStatStimulente", dm, rows, statementColumns(kind),
                      summedColumns(kind), Orientation::Landscape, 27),
      kind_(kind)
{
    const bool prime = kind == BonusKind::Prime;
    addTitle(*titleBand(), width(), prime ? "titlu" : "QRLabel1", prime ? "STAT PLATA PRIME" : "STAT PLATA STIMULENTE", true);
    if (Element* total = findElement("totalGeneral")) total->text = "Total:";
    wholeLeiTotals(*this);
    addRestTotal(*this, statementColumns(kind), kind);
    rr::statements::ChainBeforePrint(*this, [this] { rr::statements::FillCompanyName(*this, dm_); });
}

std::string BonusSummary::TotalSql(BonusKind kind, const std::string& p, int luna, int anul)
{
    const std::string m = std::to_string(luna), y = std::to_string(anul);
    if (kind == BonusKind::Prime)
        return "select sum(prima) as total from " + p + "calcul_centralizator_prime(" + m + "," + y + ",0,0,0);";
    return "select sum(stimulente) as total from " + p + "calcul_centralizator_stimulente(" + m + "," + y + ");";
}

BonusSummary::BonusSummary(BonusKind kind, rr::data::Tdm& dm, rr::data::Dataset* rows)
    : ColumnStatement(kind == BonusKind::Prime ? "qrCentralizatorPrime" : "qrCentralizatorStimulente", dm, rows,
                      summaryColumns(kind), summedColumns(kind), Orientation::Landscape, 22),
      kind_(kind)
{
    const bool prime = kind == BonusKind::Prime;
    addTitle(*titleBand(), width(), "QRLabel1", prime ? "CENTRALIZATOR PRIME" : "CENTRALIZATOR STIMULENTE", false);
    if (Element* total = findElement("totalGeneral")) total->text = "TOTAL GENERAL";
    wholeLeiTotals(*this);
    addRestTotal(*this, summaryColumns(kind), kind);

    // "Viramente": the first four lines on the left, the others on the right.
    Band& v = summaryBand()->child(8 + 5 * 5, "viramente");
    v.label("QRLabelViramente", {0, 1, 60, 5}, "Viramente").size(9).bold();
    for (std::size_t i = 0; i < kEmployerLines.size(); ++i) {
        const EmployerLine& l = kEmployerLines[i];
        const double x = i < 4 ? 0 : 120;
        const double y = 7 + double(i % 4) * 5;
        v.label(std::string("lbl_") + l.percentLabel, {x, y, 40, 5}, l.label).size(8);
        v.label(l.percentLabel, {x + 40, y, 25, 5}, {}).size(8).right();
        v.label(l.amountLabel, {x + 67, y, 40, 5}, {}).size(8);
    }
    rr::statements::ChainBeforePrint(*this, [this] {
        rr::statements::FillCompanyName(*this, dm_);
        fillEmployerBlock();
    });
}

void BonusSummary::fillEmployerBlock()
{
    const std::string p = dm_.prefixSchema;
    const rr::data::Result b = dm_.db.exec(TotalSql(kind_, p, dm_.lunaCurenta, dm_.anulCurent));
    const auto totalText = b.scalar();
    total_ = 0;
    if (totalText)
        if (auto d = rr::Decimal::parse(*totalText)) total_ = d->round(0).raw() / rr::Decimal::kOne;

    std::string columns;
    for (const auto& l : kEmployerLines) columns += std::string(columns.empty() ? "" : ", ") + "coalesce(" + l.rate + ", 0) as " + l.rate;
    const rr::data::Result r = dm_.db.execParams("select " + columns + " from " + p + "parametri where luna = $1 and anul = $2",
                                                 {Value(dm_.lunaCurenta), Value(dm_.anulCurent)});
    for (std::size_t i = 0; i < kEmployerLines.size(); ++i) {
        const EmployerLine& l = kEmployerLines[i];
        rr::Decimal rate;
        if (!r.empty())
            if (auto d = rr::Decimal::parse(r.text(0, int(i)))) rate = *d;
        if (Element* e = findElement(l.percentLabel)) e->text = rate.toString() + " %";
        if (Element* e = findElement(l.amountLabel)) e->text = " = " + EmployerShare(rate, total_).toString(0);
    }
}

BonusPayslip::BonusPayslip(BonusKind kind, rr::data::Tdm& dm, rr::data::Dataset* rows)
    : Report(kind == BonusKind::Prime ? "qrFluturasPrime" : "qrFluturasStimulente", rows), dm_(dm), kind_(kind)
{
    page().setPaper(PaperSize::A4, Orientation::Portrait).setMargins(12.7, 12.7, 12.7, 12.7);
    const Names n = namesOf(kind);
    const bool prime = kind == BonusKind::Prime;
    Band& d = detail(41.5);
    d.label("numefirma", {40, 1.1, 86, 5}, {}).size(9).bold().italic().center();
    d.label("QRLabel7", {132.8, 1.1, 50, 5}, {}).size(9).bold();
    d.box({27.5, 7.7, 131.5, 27.5});
    d.label("lnume", {39.2, 8.2, 40, 4}, "Nume").size(8).bold();
    d.expression("nume", {30.7, 12.4, 120, 4.5}, [](Context& c) { return Value(c.text("nume") + " " + c.text("prenume")); }).size(9);
    d.label("lmarca", {30.7, 16.7, 25, 4}, "Marca").size(8).bold();
    d.label("lfunctia", {57.7, 16.7, 60, 4}, "Functia").size(8).bold();
    d.field("marca", {30.7, 21.2, 25, 4}).size(7);
    d.field("functia", {57.7, 21.2, 98, 4}).size(7);
    struct Amount {
        const char* caption;
        std::string field;
        double x, width;
    };
    const Amount amounts[] = {
        {prime ? "Prima" : "Stimulente", n.gross, 30.7, 26}, {"Sanatate", n.sanatate, 57.9, 23},
        {"Impozit", n.impozit, 81.8, 19}, {"Rest de plata", n.nete, 101.6, 21},
        {prime ? "Prima pe card" : "Stimulente pe card", n.card, 123.8, 34},
    };
    const Format amount = Format::number(0);
    for (const Amount& a : amounts) {
        d.label("l_" + a.field, {a.x, 25.7, a.width, 4}, a.caption).size(7).bold();
        d.field(a.field, {a.x, 30.2, a.width - 2, 4.5}, amount).size(8).right();
    }
    d.hline(4.2, 37.3, 178.1);
    d.label("decupati", {6.1, 34.9, 24, 3.5}, "Decupati aici").size(6).italic();
    beforePrint = [this](Report&) { rr::statements::FillCompanyName(*this, dm_); };
}

} // namespace rr::payschemes
