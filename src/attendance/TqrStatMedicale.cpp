/*
 * Builds a landscape table of medical-leave pay from one list of columns and one list of amount
 * functions, so that each amount yields its cell, its section total and its grand total in step.
 * The constructor fixes the bands, and fillFrom() must run before printing: it loads the
 * deductions into maps by person, by section and overall, and sets the band heights. While
 * printing, the handlers of the detail, footer and summary bands read those maps to fill the
 * deduction labels. The amounts withheld and the remainder go through DeductionsOf(), which reads
 * the same per-person map as the labels under the line.
 */
#include "attendance/TqrStatMedicale.h"

#include "data/Tdm.h"
#include "preview/ReportTexts.h"
#include "preview/SignatureBlock.h"

namespace rr::attendance {

using namespace rr::preview;
using rr::Decimal;
using rr::data::Value;

namespace {

// Rounds first and then divides the scaled integer by its unit, so the division is exact: "12.5"
// is held as 125000, rounds to 130000 and gives 13. Unreadable text counts as 0.
long long wholeLei(const std::string& text)
{
    return Decimal::parse(text).value_or(Decimal()).round(0).raw() / Decimal::kOne;
}

// The columns of the sheet, left to right (mm).
struct Col {
    // Also the key of the amount functions in the constructor; at() finds the column by comparing
    // this text.
    const char* key;
    double w;
};
// The widths add up to 259 mm, and Letter landscape leaves 259.4 mm between its 10 mm margins.
// Widening one column therefore means narrowing another.
constexpr Col kCols[] = {{"nrcrt", 9},  {"marca", 12}, {"nume", 30},  {"functia", 20}, {"zu", 10},    {"zf", 10},
                         {"zr", 10},    {"zn", 10},     {"su", 13},    {"sml", 13},     {"sf", 13},    {"sic", 13},
                         {"sr", 13},    {"brut", 14},  {"somaj", 10}, {"cas", 12},     {"cass", 11},  {"impozit", 11},
                         {"retineri", 12}, {"rest", 13}};

// Finds a column's place by adding the widths before it: "nume" starts at 9 + 12 = 21 mm and is 30
// mm wide. An unknown key gives an empty rectangle, so a misspelt one makes the element vanish
// instead of raising an error.
Rect at(const char* key, double y, double h)
{
    double x = 0;
    for (const Col& c : kCols) {
        if (std::string_view(c.key) == key) return {x, y, c.w, h};
        x += c.w;
    }
    return {};
}

// The left edge of a column, used to stretch captions over several columns: "zu" starts at 71 mm
// and "su" at 111 mm, so the heading over the day columns is 40 mm wide.
double spanX(const char* first) { return at(first, 0, 0).x; }

// The employer's columns, blank for the insurance-only sheet.
bool employerColumn(std::string_view key) { return key == "zu" || key == "su" || key == "zn"; }

Decimal d(Context& c, const char* f) { return c.decimal(f); }

} // namespace

TqrStatMedicale::TqrStatMedicale(rr::data::Dataset* rows) : Report("qrStatMedicale", rows)
{
    page().setPaper(PaperSize::Letter, Orientation::Landscape).setMargins(10, 10, 10, 10);
    const double width = page().usableWidth();
    const FontSpec small{"Arial", 7};
    const FontSpec headFont{"Arial", 5.5};

    Band& t = title(30);
    t.label("numefirma", {0, 0, 150, 6}, {}).bold().size(10);
    t.label("QRLabel1", {0, 7, width, 8}, "Stat concedii medicale").bold().size(14).center();
    t.label("QRLabel26", {width / 2 - 30, 15, 30, 6}, {}).right().bold();
    t.label("QRLabel27", {width / 2 + 1, 15, 30, 6}, {}).bold();
    // Heading cells take place and width from the same column list as the values, which keeps them
    // aligned with the lines below.
    auto head = [&](const char* key, const char* caption, double y, double h) {
        Rect r = at(key, y, h);
        t.label(std::string("QRLabelCap_") + key, r, caption).withFont(headFont).bold().center().framed().wrapped();
    };
    // Two heading rows of 4 mm starting at 22 mm end at 30 mm, exactly the height of the title
    // band. Single headings take both rows; the columns under a shared caption take only the
    // second.
    const double y0 = 22, h1 = 4, h2 = 4;
    head("nrcrt", "Nr.crt", y0, h1 + h2);
    head("marca", "Marca", y0, h1 + h2);
    head("nume", "Nume", y0, h1 + h2);
    head("functia", "Functie", y0, h1 + h2);
    t.label("QRLabelZile", {spanX("zu"), y0, spanX("su") - spanX("zu"), h1}, "Zile").withFont(small).bold().center().framed();
    t.label("QRLabelSuma", {spanX("su"), y0, spanX("brut") - spanX("su"), h1}, "Suma").withFont(small).bold().center().framed();
    head("zu", "Unitate", y0 + h1, h2);
    head("zf", "FUNASS", y0 + h1, h2);
    head("zr", "FAMBP", y0 + h1, h2);
    head("zn", "Neplat.", y0 + h1, h2);
    head("su", "Unitate", y0 + h1, h2);
    head("sml", "Matern.", y0 + h1, h2);
    head("sf", "FUNASS", y0 + h1, h2);
    head("sic", "Ingr.c.bolnav", y0 + h1, h2);
    head("sr", "FAMBP", y0 + h1, h2);
    head("brut", "Total brut", y0, h1 + h2);
    head("somaj", "Somaj", y0, h1 + h2);
    head("cas", "CAS", y0, h1 + h2);
    head("cass", "CASS", y0, h1 + h2);
    head("impozit", "Impozit", y0, h1 + h2);
    head("retineri", "Retineri", y0, h1 + h2);
    head("rest", "Rest", y0, h1 + h2);

    // the amounts of a line, by column
    std::vector<std::pair<const char*, std::function<Decimal(Context&)>>> amounts = {
        {"zu", [](Context& c) { return d(c, "zilecmu") + d(c, "zilecmriscu"); }},
        {"zf", [](Context& c) { return d(c, "zilecmbfunass"); }},
        {"zr", [](Context& c) { return d(c, "zilecmfambp"); }},
        {"zn", [](Context& c) { return d(c, "zilecmneplatit"); }},
        {"su", [](Context& c) { return d(c, "suma_cmu") + d(c, "suma_cmru"); }},
        {"sml", [](Context& c) { return d(c, "suma_cml"); }},
        {"sf", [](Context& c) { return d(c, "suma_cma") - d(c, "suma_ingrijire_copil"); }},
        {"sic", [](Context& c) { return d(c, "suma_ingrijire_copil"); }},
        {"sr", [](Context& c) { return d(c, "suma_cmr"); }},
        {"brut", [](Context& c) { return d(c, "salbrut"); }},
        {"somaj", [](Context& c) { return d(c, "somaj"); }},
        {"cas", [](Context& c) { return d(c, "cas"); }},
        {"cass", [](Context& c) { return d(c, "cass"); }},
        {"impozit", [](Context& c) { return d(c, "impozit"); }},
        {"retineri", [this](Context& c) { return Decimal::fromInt(DeductionsOf(c.integer("idpers"))); }},
        {"rest", [this](Context& c) {
             // The remainder subtracts the same whole-lei deductions that the "retineri" column
             // prints. The value is worked out at printing time, so the maps must be filled by
             // then; without the details the deductions count as 0.
             return d(c, "salbrut") - d(c, "somaj") - d(c, "cas") - d(c, "cass") - d(c, "impozit") -
                    Decimal::fromInt(DeductionsOf(c.integer("idpers")));
         }},
    };

    // Sections are told apart by idsectie, while the query sorts by the function's own order, so
    // that order has to keep the rows of one section together.
    Group& sectie = group("sectie", "idsectie");
    sectie.keepTogether = false;
    sectie.header(6, "antetSectie")
        .expression("denumireSectie", {0, 1, width, 5},
                    [](Context& c) { return Value("Sectia " + c.text("denumire")); })
        .bold()
        .size(8);

    // Declared without a group, unlike the section sums below, so the line number runs through the
    // whole sheet and does not restart at each section.
    count("nrcrt");
    Band& det = detail(5);
    det.aggregate("nrcrt", at("nrcrt", 0, 5), Format::integer()).withFont(small).right();
    det.field("marca", at("marca", 0, 5)).withFont(small).center();
    det.expression("nume", at("nume", 0, 5), [](Context& c) { return Value(c.text("nume") + " " + c.text("prenume")); })
        .withFont(small);
    det.field("functia", at("functia", 0, 5)).withFont(small);

    Band& foot = sectie.footer(6, "totalSectie");
    foot.expression("QRLabelTotal", {0, 0, spanX("zu"), 5},
                    [](Context& c) { return Value("TOTAL " + c.text("denumire")); })
        .withFont(small)
        .bold();
    Band& sum = summary(40);
    sum.label("QRLabelTotalGeneral", {0, 0, spanX("zu"), 5}, "TOTAL GENERAL").withFont(small).bold();

    // Each pass makes two running sums and three elements. For "cas" these are the sums casSectie
    // and casTotal, the cell d_cas and the totals t_cas and tt_cas; "retineri" and "rest" have
    // element names without the underscore.
    for (auto& [key, fn] : amounts) {
        const std::string k = key;
        const std::string section = k == "retineri" ? "retineriSectie" : k == "rest" ? "restSectie" : k + "Sectie";
        const std::string total = k == "retineri" ? "retineriTotal" : k == "rest" ? "restTotal" : k + "Total";
        // The explicit this-> is needed because the local band called sum hides the method of that
        // name.
        this->sum(section, fn).perGroup("sectie");
        this->sum(total, fn);
        // The function is captured by copy: the list of amounts is local to the constructor, while
        // the cell is evaluated much later, at printing.
        Element& cell = det.expression(k == "retineri" ? "retineri" : k == "rest" ? "rest" : "d_" + k, at(key, 0, 5),
                                       [fn](Context& c) { return Value(fn(c)); }, Format::integer());
        cell.withFont(small).right();
        Element& ts = foot.aggregate(section, at(key, 0, 5), Format::integer());
        ts.name = k == "retineri" ? "tretineri" : k == "rest" ? "trest" : "t_" + k;
        ts.withFont(small).right().bold();
        Element& tt = sum.aggregate(total, at(key, 0, 5), Format::integer());
        tt.name = k == "retineri" ? "ttretineri" : k == "rest" ? "ttrest" : "tt_" + k;
        tt.withFont(small).right().bold();
        if (employerColumn(k)) {
            // The flag is read while printing, so it can still be set after construction. It only
            // hides these cells and totals; which rows arrive depends on the separate argument of
            // sql(), and the two should agree.
            auto shown = [this](Context&) { return !doarAsigurari; };
            cell.showIf(shown);
            ts.showIf(shown);
            tt.showIf(shown);
        }
    }
    det.beforePrint = [this](Band&, Context& c, bool&) {
        // Kept even without the details. The section footer looks up its amounts under this value,
        // that is, under the section of the line printed last.
        idSectieCurenta = c.integer("idsectie");
        if (!detalii_) return;
        const long long who = c.integer("idpers");
        auto it = perPerson_.find(who);
        setDeductionLabels("r", [&](long long kind) -> std::optional<long long> {
            // No value means that this person has no such deduction: the label then shows the
            // kind's name alone, in italics. The totals below return 0 instead, so they show a
            // figure for each listed kind.
            if (it == perPerson_.end()) return std::nullopt;
            auto k = it->second.find(kind);
            if (k == it->second.end()) return std::nullopt;
            return k->second;
        }, true);
    };
    foot.beforePrint = [this](Band&, Context&, bool&) {
        if (!detalii_) return;
        auto it = perSection_.find(idSectieCurenta);
        setDeductionLabels("tr", [&](long long kind) -> std::optional<long long> {
            if (it == perSection_.end()) return 0;
            auto k = it->second.find(kind);
            return k == it->second.end() ? 0 : k->second;
        }, false);
    };
    sum.beforePrint = [this](Band&, Context&, bool&) {
        if (!detalii_) return;
        setDeductionLabels("ttr", [&](long long kind) -> std::optional<long long> {
            auto k = overall_.find(kind);
            return k == overall_.end() ? 0 : k->second;
        }, false);
    };

    // the deduction kinds, three to a row under the line (filled when DetaliiStat is on)
    for (int i = 1; i <= kMaxKinds; ++i) {
        // Three labels of 60 mm to a row, starting under the name column. Label 5 falls in the
        // second column of the second row: x = 21 + 60 = 81 mm, y = 5.5 + 4.5 = 10 mm.
        const double x = spanX("nume") + ((i - 1) % 3) * 60;
        const double y = 5.5 + ((i - 1) / 3) * 4.5;
        det.label("r" + std::to_string(i), {x, y, 60, 4.5}, {}).withFont(small);
        // The footer's labels sit half a millimetre lower than those of the line, and fillFrom()
        // makes the footer higher by the same half millimetre.
        foot.label("tr" + std::to_string(i), {x, y + 0.5, 60, 4.5}, {}).withFont(small);
        sum.label("ttr" + std::to_string(i), {x, y, 60, 4.5}, {}).withFont(small);
    }

    const FontSpec fixed = fixedPitchFont(8);
    const char* sig[] = {"certifica", "QRLabel75", "QRLabel76", "QRLabel77"};
    for (int i = 0; i < 4; ++i) sum.label(sig[i], {0, 26 + i * 4.5, width, 4.5}, {}).withFont(fixed);

    pageFooter(7).pageNumber({0, 1, width, 5}, "Pagina: %1").right().size(8);
}

// Month and year enter the text as integers, and the flag chooses between two functions called
// with the same arguments. The join on the section is an inner one, so a row whose idsectie
// matches no section does not appear on the sheet.
std::string TqrStatMedicale::sql(const std::string& prefixSchema, int luna, int anul, bool doarAsigurari)
{
    return " select * from " + prefixSchema + (doarAsigurari ? "calcul_stat_medicale_asigurari(" : "calcul_stat_medicale(") +
           std::to_string(luna) + "," + std::to_string(anul) + ")  as st," + prefixSchema +
           "sectii as s\n where s.id=st.idsectie order by st.ordine";
}

// One 5 mm line without the details; otherwise 5.5 mm for the line and 4.5 mm for each started row
// of three kinds. Three kinds give 10 mm, four give 14.5 mm and fifteen give 28 mm.
double TqrStatMedicale::DetailHeight(bool detaliiStat, int kinds)
{
    if (!detaliiStat) return 5;
    const int rows = (kinds - 1) / 3 + 1;   // truncates toward zero: 0 to 3 kinds give one row
    return rows * 4.5 + 5.5;
}

long long TqrStatMedicale::DeductionsOf(long long idpers) const
{
    if (!detalii_) return 0;
    auto it = perPerson_.find(idpers);
    if (it == perPerson_.end()) return 0;
    long long r = 0;
    // Adds up only the kinds kept in kinds_, so the figure equals the sum of the amounts listed
    // under the line.
    for (const Kind& k : kinds_)
        if (auto a = it->second.find(k.id); a != it->second.end()) r += a->second;
    return r;
}

void TqrStatMedicale::setDeductionLabels(const std::string& prefix,
                                         const std::function<std::optional<long long>(long long)>& amountOf,
                                         bool italicWhenMissing)
{
    for (int i = 1; i <= kMaxKinds; ++i) {
        Element& e = label(prefix + std::to_string(i));
        // The same label elements are reused for each printed line, so the italics left by the
        // previous person must be cleared first.
        e.font.italic = false;
        // Labels beyond the number of loaded kinds are emptied, not skipped, since they may still
        // hold an earlier text.
        if (i > int(kinds_.size())) {
            e.text.clear();
            continue;
        }
        const Kind& k = kinds_[std::size_t(i - 1)];
        e.text = k.denumire;
        if (auto a = amountOf(k.id)) e.text += "  " + std::to_string(*a);
        else if (italicWhenMissing) e.font.italic = true;
    }
}

void TqrStatMedicale::fillFrom(rr::data::Tdm& dm, rr::data::Dataset& deductionKinds, bool detaliiStat)
{
    auto& company = dm.tMonitor;
    if (company.active() && !company.isEmpty()) label("numefirma").text = company.field("numefirma").asString();
    label("QRLabel26").text = dm.numeLuni[std::size_t(dm.lunaCurenta)];
    label("QRLabel27").text = "- " + std::to_string(dm.anulCurent);

    // The maps add amounts up, so they are emptied before each fill; otherwise a second call would
    // count on top of the first.
    detalii_ = detaliiStat;
    kinds_.clear();
    perPerson_.clear();
    perSection_.clear();
    overall_.clear();
    if (detalii_) {
        if (!deductionKinds.active()) deductionKinds.open();
        for (deductionKinds.first(); !deductionKinds.eof(); deductionKinds.next())
            kinds_.push_back({deductionKinds.field("id").asLargeInt(), deductionKinds.field("denumire").asString()});
        // Only kMaxKinds labels exist in each band, so the list is cut to that number, keeping the
        // first kinds in dataset order.
        if (kinds_.size() > std::size_t(kMaxKinds)) kinds_.resize(std::size_t(kMaxKinds));
        const std::string& s = dm.prefixSchema;
        if (rr::data::Dataset* rows = dataset(); rows && rows->active()) {
            for (rows->first(); !rows->eof(); rows->next()) {
                const long long who = rows->field("idpers").asLargeInt();
                // One call for each line of the sheet, fed with that line's own pay figures. $4
                // stands twice in the call, so tarifar fills two arguments and eight values serve
                // eleven parameters.
                auto r = dm.db.execParams("select id, sumamedical from " + s +
                                              "calcul_retineri($1, $2, $3, $4, $4, $5, $6, $7, $8, true, false)",
                                          {Value(who), Value(dm.lunaCurenta), Value(dm.anulCurent),
                                           Value(rows->field("tarifar").asDecimal()), Value(rows->field("salbaza").asDecimal()),
                                           Value(rows->field("tb").asDecimal()), Value(rows->field("salariul13net").asDecimal()),
                                           Value(rows->field("orecumul").asDecimal())});
                auto& mine = perPerson_[who];
                // Each amount is rounded to whole lei before it is added, so the lines work in
                // whole lei throughout.
                for (int i = 0; i < r.rows(); ++i) mine[std::stoll(r.text(i, 0))] += wholeLei(r.text(i, 1));
            }
            // The loop leaves the dataset at its end; going back to the first row restores the
            // position for whoever reads it next.
            rows->first();
        }
        // every employee of a section, on the sheet or not
        auto bySection = dm.db.execParams(
            "select p.idsectie, pr.idretinere, coalesce(sum(pr.sumamedical), 0), coalesce(max(se.tip), 0) > 0 from " + s +
                "persoaneretineri pr join " + s + "personal p on p.id = pr.idpers left join " + s +
                "sectii se on se.id = p.idsectie where pr.luna = $1 and pr.anul = $2 and p.idsectie is not null "
                "group by p.idsectie, pr.idretinere",
            {Value(dm.lunaCurenta), Value(dm.anulCurent)});
        for (int i = 0; i < bySection.rows(); ++i) {
            const long long sec = std::stoll(bySection.text(i, 0));
            // A deduction without a kind is collected under 0, because the text of a null cannot
            // be converted to a number.
            const long long kind = bySection.isNull(i, 1) ? 0 : std::stoll(bySection.text(i, 1));
            const long long amount = wholeLei(bySection.text(i, 2));
            perSection_[sec][kind] += amount;
            // "t" is how PostgreSQL writes true as text. A section whose tip is zero, negative or
            // missing still has its own total but is left out of the grand total.
            if (bySection.text(i, 3) == "t") overall_[kind] += amount;
        }
    } else {
        // Without the details the print handlers return before touching these labels, so texts
        // from an earlier detailed fill have to be cleared here.
        for (const char* p : {"r", "tr", "ttr"})
            for (int i = 1; i <= kMaxKinds; ++i) label(p + std::to_string(i)).text.clear();
    }
    // With seven kinds, h is 3 x 4.5 + 5.5 = 19 mm, the footer 19.5 mm and the summary 55 mm. The
    // number of kinds is known only now, which is why the constructor's heights are replaced.
    const double h = DetailHeight(detalii_, int(kinds_.size()));
    detailBand()->height = h;
    // The section group is the only one the constructor creates, so front() is that group.
    groups().front()->footerBand()->height = detalii_ ? h + 0.5 : 6;
    summaryBand()->height = detalii_ ? std::max(40.0, h + 36) : 40;
    if (detalii_) {
        // the signature block goes under the deduction rows
        const char* sig[] = {"certifica", "QRLabel75", "QRLabel76", "QRLabel77"};
        for (int i = 0; i < 4; ++i) label(sig[i]).rect.y = h + 4 + i * 4.5;
    }

    const bool english = dm.limbaEngleza;
    const SignatureTexts texts = ComposeSignatureBlock(
        dm.semnaturiState, ReadTextStat(),
        [&] {
            auto signers = ReadSigners(dm.tresponsabili, dm.tPersonal);
            // For English only the last signer's role is replaced. back() is undefined on an empty
            // list, hence the check before it.
            if (english && !signers.empty()) signers.back().role = "Established";
            return signers;
        },
        kSignatureWidth);
    label("certifica").text = texts.certifica;
    label("QRLabel75").text = texts.roles;
    label("QRLabel76").text = texts.names;
    label("QRLabel77").text = texts.dots;
}

} // namespace rr::attendance
