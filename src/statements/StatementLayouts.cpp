#include "statements/StatementLayouts.h"

#include "ground/Define.h"

#include "data/Tdm.h"
#include "preview/ReportTexts.h"
#include "preview/SignatureBlock.h"

#include <QDateTime>

#include <sstream>

namespace rr::statements {

using namespace rr::preview;
using rr::data::Value;

std::string ParentLeaveCaption(int luna, int anul)
{
    std::string act = rr::ParentLeaveAct(luna, anul);
    if (act.rfind("OUG ", 0) == 0) act.erase(0, 4);
    return act + " z/brt/net";
}

std::string CompanyNameOf(rr::data::Tdm& dm)
{
    auto& company = dm.tMonitor;
    if (company.active() && !company.isEmpty() && company.hasField("numefirma")) return company.field("numefirma").asString();
    return {};
}

void FillCompanyName(Report& report, rr::data::Tdm& dm)
{
    if (rr::preview::Element* firma = report.findElement("numefirma"); firma && firma->text.empty())
        firma->text = CompanyNameOf(dm);
}

namespace {

std::string companyText(rr::data::Tdm& dm, const char* f)
{
    auto& company = dm.tMonitor;
    if (!company.active() || company.isEmpty() || !company.hasField(f)) return {};
    return company.field(f).asString();
}

} // namespace

std::vector<std::string> SplitColumns(const std::string& text)
{
    std::vector<std::string> out;
    std::stringstream s(text);
    for (std::string part; std::getline(s, part, '+');) out.push_back(part);
    return out;
}

namespace {

rr::Decimal amountOf(Context& c, const std::vector<std::string>& columns)
{
    rr::Decimal total;
    for (const auto& col : columns) total += AmountOf(c, col);
    return total;
}

// A text of numbers joined in the fixed format: "3/450".
std::string wholeText(const rr::Decimal& d) { return d.toString(); }

std::string detailText(const std::vector<DetailLine>& lines, bool english)
{
    std::string bonuses, deductions;
    for (const auto& l : lines) {
        std::string& to = l.deduction ? deductions : bonuses;
        if (!to.empty()) to += "; ";
        to += l.denumire + " " + l.suma.toString(2);
    }
    std::string out;
    if (!bonuses.empty()) out += std::string(english ? "Bonuses: " : "Sporuri: ") + bonuses;
    if (!deductions.empty()) out += std::string(out.empty() ? "" : "   ") + (english ? "Deductions: " : "Retineri: ") + deductions;
    return out;
}

// The signature block with "Established" for the last signer under English labels.
void fillSignature(Report& r, rr::data::Tdm& dm, int width)
{
    SignatureTexts texts = SignatureBlockOf(dm, width);
    if (dm.limbaEngleza) {
        const auto at = texts.roles.rfind("Intocmit");
        if (at != std::string::npos) {
            std::string tail = texts.roles.substr(at + 8);
            int blanks = 0;
            while (blanks < 3 && !tail.empty() && tail.back() == ' ') {
                tail.pop_back();
                ++blanks;
            }
            texts.roles = texts.roles.substr(0, at) + "Established" + tail;
        }
    }
    FillSignatureBlock(r, texts);
}

Value printDateText(Context&)
{
    return Value("Listat la " + QDateTime::currentDateTime().toString("d/M/yyyy h:mm").toStdString());
}

const FontSpec kSmall{"Arial", 6.5};

} // namespace

CompanyLines CompanyLinesOf(rr::data::Tdm& dm)
{
    auto f = [&](const char* name) { return companyText(dm, name); };
    CompanyLines out;
    out.address = "Sediu: " + f("localitate") + " str. " + f("strada");
    const std::pair<const char*, const char*> parts[] = {
        {" nr. ", "nr"}, {" bloc ", "bloc"}, {" sc. ", "scara"}, {" ap. ", "apartament"}, {" jud. ", "judet"}};
    for (const auto& [word, field] : parts)
        if (const std::string v = f(field); !v.empty()) out.address += word + v;
    out.registration = "CUI " + f("cui") + "  Reg.comert " + f("registrucomertului");
    out.inspectorate = "cod ITM " + f("coditm");
    return out;
}

std::string CompanyTitleOf(rr::data::Tdm& dm)
{
    auto& company = dm.tMonitor;
    if (!company.active() || company.isEmpty()) return {};
    auto code = [&](const char* f) { return company.hasField(f) ? company.field(f).asInteger() : 0; };
    return CompanyTitle(code("prefix"), company.field("numefirma").asString(), code("sufix"));
}

namespace {
// Which columns the dataset of the layout under way has: looked up once a layout, not for
// every row (a pay row has some 230 columns).
struct ColumnPresence {
    const rr::data::Dataset* dataset = nullptr;
    std::unordered_map<std::string, bool> has;
} presence;
} // namespace

void ForgetColumns() { presence = {}; }

rr::Decimal AmountOf(Context& c, const std::string& column)
{
    rr::data::Dataset* ds = c.dataset();
    if (!ds) return {};
    if (presence.dataset != ds) presence = {ds, {}};
    auto it = presence.has.find(column);
    if (it == presence.has.end()) it = presence.has.emplace(column, ds->hasField(column)).first;
    if (!it->second) return {};
    return c.decimal(column);
}

std::unordered_map<long long, std::vector<DetailLine>> ReadDetailLines(rr::data::Tdm& dm, rr::data::Dataset& rows)
{
    std::unordered_map<long long, std::vector<DetailLine>> out;
    if (!rows.active() || rows.isEmpty()) return out;
    std::string ids, ore, orepezi, tarifar, tipcadru, acord, net, salbaza, salbrut;
    auto add = [](std::string& to, const std::string& v) {
        to += to.empty() ? "{" : ",";
        to += v.empty() ? "0" : v;
    };
    auto col = [&](const char* name) { return rows.hasField(name) ? rows.field(name).asDecimal() : rr::Decimal(); };
    for (rows.first(); !rows.eof(); rows.next()) {
        add(ids, rows.field("idpers").asString());
        add(ore, (col("orelucrate") + col("zlp") * col("orepezi")).toString());
        add(orepezi, col("orepezi").toString());
        add(tarifar, col("tarifar").toString());
        add(tipcadru, col("tipcadru").toString());
        add(acord, col("sumaacord").toString());
        add(net, col("salnet").toString());
        add(salbaza, col("salbaza").toString());
        add(salbrut, col("salbrut").toString());
    }
    rows.first();
    for (std::string* s : {&ids, &ore, &orepezi, &tarifar, &tipcadru, &acord, &net, &salbaza, &salbrut}) *s += "}";
    const std::string& p = dm.prefixSchema;
    const std::string sql =
        "with x as (select * from unnest($1::int[], $2::numeric[], $3::numeric[], $4::numeric[], $5::numeric[], "
        "$6::numeric[], $7::numeric[], $8::numeric[], $9::numeric[]) as x(idpers, ore, orepezi, tarifar, tipcadru, "
        "sumaacord, net, salbaza, salbrut)) "
        "select x.idpers, s.denumire, s.sumastat, false as retinere, s.denumire as ordine from x cross join lateral " +
        p +
        "calcul_sporuri(x.idpers, $10, $11, x.ore, x.orepezi, x.tarifar, x.tipcadru, x.sumaacord) s "
        "where coalesce(s.sumastat, 0) <> 0 "
        "union all select x.idpers, r.denumire, r.sumastat, true, lpad(r.prioritate::text, 6, '0') || r.denumire "
        "from x cross join lateral " +
        p +
        "calcul_retineri(x.idpers, $10, $11, x.net, x.tarifar, x.salbaza, x.salbrut, x.net, 0, true, false) r "
        "where coalesce(r.sumastat, 0) <> 0 order by 1, 4, 5";
    rr::data::Result r = dm.db.execParams(sql, {Value(ids), Value(ore), Value(orepezi), Value(tarifar), Value(tipcadru),
                                                Value(acord), Value(net), Value(salbaza), Value(salbrut),
                                                Value(dm.lunaCurenta), Value(dm.anulCurent)});
    for (int i = 0; i < r.rows(); ++i)
        out[std::stoll(r.text(i, 0))].push_back(
            {r.text(i, 1), rr::Decimal::parse(r.text(i, 2)).value_or(rr::Decimal()), r.text(i, 3) == "t"});
    return out;
}

std::unordered_map<long long, std::vector<DetailLine>> ReadDifferenceLines(rr::data::Tdm& dm, rr::data::Dataset& rows,
                                                                         const std::string& compareSchema)
{
    std::unordered_map<long long, std::vector<DetailLine>> out;
    if (!rows.active() || rows.isEmpty()) return out;
    std::string ids;
    long long section = -1;
    for (rows.first(); !rows.eof(); rows.next()) {
        ids += ids.empty() ? "{" : ",";
        ids += rows.field("idpers").asString();
        const long long s = rows.hasField("idsectie") ? rows.field("idsectie").asLargeInt() : 0;
        section = section < 0 || section == s ? s : 0;
    }
    rows.first();
    ids += "}";
    rr::data::Result r = dm.db.execParams(
        "select d.idpers, d.denumire, d.sumastat from " + dm.prefixSchema +
            "calcul_sporuri_diferenta($1, $2, $3, $4) as d where d.idpers = any($5::integer[]) order by 1, 2",
        {Value(std::max(section, 0LL)), Value(dm.lunaCurenta), Value(dm.anulCurent), Value(compareSchema), Value(ids)});
    for (int i = 0; i < r.rows(); ++i)
        out[std::stoll(r.text(i, 0))].push_back({r.text(i, 1), rr::Decimal::parse(r.text(i, 2)).value_or(rr::Decimal()), false});
    return out;
}

std::unordered_map<long long, ParentLeave> ReadParentLeave(rr::data::Tdm& dm)
{
    std::unordered_map<long long, ParentLeave> out;
    rr::data::Result r = dm.db.execParams(
        "select idpers, coalesce(sum(zile_lg192020), 0), coalesce(sum(suma_lg192020), 0) from " + dm.prefixSchema +
            "salarizare where luna = $1 and anul = $2 and (coalesce(zile_lg192020, 0) <> 0 or "
            "coalesce(suma_lg192020, 0) <> 0) group by idpers",
        {Value(dm.lunaCurenta), Value(dm.anulCurent)});
    for (int i = 0; i < r.rows(); ++i)
        out[std::stoll(r.text(i, 0))] = {rr::Decimal::parse(r.text(i, 1)).value_or(rr::Decimal()),
                                         rr::Decimal::parse(r.text(i, 2)).value_or(rr::Decimal())};
    return out;
}

namespace {
// The gross amounts of the pay line that have no cell of their own: the thirteenth salary, the
// holiday bonus, the company aid, the bonuses of the 8th and of output, the piece-work minutes,
// the meal-ticket compensation, the technical-unemployment allowance, the per diem differences.
const char* const kOtherGross =
    "salariul13+primavacanta+ajutorunitate+prima8+bonus+suma_min_acord+suma_min_regie+suma_min_pauza+"
    "suma_tichete_compensate+suma_st+diferentediurna";
} // namespace

const std::vector<PayColumn>& PayColumns()
{
    static const std::vector<PayColumn> columns = {
        {{"Incadrare", "tarifar", 0}, {"Ore lucrate", "orelucrate", 2}, 14},
        {{"Zile CO", "zileco", 0}, {"Zile CM", "zilecmu+zilecmbfunass+zilecmfambp+zilecmriscu", 0}, 11},
        {{"Sal. baza", "salbaza", 2}, {"Supl./noapte", "sumaoresuplim+sumanoapte+sumaoresd", 2}, 15},
        {{"Spor perm.", "sporuri1", 2}, {"Alte spor.", "sporuri2", 2}, 15},
        {{"Ind. CO", "sumaco", 2}, {"Ind. CM", "suma_cmu+suma_cma+suma_cmr+suma_cmru", 2}, 15},
        {{"Prime", "primabruta", 2}, {"Alte drepturi", kOtherGross, 2}, 15},
        {{"Total brut", "salbrut", 2}, {"Baza CAS", "baza_cas", 2}, 15},
        {{"CAS", "cas", 2}, {"CASS", "cass", 2}, 15},
        {{"Deducere", "deducere", 2}, {"Venit impoz.", "venitdebaza", 2}, 15},
        {{"Impozit", "impozit", 2}, {"Salariu net", "salnet", 2}, 15},
        {{"Retineri", "retineri", 2}, {"Avans", "avans+avansco+avanscoluni", 2}, 15},
        // between the net and the rest: the bonus whose net is paid to the card apart (taken
        // off) and the death grant (paid untaxed on top of the net)
        {{"Prima card", "primaneta", 2}, {"Ajutor deces", "ajutordeces", 2}, 15},
        {{"Rest plata", "restplata", 2}, {"Card", "restplata_cu_card", 2}, 15},
        {{"Numerar", "restplata_numerar", 2}, {"Tichete", "valoare_tichete", 2}, 15},
    };
    return columns;
}

const std::vector<PayColumn>& SummaryPayColumns()
{
    static const std::vector<PayColumn> columns = [] {
        std::vector<PayColumn> all = PayColumns();
        // what the employer owes on top of the pay: CAM, and the CAS and CASS on the minimum
        // base that a part-time contract falls short of
        all.push_back({{"CAM", "cam", 2}, {"Dif. minim", "diferenta_minim_angajator", 2}, 15});
        return all;
    }();
    return columns;
}

namespace {

// The two-line pay columns from x: titles, cells of the current row, and totals.
struct PayGrid {
    struct Cell {
        std::string key;   // element and aggregate names
        std::vector<std::string> columns;
        int decimals;
        Rect top;          // the rectangle of the cell in a two-line band
    };
    std::vector<Cell> cells;   // top and bottom of each column, in order
    double x0 = 0, x1 = 0;     // where the amount columns begin and end

    const std::vector<PayColumn>& columns;

    PayGrid(const std::vector<PayColumn>& cols, double x, double lineHeight, double scale = 1) : columns(cols)
    {
        x0 = x;
        int n = 0;
        for (const auto& col : columns) {
            const double w = col.width * scale;
            cells.push_back({"c" + std::to_string(n++), SplitColumns(col.top.columns), col.top.decimals,
                             {x, 0, w, lineHeight}});
            cells.push_back({"c" + std::to_string(n++), SplitColumns(col.bottom.columns), col.bottom.decimals,
                             {x, lineHeight, w, lineHeight}});
            x += w;
        }
        x1 = x;
    }

    static double naturalWidth(const std::vector<PayColumn>& cols)
    {
        double w = 0;
        for (const auto& c : cols) w += c.width;
        return w;
    }
    // Wider columns on wide paper, so the grid fills the page but for `rest` millimetres.
    static double scaleFor(const std::vector<PayColumn>& cols, double available)
    {
        return std::max(1.0, available / naturalWidth(cols));
    }

    void titles(Band& band, double lineHeight) const
    {
        size_t i = 0;
        for (const auto& col : columns) {
            for (const PayCell* pc : {&col.top, &col.bottom}) {
                Rect r = cells[i].top;
                r.h = lineHeight;
                r.y = pc == &col.top ? 0 : lineHeight;
                band.label("h_" + cells[i].key, r, pc->title).withFont(kSmall).bold().center().framed();
                ++i;
            }
        }
    }

    // The amounts of the row, without frames of their own: rules() draws the lines of the grid
    // once for the band (a framed cell costs four lines, thousands of rows make it count).
    void values(Band& band, const std::string& prefix, FontSpec font) const
    {
        for (const auto& cell : cells) {
            auto cols = cell.columns;
            Rect r = cell.top;
            r.w -= 0.8;
            band.expression(prefix + cell.key, r, [cols](Context& c) { return Value(amountOf(c, cols)); },
                            Format::number(cell.decimals).zeroBlank())
                .withFont(font)
                .right();
        }
    }

    // The lines of a two-line band: across it at the top, the middle (from `middleFrom` over
    // the amount columns) and the bottom; down it at `extra` and at every amount column.
    void rules(Band& band, double width, double middleFrom, const std::vector<double>& extra, double lineHeight) const
    {
        band.hline(0, 0, width);
        band.hline(middleFrom, lineHeight, x1 - middleFrom);
        band.hline(0, 2 * lineHeight, width);
        for (double x : extra) band.vline(x, 0, 2 * lineHeight);
        for (size_t i = 0; i < cells.size(); i += 2) band.vline(cells[i].top.x, 0, 2 * lineHeight);
        band.vline(x1, 0, 2 * lineHeight);
    }

    void declareTotals(Report& r, const std::string& prefix, const std::string& group) const
    {
        for (const auto& cell : cells) {
            auto cols = cell.columns;
            Aggregate& a = r.sum(prefix + cell.key, [cols](Context& c) { return amountOf(c, cols); });
            if (!group.empty()) a.perGroup(group);
        }
    }

    void totals(Band& band, const std::string& prefix, FontSpec font) const
    {
        for (const auto& cell : cells)
            band.aggregate(prefix + cell.key, cell.top, Format::number(cell.decimals)).withFont(font).right().bold().framed();
    }
};

constexpr double kLine = 4.2;

} // namespace

// ---------------------------------------------------------------- PayRegister

PayRegister::PayRegister(std::string name, rr::data::Tdm& dm, rr::data::Dataset* rows, Options options)
    : Report(std::move(name), rows), dm_(dm), options_(std::move(options))
{
    page().setPaper(options_.paper, Orientation::Landscape).setMargins(8, 8, 8, 8);
    width_ = page().usableWidth();
    layOut();
    beforePrint = [this](Report&) { beforeLayout(); };
}

Element& AddPrintDate(Band& band, Rect r)
{
    return band.expression("Datal", r, printDateText).size(7).right();
}

void PayRegister::addPrintDate(Band& band, Rect r)
{
    band.expression("Datal", r, printDateText).size(7).right();
}

void PayRegister::layOut()
{
    const FontSpec cellFont{"Arial", 7};
    const double nrW = 7, idW = 38;
    const double parentW = options_.parentLeave ? 16 : 0;
    const double scale = PayGrid::scaleFor(PayColumns(), width_ - nrW - idW - parentW - 26);
    const PayGrid grid(PayColumns(), nrW + idW, kLine, scale);
    const double signW = width_ - grid.x1 - parentW;   // the signature column takes what is left
    const double xParent = grid.x1, xSign = grid.x1 + parentW;

    title(options_.titleHeight);

    // column titles
    Band& ch = columnHeader(2 * kLine);
    ch.label("t_nr", {0, 0, nrW, 2 * kLine}, "Nr. crt.").withFont(kSmall).bold().center().framed().wrapped();
    ch.label("t_nume", {nrW, 0, idW, kLine}, "Nume si prenume").withFont(kSmall).bold().center().framed();
    ch.label("t_functia", {nrW, kLine, idW, kLine}, "Marca / Functia").withFont(kSmall).bold().center().framed();
    grid.titles(ch, kLine);
    if (options_.parentLeave)
        ch.label(options_.parentCaptionLabel, {xParent, 0, parentW, 2 * kLine}, {}).size(5.5).bold().center().framed().wrapped();
    ch.label("t_semnatura", {xSign, 0, signW, 2 * kLine}, "Semnatura").withFont(kSmall).bold().center().framed();

    // the sections
    count("nrSectie").perGroup("sectie");
    Group& sectie = group("sectie", "idsectie");
    grid.declareTotals(*this, "g_", "sectie");
    grid.declareTotals(*this, "t_", "");
    count("nrTotal");

    // the person
    Band& d = detail(2 * kLine);
    d.expression("nrcrt", {0, 0, nrW, 2 * kLine}, [](Context& c) { return Value(c.count("nrSectie")); }, Format::integer())
        .withFont(cellFont)
        .center();
    d.expression("numele", {nrW + 0.6, 0, idW - 1.2, kLine},
                 [](Context& c) { return Value(c.text("nume") + " " + c.text("prenume")); })
        .withFont(cellFont)
        .bold();
    d.expression("marcaFunctia", {nrW + 0.6, kLine, idW - 1.2, kLine},
                 [](Context& c) {
                     const std::string f = c.text("functia");
                     return Value(c.text("marca") + (f.empty() ? "" : " / " + f));
                 })
        .withFont(kSmall);
    grid.values(d, "v_", cellFont);
    if (options_.parentLeave)
        d.expression("parinteRand", {xParent, 0, parentW, 2 * kLine},
                     [this](Context& c) {
                         const auto it = parentLeave_.find(c.integer("idpers"));
                         if (it == parentLeave_.end()) return Value();
                         return Value(wholeText(it->second.zile) + "/" + it->second.suma.toString(0));
                     })
            .withFont(kSmall)
            .center();
    grid.rules(d, width_, nrW, {0, nrW, xSign, width_}, kLine);

    // the person's bonus and deduction lines
    Band& lines = d.child(kLine, "detaliiPersoana");
    lines.visibleWhen = [this](Context& c) {
        return ShowDetails && details_.count(c.integer("idpers")) > 0;
    };
    lines.expression("detalii", {nrW, 0.3, width_ - nrW, kLine - 0.3},
                     [this](Context& c) {
                         const auto it = details_.find(c.integer("idpers"));
                         return it == details_.end() ? Value() : Value(detailText(it->second, dm_.limbaEngleza));
                     })
        .size(6.5)
        .italic()
        .wrapped();
    lines.frame = Frame{true, false, true, true, 0.2};

    // the section's total
    Band& gf = sectie.footer(2 * kLine + 1, "totalSectie");
    gf.label(options_.sectionTotalLabel, {0, 0, nrW + idW, kLine}, "Total").withFont(cellFont).bold().framed();
    gf.expression("nrSectieTotal", {0, kLine, nrW + idW, kLine},
                  [](Context& c) { return Value("Salariati: " + std::to_string(c.count("nrSectie"))); })
        .withFont(kSmall)
        .framed();
    grid.totals(gf, "g_", cellFont);

    // the grand total, the parent-leave total and the signature block
    Band& s = summary(2 * kLine + 40);
    s.label("totalGeneral", {0, 1, nrW + idW, kLine}, "TOTAL GENERAL").withFont(cellFont).bold().framed();
    s.expression("nrTotalSalariati", {0, 1 + kLine, nrW + idW, kLine},
                 [](Context& c) { return Value("Salariati: " + std::to_string(c.count("nrTotal"))); })
        .withFont(kSmall)
        .framed();
    for (auto& cell : grid.cells) {
        Rect r = cell.top;
        r.y += 1;
        s.aggregate("t_" + cell.key, r, Format::number(cell.decimals)).withFont(cellFont).right().bold().framed();
    }
    if (options_.parentLeave) {
        s.label(options_.parentCaptionLabel2, {xParent, 1, parentW, kLine}, {}).size(4.5).bold().center().framed();
        s.label(options_.parentTotalLabel, {xParent, 1 + kLine, parentW, kLine}, "0/0").withFont(cellFont).bold().center().framed();
    }
    if (options_.signatureBlock) AddSignatureBlock(s, 2 * kLine + 6, width_, 8);

    Band& pf = pageFooter(6);
    pf.label("QRLabel157", {0, 1, width_ * 0.35, 4}, {}).size(7);
    if (!options_.editLineLabel.empty())
        pf.label(options_.editLineLabel, {width_ * 0.35, 1, width_ * 0.4, 4}, {}).size(7).center();
    pf.pageNumber({width_ * 0.75, 1, width_ * 0.25, 4}, "Pagina %1 din %2").size(7).right();
}

void PayRegister::beforeLayout()
{
    ForgetColumns();
    if (Element* datal = findElement("Datal")) datal->visible = dm_.settings.DataPeListe;
    if (Element* firma = findElement("numefirma"); firma && firma->text.empty()) firma->text = CompanyTitleOf(dm_);
    if (options_.signatureBlock) fillSignature(*this, dm_, kSignatureWidth);

    details_.clear();
    parentLeave_.clear();
    rr::data::Dataset* rows = dataset();
    const bool any = rows && rows->active() && !rows->isEmpty();
    if (ShowDetails && any)
        details_ = DifferenceMode ? ReadDifferenceLines(dm_, *rows, CompareSchema) : ReadDetailLines(dm_, *rows);

    // the parent-leave counters: counted afresh, shown, and left at 0
    parinteA = 0;
    parinteB = 0;
    if (options_.parentLeave && any) {
        parentLeave_ = ReadParentLeave(dm_);
        rr::Decimal zile, suma;
        for (rows->first(); !rows->eof(); rows->next()) {
            const auto it = parentLeave_.find(rows->field("idpers").asLargeInt());
            if (it == parentLeave_.end()) continue;
            zile += it->second.zile;
            suma += it->second.suma;
        }
        rows->first();
        parinteA = std::stoi(zile.toString(0));
        parinteB = std::stoi(suma.toString(0));
    }
    if (options_.parentLeave)
        label(options_.parentTotalLabel).text = std::to_string(parinteA) + "/" + std::to_string(parinteB);
    parinteA = 0;
    parinteB = 0;
}

// ---------------------------------------------------------------- PaySummary

PaySummary::PaySummary(std::string name, rr::data::Tdm& dm, rr::data::Dataset* rows, Options options)
    : Report(std::move(name), rows), dm_(dm), options_(std::move(options))
{
    page().setPaper(options_.paper, Orientation::Landscape).setMargins(8, 8, 8, 8);
    width_ = page().usableWidth();
    const FontSpec cellFont{"Arial", 7};
    const double nrW = 8, idW = 50;
    const PayGrid grid(SummaryPayColumns(), nrW + idW, kLine, PayGrid::scaleFor(SummaryPayColumns(), width_ - nrW - idW));
    cellRects_.clear();
    cellKeys_.clear();
    cellDecimals_.clear();
    for (const auto& cell : grid.cells) {
        cellRects_.push_back(cell.top);
        cellKeys_.push_back(cell.columns);
        cellDecimals_.push_back(cell.decimals);
    }

    title(options_.titleHeight);
    Band& ch = columnHeader(2 * kLine);
    ch.label("t_nr", {0, 0, nrW, 2 * kLine}, "Nr. crt.").withFont(kSmall).bold().center().framed().wrapped();
    ch.label("t_denumire", {nrW, 0, idW, kLine}, "Denumire").withFont(kSmall).bold().center().framed();
    ch.label("t_nrpersoane", {nrW, kLine, idW, kLine}, "Nr. persoane").withFont(kSmall).bold().center().framed();
    grid.titles(ch, kLine);

    count("nrRand");
    sum("nrPersoane", [](Context& c) { return AmountOf(c, "nrpersoane"); });
    grid.declareTotals(*this, "t_", "");

    Band& d = detail(2 * kLine);
    d.expression("nrcrt", {0, 0, nrW, 2 * kLine}, [](Context& c) { return Value(c.count("nrRand")); }, Format::integer())
        .withFont(cellFont)
        .center()
        .framed();
    d.expression("denumireRand", {nrW, 0, idW, kLine},
                 [](Context& c) {
                     rr::data::Dataset* ds = c.dataset();
                     if (ds->hasField("denumire")) return Value(c.text("denumire"));
                     if (ds->hasField("nume")) return Value(c.text("nume"));
                     return Value();
                 })
        .withFont(cellFont)
        .bold()
        .framed();
    d.expression("nrPersoaneRand", {nrW, kLine, idW, kLine},
                 [](Context& c) {
                     if (!c.dataset()->hasField("nrpersoane")) return Value();
                     return Value("Persoane: " + c.text("nrpersoane"));
                 })
        .withFont(kSmall)
        .framed();
    grid.values(d, "v_", cellFont);

    const double extra = 2 * kLine * options_.extraTotalRows;
    Band& s = summary(2 * kLine + 40 + extra);
    s.label("totalGeneral", {0, 1, nrW + idW, kLine}, "TOTAL GENERAL").withFont(cellFont).bold().framed();
    s.expression("nrPersoaneTotal", {0, 1 + kLine, nrW + idW, kLine},
                 [](Context& c) { return Value("Persoane: " + c.sum("nrPersoane").toString(0)); })
        .withFont(kSmall)
        .framed();
    for (auto& cell : grid.cells) {
        Rect r = cell.top;
        r.y += 1;
        s.aggregate("t_" + cell.key, r, Format::number(cell.decimals)).withFont(cellFont).right().bold().framed();
    }
    if (options_.signatureBlock) AddSignatureBlock(s, 2 * kLine + 6 + extra, width_, 8);

    Band& pf = pageFooter(6);
    if (!options_.editLineLabel.empty()) pf.label(options_.editLineLabel, {0, 1, width_ * 0.6, 4}, {}).size(7);
    pf.pageNumber({width_ * 0.6, 1, width_ * 0.4, 4}, "Pagina %1 din %2").size(7).right();

    beforePrint = [this](Report&) {
        ForgetColumns();
        if (Element* datal = findElement("Datal")) datal->visible = dm_.settings.DataPeListe;
        if (Element* firma = findElement("numefirma"); firma && firma->text.empty()) firma->text = CompanyTitleOf(dm_);
        if (options_.signatureBlock) fillSignature(*this, dm_, kSignatureWidth);
    };
}

void PaySummary::addPrintDate(Band& band, Rect r)
{
    band.expression("Datal", r, printDateText).size(7).right();
}

std::vector<std::vector<std::string>> PaySummary::cellColumns() const { return cellKeys_; }

void PaySummary::addTotalRow(int index, std::string caption, std::function<rr::Decimal(size_t cell)> amount)
{
    Band& s = *summaryBand();
    const double y = 1 + 2 * kLine * (index + 1) + 1;
    const FontSpec cellFont{"Arial", 7};
    const std::string key = "randTotal" + std::to_string(index);
    s.label(key, {0, y, cellRects_.front().x, 2 * kLine}, std::move(caption)).withFont(cellFont).bold().framed().wrapped();
    for (size_t i = 0; i < cellRects_.size(); ++i) {
        Rect r = cellRects_[i];
        r.y += y;
        s.expression(key + "_" + std::to_string(i), r, [amount, i](Context&) { return Value(amount(i)); },
                     Format::number(cellDecimals_[i]))
            .withFont(cellFont)
            .right()
            .bold()
            .framed();
    }
}

void ChainBeforePrint(Report& report, std::function<void()> more)
{
    auto first = std::move(report.beforePrint);
    report.beforePrint = [first = std::move(first), more = std::move(more)](Report& r) {
        if (first) first(r);
        more();
    };
}

// ---------------------------------------------------------------- PayslipLayout

namespace {

struct SlipLine {
    std::string caption;
    std::string columns;
    int decimals;
    bool bold = false;
};

} // namespace

PayslipLayout::PayslipLayout(std::string name, rr::data::Tdm& dm, rr::data::Dataset* rows, Options options)
    : Report(std::move(name), rows), dm_(dm), options_(std::move(options))
{
    page().setPaper(PaperSize::A4).setMargins(10, 8, 10, 8);
    width_ = page().usableWidth();
    const double line = 3.8;

    std::vector<SlipLine> time = {
        {"Salariu de incadrare", "tarifar", 0},
        {"Ore norma", "orenormale", 2},
        {"Ore lucrate", "orelucrate", 2},
        {"Ore suplimentare", "oresup1+oresup2", 2},
        {"Zile concediu odihna", "zileco", 0},
        {"Zile concediu medical", "zilecmu+zilecmbfunass+zilecmfambp+zilecmriscu", 0},
        {"Numar tichete", "numartichete", 0},
    };
    if (options_.hourlyPosts) {
        time.push_back({"Ore plata cu ora", "oreplora", 2});
        time.push_back({"Ore cumul", "orecumul", 2});
    }
    std::vector<SlipLine> gross = {
        {"Salariu baza", "salbaza", 2},
        {"Sporuri permanente", "sporuri1", 2},
        {"Alte sporuri", "sporuri2", 2},
        {"Ore suplimentare/noapte", "sumaoresuplim+sumanoapte+sumaoresd", 2},
        {"Indemnizatie CO", "sumaco", 2},
        {"Indemnizatii CM", "suma_cmu+suma_cma+suma_cmr+suma_cmru", 2},
        {"Prime", "primabruta", 2},
        {"Alte drepturi", kOtherGross, 2},
        {"Total brut", "salbrut", 2, true},
    };
    if (options_.hourlyPosts) {
        gross.insert(gross.end() - 1, {"Plata cu ora", "sumaplora", 2});
        gross.insert(gross.end() - 1, {"Cumul", "sumacumul", 2});
    }
    // under the gross, the part of it free of tax and contributions (the slice of a minimum-wage
    // contract) and the base the CAS is taken on without it, so that the CAS reads from the slip
    gross.push_back({"din care neimpozabil", "suma_neimpozabila", 2});
    gross.push_back({"Baza CAS", "baza_cas", 2});
    const std::vector<SlipLine> paid = {
        {"CAS", "cas", 2},
        {"CASS", "cass", 2},
        {"Deducere personala", "deducere", 2},
        {"Impozit", "impozit", 2},
        {"Salariu net", "salnet", 2, true},
        {"Retineri", "retineri", 2},
        {"Avans", "avans+avansco+avanscoluni", 2},
        {"Prima pe card", "primaneta", 2},
        {"Ajutor deces", "ajutordeces", 2},
        {"Rest de plata", "restplata", 2, true},
        {"din care card", "restplata_cu_card", 2},
        {"din care numerar", "restplata_numerar", 2},
    };
    const size_t lines = std::max({time.size(), gross.size(), paid.size()});
    const double gap = 3;   // between two slips, to cut them apart
    const double top = gap + 11.5;
    const double height = top + double(lines) * line + (options_.parentLabel.empty() ? 1.5 : line + 1.5);
    const double y0 = gap, y1 = gap + 4.5;

    Band& d = detail(height);
    d.forceNewPage = false;
    d.label("numefirma", {2, y0, width_ * 0.45, 4}, {}).size(7.5).bold();
    d.label("titluFluturas", {width_ * 0.45, y0, width_ * 0.25, 4}, options_.title).size(8).bold().center();
    const double pw = options_.yearLabel.empty() ? width_ * 0.3 - 2 : width_ * 0.2;
    d.label(options_.periodLabel, {width_ * 0.7, y0, pw, 4}, {}).size(7.5).bold().right();
    if (!options_.yearLabel.empty())
        d.label(options_.yearLabel, {width_ * 0.9, y0, width_ * 0.1 - 2, 4}, {}).size(7.5).bold();
    d.expression("persoana", {2, y1, width_ * 0.6, 4},
                 [](Context& c) {
                     return Value("Marca " + c.text("marca") + "   " + c.text("nume") + " " + c.text("prenume") +
                                  "   CNP " + c.text("cnp"));
                 })
        .size(7.5)
        .bold();
    d.expression("functiaFluturas", {width_ * 0.6, y1, width_ * 0.4 - 2, 4},
                 [](Context& c) { return Value(c.text("functia")); })
        .size(7)
        .right();
    d.box({0, gap, width_, height - gap}, 0.3);
    d.hline(0, top - 1.2, width_, 0.2);

    const double colW = (width_ - 4) / 3;
    auto block = [&](const std::vector<SlipLine>& items, double x, const std::string& key) {
        for (size_t i = 0; i < items.size(); ++i) {
            const Rect r{x, top + double(i) * line, colW * 0.62, line};
            Element& cap = d.label(key + std::to_string(i), r, items[i].caption).size(7);
            if (items[i].bold) cap.bold();
            auto cols = SplitColumns(items[i].columns);
            Element& v = d.expression(key + "v" + std::to_string(i), {x + colW * 0.62, r.y, colW * 0.34, line},
                                      [cols](Context& c) { return Value(amountOf(c, cols)); },
                                      Format::number(items[i].decimals))
                             .size(7)
                             .right();
            if (items[i].bold) v.bold();
        }
    };
    block(time, 2, "ft");
    block(gross, 2 + colW, "fb");
    block(paid, 2 + 2 * colW, "fp");
    d.vline(2 + colW - 1, top - 1.2, double(lines) * line + 1.2);
    d.vline(2 + 2 * colW - 1, top - 1.2, double(lines) * line + 1.2);

    if (!options_.parentLabel.empty()) {
        const double y = top + double(lines) * line + 0.5;
        d.label(options_.parentLabel, {2, y, colW * 0.62, line}, {}).size(7);
        d.expression("parinteValoare", {2 + colW * 0.62, y, colW * 0.34, line},
                     [this](Context& c) {
                         const auto it = parentLeave_.find(c.integer("idpers"));
                         if (it == parentLeave_.end()) return Value("0/0");
                         return Value(wholeText(it->second.zile) + "/" + it->second.suma.toString(0));
                     })
            .size(7)
            .right();
    }

    Band& lines2 = d.child(line, "detaliiFluturas");
    lines2.visibleWhen = [this](Context& c) { return ShowDetails && details_.count(c.integer("idpers")) > 0; };
    lines2.expression("detalii", {2, 0.4, width_ - 4, line - 0.4},
                      [this](Context& c) {
                          const auto it = details_.find(c.integer("idpers"));
                          return it == details_.end() ? Value() : Value(detailText(it->second, dm_.limbaEngleza));
                      })
        .size(7)
        .italic()
        .wrapped();
    lines2.frame = Frame{true, false, true, true, 0.3};
    // a gap between two slips, to cut them apart

    beforePrint = [this](Report&) {
        ForgetColumns();
        if (Element* firma = findElement("numefirma")) firma->text = CompanyTitleOf(dm_);
        details_.clear();
        parentLeave_.clear();
        rr::data::Dataset* ds = dataset();
        const bool any = ds && ds->active() && !ds->isEmpty();
        if (ShowDetails && any) details_ = ReadDetailLines(dm_, *ds);
        if (!options_.parentLabel.empty() && any) parentLeave_ = ReadParentLeave(dm_);
    };
}

// ---------------------------------------------------------------- ColumnStatement

ColumnStatement::ColumnStatement(std::string name, rr::data::Tdm& dm, rr::data::Dataset* rows,
                                 std::vector<Column> columns, std::vector<std::string> totals,
                                 Orientation orientation, double titleHeight)
    : Report(std::move(name), rows), dm_(dm)
{
    page().setPaper(PaperSize::A4, orientation).setMargins(10, 10, 10, 10);
    width_ = page().usableWidth();
    title(titleHeight);
    const Columns cols(std::move(columns));
    cols.titles(columnHeader(7), 0, -1, FontSpec{"Arial", 7});
    cols.cells(detail(5), 0, -1, FontSpec{"Arial", 7});
    Band& s = summary(8 + 40);
    s.label("totalGeneral", {0, 1, 40, 5}, "Total").size(7).bold();
    for (const auto& t : totals) {
        sum("t_" + t, t);
        s.aggregate("t_" + t, cols.rectOf(t, 1, 5)).size(7).right().bold().framed();
    }
    AddSignatureBlock(s, 12, width_, 8);
    pageFooter(6).pageNumber({0, 1, width_, 4}, "Pagina %1 din %2").size(7).right();
    beforePrint = [this](Report&) {
        if (Element* datal = findElement("Datal")) datal->visible = dm_.settings.DataPeListe;
        fillSignature(*this, dm_, kSignatureWidth);
    };
}

} // namespace rr::statements
