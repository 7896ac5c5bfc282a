#include "payschemes/Sal13Reports.h"

#include "data/Connection.h"
#include "data/Settings.h"
#include "data/Tdm.h"
#include "payschemes/Sal13.h"

namespace rr::payschemes {

using namespace rr::preview;
using rr::data::Value;

namespace {

const char* const kMonthHeads[12] = {"Ian", "Febr", "Mart", "Apr", "Mai", "Iun", "Iul", "Aug", "Sept", "Oct", "Nov", "Dec"};

long long whole(Context& c, const std::string& field)
{
    if (c.isNull(field)) return 0;
    return c.decimal(field).round(0).raw() / rr::Decimal::kOne;
}

long long basesSum(Context& c)
{
    long long s = 0;
    for (int j = 1; j <= 12; ++j) s += whole(c, "luna_" + std::to_string(j));
    return s;
}

double columnX(const std::vector<Column>& columns, const std::string& field)
{
    double x = 0;
    for (const auto& c : columns) {
        if (c.field == field) return x;
        x += c.width;
    }
    return x;
}

void wholeLeiTotals(Report& report)
{
    if (Band* s = report.summaryBand())
        for (const auto& e : s->elements())
            if (e->kind == Element::Kind::Aggregate) e->format = Format::number(0);
}

Column nrCrt() { return {"Nr.crt", "nrcrt", 10, Align::Right, Format::integer(), [](Context& x) { return Value(x.row()); }}; }

// ---------------------------------------------------------------- the breakdown

std::vector<Column> breakdownColumns(const long long* procent)
{
    std::vector<Column> c = {nrCrt(), {"Nume", "numeprenume", 52, Align::Left, {},
                                       [](Context& x) { return Value(x.text("nume") + " " + x.text("prenume")); }}};
    for (int j = 0; j < 12; ++j)
        c.push_back({kMonthHeads[j], "luna_" + std::to_string(j + 1), 15, Align::Right, Format::number(0)});
    c.push_back({"Total", "total", 19, Align::Right, Format::number(0), [](Context& x) { return Value(basesSum(x)); }});
    c.push_back({"Prima", "prima", 17, Align::Right, Format::number(0),
                 [procent](Context& x) { return Value(Sal13Premium(basesSum(x), *procent)); }});
    return c;
}

std::vector<std::string> monthFields()
{
    std::vector<std::string> f;
    for (int j = 1; j <= 12; ++j) f.push_back("luna_" + std::to_string(j));
    return f;
}

// ---------------------------------------------------------------- the sheet and the summary

const std::vector<std::string> kAmounts = {"suma_bruta", "somaj", "pensii", "sanatate", "impozit", "card", "rest_fara_card"};

std::vector<Column> amountColumns()
{
    const Format amount = Format::number(0);
    return {{"Suma bruta", "suma_bruta", 20, Align::Right, amount}, {"Somaj", "somaj", 16, Align::Right, amount},
            {"Cas.angajat", "pensii", 18, Align::Right, amount},   {"Asig.social", "sanatate", 18, Align::Right, amount},
            {"Impozit", "impozit", 17, Align::Right, amount},      {"CARD", "card", 18, Align::Right, amount},
            {"Rest de plata", "rest_fara_card", 21, Align::Right, amount}};
}

std::vector<Column> sheetColumns()
{
    std::vector<Column> c = {nrCrt(), {"Marca", "marca", 14, Align::Right}, {"Nume", "nume", 52}, {"Functia", "functia", 34}};
    for (auto& a : amountColumns()) c.push_back(std::move(a));
    c.push_back({"Semnatura", "semnatura", 30, Align::Center, {}, [](Context&) { return Value(std::string(17, '.')); }});
    return c;
}

std::vector<Column> summaryColumns()
{
    std::vector<Column> c = {nrCrt(), {"Sectia", "nume", 70}};
    for (auto& a : amountColumns()) c.push_back(std::move(a));
    return c;
}

void addTitle(Band& t, double w, const std::string& title)
{
    t.label("numefirma", {0, 0, 160, 5}, {}).size(10).bold();
    t.label("titlu", {0, 8, w, 7}, title).size(13).bold().center();
}

} // namespace

// ---------------------------------------------------------------- TqrDesfasurator

TqrDesfasurator::TqrDesfasurator(rr::data::Tdm& dm, rr::data::Dataset* rows)
    : ColumnStatement("qrDesfasurator", dm, rows, breakdownColumns(&procent), monthFields(), Orientation::Landscape, 24)
{
    Band& t = *titleBand();
    addTitle(t, width(), "Desfasurator");
    t.label("anul", {width() - 40, 0, 40, 5}, {}).size(10).bold().right();
    t.label("lsectia", {0, 17, 14, 5}, "Sectia").size(9).bold();
    t.label("sectia", {14, 17, 120, 5}, {}).size(9).bold();
    t.label("procent", {width() - 60, 17, 60, 5}, {}).size(9).bold().right();
    if (Element* total = findElement("totalGeneral")) total->text = "TOTAL";
    wholeLeiTotals(*this);

    const std::vector<Column> cols = breakdownColumns(&procent);
    sum("t_total", [](Context& c) { return rr::Decimal::fromInt(basesSum(c)); });
    summaryBand()->aggregate("t_total", {columnX(cols, "total"), 1, 19, 5}, Format::number(0)).size(7).right().bold().framed();
    sum("t_prima", [this](Context& c) { return rr::Decimal::fromInt(Sal13Premium(basesSum(c), procent)); });
    summaryBand()->aggregate("t_prima", {columnX(cols, "prima"), 1, 17, 5}, Format::number(0)).size(7).right().bold().framed();
    // TotalPrima: the premiums printed, as the summary prints them.
    summaryBand()->beforePrint = [this](Band&, Context& c, bool&) {
        TotalPrima = c.sum("t_prima").round(0).raw() / rr::Decimal::kOne;
    };
    rr::statements::ChainBeforePrint(*this, [this] {
        TotalPrima = 0;
        rr::statements::FillCompanyName(*this, dm_);
        label("anul").text = std::to_string(dm_.anulCurent);
        label("sectia").text = sectie;
        label("procent").text = "Procent" + std::to_string(procent) + "%";
    });
}

// ---------------------------------------------------------------- TqrStatSal13

TqrStatSal13::TqrStatSal13(rr::data::Tdm& dm, rr::data::Dataset* rows)
    : ColumnStatement("qrStatSal13", dm, rows, sheetColumns(), kAmounts, Orientation::Landscape, 18)
{
    addTitle(*titleBand(), width(), "Stat de plata salariul13");
    titleBand()->label("sect", {width() - 120, 0, 120, 5}, {}).size(10).bold().right();
    if (Element* total = findElement("totalGeneral")) total->text = "TOTAL";
    wholeLeiTotals(*this);
    rr::statements::ChainBeforePrint(*this, [this] {
        rr::statements::FillCompanyName(*this, dm_);
        label("sect").text = sect;
    });
}

// ---------------------------------------------------------------- TqrFluturasSal13

TqrFluturasSal13::TqrFluturasSal13(rr::data::Tdm& dm, rr::data::Dataset* rows) : Report("qrFluturasSal13", rows), dm_(dm)
{
    page().setPaper(PaperSize::A4, Orientation::Portrait).setMargins(12.7, 12.7, 12.7, 12.7);
    Band& d = detail(41.5);
    d.label("numefirma", {27.5, 1.1, 100, 5}, {}).size(9).bold().italic().center();
    d.label("QRLabel7", {130, 1.1, 55, 5}, {}).size(9).bold();
    d.box({12, 7.7, 170, 27.5});
    d.label("lnume", {14, 8.2, 40, 4}, "Nume").size(8).bold();
    d.field("nume", {14, 12.4, 120, 4.5}).size(9);
    d.label("lmarca", {138, 8.2, 25, 4}, "Marca").size(8).bold();
    d.field("marca", {138, 12.4, 25, 4.5}).size(9);
    d.label("lfunctia", {14, 17.2, 60, 4}, "Functia").size(8).bold();
    d.field("functia", {40, 17.2, 120, 4}).size(8);
    struct Amount {
        const char* caption;
        const char* field;
    };
    const Amount amounts[] = {{"Salariul 13", "suma_bruta"}, {"Somaj", "somaj"},     {"CAS", "pensii"},
                              {"CASS", "sanatate"},          {"Impozit", "impozit"}, {"Rest de plata", "rest_fara_card"},
                              {"Suma pe card", "card"}};
    const Format amount = Format::number(0);
    double x = 14;
    for (const Amount& a : amounts) {
        d.label(std::string("l_") + a.field, {x, 23.5, 23, 4}, a.caption).size(7).bold();
        d.field(a.field, {x, 28.5, 21, 4.5}, amount).size(8).right();
        x += 24;
    }
    d.label("decupati", {6.1, 35.5, 24, 3.5}, "Decupati aici").size(6).italic();
    d.hline(30, 37.3, 150);
    beforePrint = [this](Report&) {
        rr::statements::FillCompanyName(*this, dm_);
        label("QRLabel7").text = perioada;
    };
}

// ---------------------------------------------------------------- TqrCentralizator_sal13

const std::array<Sal13EmployerLine, 10> kSal13EmployerLines = {{
    {"Somaj", "ProcSom1", "bs1", "SumaSom1", 'C', {"procentsomajangajator", nullptr}},
    {"", "ProcSom2", "bs2", "SumaSom2", 'F', {"procentsomajangajator", "procentgarantare"}},
    {"C.A.S.", "ProcCas1", "bc1", "SumaCas1", '1', {"procentcasgrupa1", nullptr}},
    {"", "ProcCas2", "bc2", "SumaCas2", '2', {"procentcasgrupa2", nullptr}},
    {"", "ProcCas3", "bc3", "SumaCas3", '3', {"procentcasangajator", nullptr}},
    {"Sanatate", "ProcSan", "", "SumaSan", 'T', {"procentcassangajator", nullptr}},
    {"C.C.I.", "ProcCCI", "", "SumaCCI", 'T', {"procentcci", nullptr}},
    {"I.T.M.", "ProcITM", "", "SumaITM", 'T', {"procentcomisionitm", nullptr}},
    {"Fond garantare", "ProcGarantare", "", "SumaGarantare", 'C', {"procentgarantare", nullptr}},
    {"F.A.M.B.P.", "ProcFAMBP", "", "SumaFAMBP", 'T', {"procentfambp", nullptr}},
}};

// The construction line's rate is not a column: it is set by fillEmployerBlock.
const std::array<Sal13EmployerLine, 4> kSal13EmployerLines2018 = {{
    {"C.A.M.", "ProcCAM", "bcam", "SumaCAM", 'M', {"procentcam", nullptr}},
    {"C.A.M. constructii", "ProcCAMConstr", "bcamc", "SumaCAMConstr", 'K', {nullptr, nullptr}},
    {"C.A.S. cond. speciale", "ProcCasSpeciale", "bcs", "SumaCasSpeciale", '1', {"procentcasgrupa1", nullptr}},
    {"C.A.S. cond. deosebite", "ProcCasDeosebite", "bcd", "SumaCasDeosebite", '2', {"procentcasgrupa2", nullptr}},
}};

namespace {

// The construction employees' CAM rate when app.ini does not say CamConstr225=1: 0.3375 %
// (OUG 114/2018, from January 2019), as the contributions owed take it.
const rr::Decimal kCamConstructii = rr::Decimal::fromRaw(3375);

// The labels of an employer line, by the line and the x of its four cells.
void layOutLine(Band& v, const Sal13EmployerLine& l, double y, double cap, double rate, double base, double amount)
{
    v.label(std::string("lbl_") + l.amountLabel, {0, y, cap, 5}, l.caption).size(8);
    v.label(l.rateLabel, {cap, y, rate - cap, 5}, {}).size(8).right();
    if (*l.baseLabel) v.label(l.baseLabel, {base, y, 30, 5}, {}).size(8).right();
    v.label(l.amountLabel, {amount, y, 30, 5}, {}).size(8).right();
}

} // namespace

long long TqrCentralizator_sal13::Share(long long base, rr::Decimal rate)
{
    const std::int64_t raw = (rate * rr::Decimal::fromInt(base)).raw();
    constexpr std::int64_t unit = 100 * rr::Decimal::kOne;
    return (raw + unit / 2) / unit;
}

TqrCentralizator_sal13::TqrCentralizator_sal13(rr::data::Tdm& dm, rr::data::Dataset* rows)
    : ColumnStatement("qrCentralizator_sal13", dm, rows, summaryColumns(), kAmounts, Orientation::Landscape, 18)
{
    addTitle(*titleBand(), width(), "Centralizator state de plata salariul13");
    if (Element* total = findElement("totalGeneral")) total->text = "TOTAL";
    wholeLeiTotals(*this);
    // Both periods' lines are laid out; the working month's period shows its own.
    Band& v = summaryBand()->child(8 + 5 * double(kSal13EmployerLines.size()), "viramente");
    v.label("QRLabelViramente", {0, 1, 60, 5}, "Viramente unitate:").size(9).bold();
    for (std::size_t i = 0; i < kSal13EmployerLines.size(); ++i)
        layOutLine(v, kSal13EmployerLines[i], 7 + double(i) * 5, 30, 60, 62, 94);
    for (std::size_t i = 0; i < kSal13EmployerLines2018.size(); ++i)
        layOutLine(v, kSal13EmployerLines2018[i], 7 + double(i) * 5, 45, 75, 77, 109);
    rr::statements::ChainBeforePrint(*this, [this] {
        rr::statements::FillCompanyName(*this, dm_);
        fillEmployerBlock();
    });
}

void TqrCentralizator_sal13::fillEmployerBlock()
{
    static const char* const kRates[] = {"procentsomajangajator", "procentcassangajator", "procentfambp",
                                         "procentcci", "procentgarantare", "procentcomisionitm",
                                         "procentcasangajator", "procentcasgrupa2", "procentcasgrupa1",
                                         "procentcam"};
    std::string columns;
    for (const char* r : kRates) columns += std::string(columns.empty() ? "" : ", ") + "coalesce(" + r + ", 0)";
    columns += ", coalesce(intraoug144, false)";
    const rr::data::Result row = dm_.db.execParams("select " + columns + " from " + dm_.prefixSchema +
                                                       "parametri where luna = $1 and anul = $2",
                                                   {Value(dm_.lunaCurenta), Value(dm_.anulCurent)});
    auto rate = [&](const char* name) {
        if (!name || row.empty()) return rr::Decimal();
        for (size_t i = 0; i < std::size(kRates); ++i)
            if (std::string(kRates[i]) == name)
                if (auto d = rr::Decimal::parse(row.text(0, int(i)))) return *d;
        return rr::Decimal();
    };
    const bool from2018 = dm_.anulCurent >= 2018;
    // Construction: from January 2019, when the month's parameters say the company is in the
    // sector; at the ordinary CAM rate when app.ini says CamConstr225=1.
    const bool construction = dm_.anulCurent >= 2019 && !row.empty() && row.text(0, int(std::size(kRates))) == "t";
    rr::Decimal constructionRate = kCamConstructii;
    if (!dm_.installationFolder.empty() &&
        rr::data::IniFile(dm_.installationFolder + "/app.ini").readString("Configurari", "CamConstr225", "0") == "1")
        constructionRate = rate("procentcam");

    auto show = [this](const Sal13EmployerLine& l, bool on) {
        for (const std::string& n : {std::string("lbl_") + l.amountLabel, std::string(l.rateLabel),
                                     std::string(l.baseLabel), std::string(l.amountLabel)})
            if (Element* e = n.empty() ? nullptr : findElement(n)) e->visible = on;
    };
    int shown = 0;
    auto fill = [&](const Sal13EmployerLine& l, bool on, long long base, rr::Decimal r) {
        show(l, on);
        if (!on) return;
        ++shown;
        const bool withBase = *l.baseLabel != 0;
        label(l.rateLabel).text = "(" + r.toString() + "%)" + (withBase ? "x" : "=");
        if (withBase) label(l.baseLabel).text = std::to_string(base) + "=";
        label(l.amountLabel).text = std::to_string(Share(base, r));
    };
    for (const Sal13EmployerLine& l : kSal13EmployerLines) {
        long long base = 0;
        switch (l.base) {
        case 'C': base = BrutContracte; break;
        case 'F': base = BrutFunctionari; break;
        case '1': base = BrutGrupa1; break;
        case '2': base = BrutGrupa2; break;
        case '3': base = BrutGrupa3; break;
        default: base = BrutContracte + BrutFunctionari; break;
        }
        fill(l, !from2018, base, rate(l.rates[0]) + rate(l.rates[1]));
    }
    for (const Sal13EmployerLine& l : kSal13EmployerLines2018) {
        switch (l.base) {
        case 'M': fill(l, from2018, BazaCam, rate(l.rates[0])); break;
        case 'K': fill(l, from2018 && construction, BazaCamConstructii, constructionRate); break;
        case '1': fill(l, from2018, BrutGrupa1, rate(l.rates[0])); break;
        default: fill(l, from2018, BrutGrupa2, rate(l.rates[0])); break;
        }
    }
    if (Band* v = findBand("viramente")) v->height = 8 + 5 * double(shown);
}

} // namespace rr::payschemes
