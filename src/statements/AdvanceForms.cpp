/*
 * Builds the layouts and the SQL of the four printed advance forms. A constructor lays out its
 * bands once and names their elements; texts that depend on the database are filled in by a step
 * that runs before printing, which finds the elements by those names. The query builders share
 * AdvanceSqlParts, and the column aliases they give are the field names the layouts read, so the
 * two must change together. The deduction columns also rest on one order, ascending id, kept both
 * by the SQL array of kinds and by AdvanceDeductionNames.
 */
#include "statements/AdvanceForms.h"

#include "data/Tdm.h"
#include "preview/SignatureBlock.h"

#include <QDateTime>

namespace rr::statements {

using namespace rr::preview;
using rr::data::Value;

namespace {

// Takes the clock when the expression is evaluated, not when the form is built. The pattern has no
// leading zeros except in the minutes: 5 March 2024 at 9:07 gives "Listat la 5/3/2024 9:07".
Value printDateText(Context&)
{
    return Value("Listat la " + QDateTime::currentDateTime().toString("d/M/yyyy h:mm").toStdString());
}

// The pieces of the advance queries shared by the forms: the advance kinds of deduction (k),
// the card part and the four deductions of the person p in the working month.
struct AdvanceSqlParts {
    // Schema prefix, month and year as text. They are written straight into the SQL, so the month
    // and year are not parameters to bind.
    std::string S, L, A;
    explicit AdvanceSqlParts(const rr::data::Tdm& dm)
        : S(dm.prefixSchema), L(std::to_string(dm.lunaCurenta)), A(std::to_string(dm.anulCurent))
    {
    }
    // Yields exactly one row, so the cross join adds no rows to the query. With no advance kinds
    // the array is empty but the row is still there, and the persons stay listed.
    std::string kinds() const
    {
        return "(select array(select r.id from " + S + "retineri as r where r.dinavans order by r.id) as ids) as k";
    }
    // Refers to p.id, so the query around it must call the personal table p. The inner coalesce
    // covers accounts without an amount, the outer one a person without a matching account.
    std::string card() const
    {
        return "coalesce((select sum(coalesce(c.sumaavans,0)) from " + S +
               "conturilabanci as c where c.idpers = p.id and c.luna = " + L + " and c.anul = " + A +
               " and c.idbanca is not null),0) as cardavans";
    }
    // Needs both aliases p and k in the query around it. For k = 2 it adds the sum of the rows
    // whose kind is k.ids[2], named ret2. PostgreSQL arrays count from 1 and give null past their
    // end, so with two kinds ret3 and ret4 match no row and come out as 0.
    std::string deductions() const
    {
        std::string out;
        for (int k = 1; k <= 4; ++k)
            out += ", coalesce((select sum(pr.suma) from " + S + "persoaneretineri as pr where pr.idpers = p.id and pr.luna = " +
                   L + " and pr.anul = " + A + " and pr.idretinere = k.ids[" + std::to_string(k) + "]),0) as ret" +
                   std::to_string(k);
        return out;
    }
};

// Meant to follow an alias and a dot: "r." in front qualifies only avans, and ret1 to ret4 must be
// unambiguous in that select. An advance of 1000 with deductions of 100 and 50 leaves 850.
const char* const kRest = "avans - ret1 - ret2 - ret3 - ret4";

// The heading, values and totals of the four deduction columns: named by the kinds, shown only
// for the kinds there are.
void nameDeductions(Report& r, rr::data::Tdm& dm, const std::string& prefixValue, const std::string& prefixTotal)
{
    // Read from the database at every call, so a renamed or added kind shows at the next print.
    const std::vector<std::string> names = AdvanceDeductionNames(dm);
    for (int k = 1; k <= 4; ++k) {
        // With two kinds, columns 1 and 2 are shown and 3 and 4 are not; names past the fourth
        // have no column and are passed over.
        const bool shown = std::size_t(k) <= names.size();
        const std::string n = std::to_string(k);
        // The heading of a missing kind stays in place with an empty text, while its values and
        // totals are hidden. An element that a form does not have is skipped.
        if (Element* h = r.findElement("r" + n)) h->text = shown ? names[std::size_t(k - 1)] : std::string();
        if (Element* e = r.findElement(prefixValue + n)) e->visible = shown;
        if (Element* t = r.findElement(prefixTotal + n)) t->visible = shown;
    }
}

// After this the element is found only under its new name, so later lookups must use that one. A
// name that is not there changes nothing.
void rename(Report& r, const std::string& from, const std::string& to)
{
    if (Element* e = r.findElement(from)) e->name = to;
}

// Shows a total without decimals; only the format changes, not the sum.
void wholeLei(Report& r, const std::string& name)
{
    if (Element* e = r.findElement(name)) e->format = Format::number(0);
}

// ---- the pay sheet's columns

std::vector<Column> payColumns()
{
    // The second item of each column is its key: the field read from the query, unless a function
    // computes the value, and the stem of the element names the constructor looks up. The four
    // "Retineri" titles are replaced before printing by the names of the kinds.
    const Format amount = Format::number(0);
    const Format hours = Format::number(0);
    return {
        {" Nr.Crt.", "nrcrt", 12, Align::Right, Format::integer(), [](Context& c) { return Value(c.row()); }},
        {"Nume si prenume", "numeprenume", 42, Align::Left, {},
         [](Context& c) { return Value(c.text("nume") + " " + c.text("prenume")); }},
        {"Functia", "functia", 26},
        {"Tarifar", "tarifar", 18, Align::Right, amount},
        {"Ore", "oreavans", 13, Align::Right, hours},
        {"Suma", "avans", 20, Align::Right, amount},
        {"Retineri", "ret1", 16, Align::Right, amount},
        {"Retineri", "ret2", 16, Align::Right, amount},
        {"Retineri", "ret3", 16, Align::Right, amount},
        {"Retineri", "ret4", 16, Align::Right, amount},
        {"Rest avans", "restavans", 20, Align::Right, amount},
        {"Card", "cardavans", 20, Align::Right, amount},
        {"Avans casierie", "casierie", 22, Align::Right, amount},
        {"Semnatura", "semnatura", 20, Align::Left, {}, [](Context&) { return Value(std::string(".................")); }},
    };
}

// TqrAvansCo repeats these widths as numbers to place its month headings: the first four columns
// and each "Zile" and "Suma" pair. A width changed here must be changed there too.
std::vector<Column> holidayColumns()
{
    const Format amount = Format::number(0);
    return {
        {"Nr.crt.", "nrcrt", 11, Align::Right, Format::integer(), [](Context& c) { return Value(c.row()); }},
        {"Nume si prenume", "numeprenume", 42, Align::Left, {},
         [](Context& c) { return Value(c.text("nume") + " " + c.text("prenume")); }},
        {"Loc de munca", "sectia", 30},
        {"Functia", "functia", 26},
        {"Zile", "zileco", 11, Align::Right, Format::number(0)},
        {"Suma", "avansco", 17, Align::Right, amount},
        {"Zile", "zileco1", 11, Align::Right, Format::number(0)},
        {"Suma", "avansco1", 17, Align::Right, amount},
        {"Zile", "zileco2", 11, Align::Right, Format::number(0)},
        {"Suma", "avansco2", 17, Align::Right, amount},
        {"Zile", "zileco3", 11, Align::Right, Format::number(0)},
        {"Suma", "avansco3", 17, Align::Right, amount},
        {"Card", "cardavansco", 17, Align::Right, amount},
        {"Rest avans", "restavans", 19, Align::Right, amount},
        {"Semnatura", "semnatura", 20, Align::Left, {}, [](Context&) { return Value(std::string("..............")); }},
    };
}

} // namespace

// The order must stay that of AdvanceSqlParts::kinds(): the name at index 0 heads ret1, which is
// summed from k.ids[1]. Another order would put names over the wrong amounts.
std::vector<std::string> AdvanceDeductionNames(rr::data::Tdm& dm)
{
    auto r = dm.db.execParams("select denumire from " + dm.prefixSchema + "retineri where dinavans order by id", {});
    std::vector<std::string> names;
    for (int i = 0; i < r.rows(); ++i) names.push_back(r.text(i, 0));
    return names;
}

// ---------------------------------------------------------------- TqrStatAvans

TqrStatAvans::TqrStatAvans(rr::data::Tdm& dm, rr::data::Dataset* rows)
    : ColumnStatement("qrStatAvans", dm, rows, payColumns(),
                      {"tarifar", "oreavans", "avans", "ret1", "ret2", "ret3", "ret4", "restavans", "cardavans", "casierie"},
                      Orientation::Landscape, 30)
{
    // The base class has already made the bands and the columns, so what follows adds to them or
    // changes them.
    const double w = width();
    Band& t = *titleBand();
    t.label("numefirma", {0, 0, 150, 5}, {}).size(9).bold().italic();
    t.hline(0, 5.5, w);
    t.label("QRLabel1", {0, 8, w, 7}, "STAT PLATA AVANS").size(13).bold().center();
    t.label("QRLabel9", {0, 16, w, 5}, {}).size(10).center();
    t.label("QRLabel2", {0, 23, 150, 5}, {}).size(9).bold().italic();

    // The names the callers and the deduction headings use.
    rename(*this, "titlu_tarifar", "l_tarifar");
    rename(*this, "tarifar", "d_tarifar");
    rename(*this, "t_tarifar", "s_tarifar");
    // For k = 2, titlu_ret2 becomes r2, ret2 becomes e2 and t_ret2 becomes t2, the names
    // nameDeductions builds from its prefixes "e" and "t". The format is set last because by then
    // the total answers only to t2.
    for (int k = 1; k <= 4; ++k) {
        const std::string n = std::to_string(k);
        rename(*this, "titlu_ret" + n, "r" + n);
        rename(*this, "ret" + n, "e" + n);
        rename(*this, "t_ret" + n, "t" + n);
        wholeLei(*this, "t" + n);
    }
    // The tariff total goes by s_tarifar since the rename above; the others keep the t_ names.
    for (const char* total : {"s_tarifar", "t_oreavans", "t_avans", "t_restavans", "t_cardavans", "t_casierie"})
        wholeLei(*this, total);
    label("totalGeneral").text = "Total:";
    summaryBand()->expression("Datal", {w - 60, 40, 60, 5}, printDateText).size(7).right();
    // Turns the first element of the footer into a centred page number instead of adding a second
    // one. An empty footer gives null and is left alone.
    if (Element* f = pageFooterBand()->elements().empty() ? nullptr : pageFooterBand()->elements().front().get()) {
        f->text = "Pagina %1";
        f->align = Align::Center;
        f->italic();
    }
    // Runs before printing rather than here, so the headings follow the deduction kinds as they
    // are at that moment.
    ChainBeforePrint(*this, [this] {
        nameDeductions(*this, dm_, "e", "t");
        FillCompanyName(*this, dm_);
    });
}

std::string TqrStatAvans::sql(const rr::data::Tdm& dm, AdvancePayment payment, bool byOrdine)
{
    // Works in layers because a select cannot use its own aliases: r has the amounts of each
    // person, x adds the rest, and the outer select derives casierie. An advance of 1000 with 200
    // of deductions and 500 on the card gives restavans 800 and casierie 300, so this person
    // passes both the cash and the bank condition. The count nr reads x again under the alias y,
    // which the payment condition does not touch. A null advance fails the comparison with :cat
    // and drops the person.
    const AdvanceSqlParts q(dm);
    // The cash condition is the cash column itself: the rest after the deductions less the card.
    return "with r as (select p.id as idpers, p.nume, p.prenume, p.marca, p.functia, p.ordine, sal.tarifar, "
           "coalesce(sal.avans,0) as avans, sal.oreavans, " + q.card() + q.deductions() + " from " + q.S +
           "personal as p join " + q.S + "salarizare as sal on sal.idpers = p.id and sal.luna = " + q.L +
           " and sal.anul = " + q.A + " cross join " + q.kinds() +
           " where p.idsectie = :idsectie and sal.avans > :cat), "
           "x as (select r.*, r." + std::string(kRest) + " as restavans_ from r) "
           "select x.idpers, x.nume, x.prenume, x.marca, x.functia, x.ordine, x.tarifar, x.avans, x.oreavans, x.cardavans, "
           "x.ret1, x.ret2, x.ret3, x.ret4, x.restavans_ as restavans, x.restavans_ - x.cardavans as casierie, "
           "(select count(*) from x as y where y.restavans_ < 0 or y.cardavans < 0) as nr from x" +
           (payment == AdvancePayment::CashOnly ? " where x.restavans_ - x.cardavans > 0"
            : payment == AdvancePayment::BankOnly ? " where x.cardavans > 0"
                                                  : "") +
           (byOrdine ? " order by x.ordine, x.nume, x.prenume" : " order by x.nume, x.prenume");
}

std::string TqrStatAvans::projectSql(const rr::data::Tdm& dm)
{
    // The rest is spelled out twice because casierie cannot refer to the alias restavans in the
    // same select. The database function must return avans, ret1 to ret4, cardavans, nume and
    // prenume for this to run.
    const AdvanceSqlParts q(dm);
    return "select s.*, s." + std::string(kRest) + " as restavans, s." + std::string(kRest) +
           " - s.cardavans as casierie from " + q.S + "stat_avans_procent(:idproiect::integer, " + q.L + ", " + q.A +
           ") as s order by s.nume, s.prenume";
}

// ---------------------------------------------------------------- TqrFluturasAvans

TqrFluturasAvans::TqrFluturasAvans(rr::data::Tdm&, rr::data::Dataset* rows) : Report("qrFluturasAvans", rows)
{
    page().setPaper(PaperSize::A4, Orientation::Portrait).setMargins(12.7, 12.7, 12.7, 12.7);
    const double w = page().usableWidth();
    Band& d = detail(38);
    // The 45 kept free on the right holds QRLabel7 beside the frame.
    const double boxW = w - 45;
    d.label("QRLabel8", {0, 0, boxW, 5}, {}).size(9).bold();
    d.box({0, 6, boxW, 20});
    d.label("QRLabel7", {boxW + 3, 8, 42, 5}, {}).size(9).bold();
    const Format amount = Format::number(0);
    const double x0 = 2;
    d.label("lnume", {x0, 7, 60, 4}, "Nume").size(7);
    d.expression("nume", {x0, 11, 60, 5}, [](Context& c) { return Value(c.text("nume") + " " + c.text("prenume")); }).size(9).bold();
    d.label("lmarca", {x0 + 62, 7, 18, 4}, "Marca").size(7);
    d.field("marca", {x0 + 62, 11, 18, 5}).size(9);
    d.label("lfunctia", {x0 + 82, 7, 40, 4}, "Functia").size(7);
    d.field("functia", {x0 + 82, 11, 40, 5}).size(8);
    d.label("l_tarifar", {x0 + 2, 17, 24, 4}, "Tarifar").size(7);
    d.field("tarifar", {x0 + 2, 21, 24, 5}, amount).size(9).right();
    // Gives the value the same name as on the pay sheet, d_tarifar, beside its heading l_tarifar.
    // It must come after the field has been made.
    rename(*this, "tarifar", "d_tarifar");
    d.label("lavans", {x0 + 30, 17, 30, 4}, "Suma avans").size(7);
    d.field("avans", {x0 + 30, 21, 30, 5}, amount).size(9).bold().right();
    d.label("lcard", {x0 + 64, 17, 34, 4}, "Suma avans pe card").size(7);
    d.field("cardavans", {x0 + 64, 21, 34, 5}, amount).size(9).right();
    // The cut line under the slip.
    d.label("decupati", {0, 29, 24, 4}, "Decupati aici").size(6).italic();
    d.label("taietura", {25, 29, w - 25, 4}, std::string(150, '.')).size(6);
}

// ---------------------------------------------------------------- TqrCentralizatorAvans

TqrCentralizatorAvans::TqrCentralizatorAvans(rr::data::Tdm& dm, rr::data::Dataset* rows)
    : Report("qrCentralizatorAvans", rows), dm_(dm)
{
    page().setPaper(PaperSize::A4, Orientation::Portrait).setMargins(10, 10, 10, 10);
    const double w = page().usableWidth();
    const Format amount = Format::number(0);
    Band& t = title(34);
    t.label("numefirma", {0, 0, 150, 5}, {}).size(9).bold().italic();
    t.hline(0, 5.5, w);
    t.label("QRLabel1", {0, 8, w, 7}, "CENTRALIZATOR AVANS").size(13).bold().center();
    t.label("QRLabel3", {0, 16, w, 5}, {}).size(10).center();
    t.hline(0, 23, w);
    // Used here only for the titles and for the position of each column; no cells are drawn from
    // it, so the keys serve to line up the sums.
    const Columns cols({
        {" Nr.Crt.", "nrcrt", 12}, {"Sectie", "denumire", 50}, {"Suma avans", "avans", 20},
        {"Ret1", "ret1", 16}, {"Ret2", "ret2", 16}, {"Ret3", "ret3", 16}, {"Ret4", "ret4", 16},
        {"Card", "cardavans", 22}, {"Numerar", "numerar", 22},
    });
    cols.titles(t, 25, 8, FontSpec{"Arial", 7});
    // Gives the headings the names r1 to r4 that nameDeductions looks for.
    for (int k = 1; k <= 4; ++k) rename(*this, "titlu_ret" + std::to_string(k), "r" + std::to_string(k));
    // The rows are single persons. A band of no height prints nothing for them, while their
    // amounts still go into the sums.
    detail(0);

    // A new group begins when idsectie changes, so the rows of a section must follow one another;
    // the query's ordering sees to that.
    Group& g = group("sectie", "idsectie");
    g.header(0);
    Band& f = g.footer(6);
    f.label("QRLabel7", {0, 0, 12, 6}, {}).size(8).right().framed();
    f.field("denumire", cols.rectOf("denumire", 0, 6)).size(8).framed();
    // Counts the section lines as their footers are printed and writes the number into the label
    // just before it is drawn.
    f.beforePrint = [this](Band& band, Context&, bool&) {
        ++rowCounter;
        if (Element* n = band.find("QRLabel7")) n->text = std::to_string(rowCounter);
    };
    Band& s = summary(50);
    s.label("totalGeneral", {0, 1, 62, 6}, "TOTAL GENERAL").size(8).bold().framed();
    const std::vector<std::pair<std::string, std::string>> amounts = {
        {"avans", "avans"}, {"ret1", "1"}, {"ret2", "2"}, {"ret3", "3"}, {"ret4", "4"}, {"cardavans", "cardavans"},
        {"numerar", "numerar"}};
    for (const auto& [column, tag] : amounts) {
        // A column that begins with "ret" gets the short names nameDeductions expects: ret2 gives
        // e2 in the section line and t2 in the grand total. The others are named after the column,
        // as g_avans and s_avans.
        const bool deduction = column.rfind("ret", 0) == 0;
        const std::string group = (deduction ? "e" + tag : "g_" + column);
        const std::string total = (deduction ? "t" + tag : "s_" + column);
        // Two sums run over the same column: this one starts again with each section, the one
        // without a group goes through the whole report.
        sum(group, column).perGroup("sectie");
        f.aggregate(group, cols.rectOf(column, 0, 6), amount).size(8).right().framed();
        sum(total, column);
        s.aggregate(total, cols.rectOf(column, 1, 6), amount).size(8).right().bold().framed();
    }
    AddSignatureBlock(s, 12, w, 8);
    s.expression("Datal", {w - 60, 42, 60, 5}, printDateText).size(7).right();
    pageFooter(6).pageNumber({0, 1, w, 4}, "Pagina %1").size(7).italic().center();

    // The counter must go back to 0 here, or a second layout of the same form would go on from the
    // last number of the first.
    beforePrint = [this](Report&) {
        rowCounter = 0;
        nameDeductions(*this, dm_, "e", "t");
        FillCompanyName(*this, dm_);
        FillSignatureBlock(*this, SignatureBlockOf(dm_, kSignatureWidth));
    };
}

std::string TqrCentralizatorAvans::sql(const rr::data::Tdm& dm)
{
    // When :ordonare is not 1 the first sort key is the same empty text for all rows, so the code
    // decides. Codes are compared as text, which puts "10" before "2". Ending on idsectie keeps
    // two sections with equal code and name apart. Unlike the pay sheet, no smallest advance is
    // asked for.
    const AdvanceSqlParts q(dm);
    return "select r.*, r." + std::string(kRest) + " - r.cardavans as numerar from (select s.denumire, p.idsectie, "
           "coalesce(nullif(s.cod,''),'0') as codsectie, coalesce(sal.avans,0) as avans, " + q.card() + q.deductions() +
           " from " + q.S + "personal as p join " + q.S + "salarizare as sal on sal.idpers = p.id and sal.luna = " + q.L +
           " and sal.anul = " + q.A + " join " + q.S + "sectii as s on s.id = p.idsectie cross join " + q.kinds() +
           " where s.tip > 0) as r order by case when :ordonare = 1 then r.denumire else '' end, r.codsectie, "
           "r.denumire, r.idsectie";
}

// ---------------------------------------------------------------- TqrAvansCo

TqrAvansCo::TqrAvansCo(rr::data::Tdm& dm, rr::data::Dataset* rows)
    : ColumnStatement("qrAvansCo", dm, rows, holidayColumns(),
                      {"avansco", "avansco1", "avansco2", "avansco3", "cardavansco", "restavans"}, Orientation::Landscape,
                      36)
{
    const double w = width();
    Band& t = *titleBand();
    t.label("numefirma", {0, 0, 150, 5}, {}).size(9).bold().italic();
    t.hline(0, 5.5, w);
    t.label("QRLabel1", {0, 8, w, 7}, "STAT PLATA AVANS CONCEDIU ODIHNA").size(13).bold().center();
    t.label("QRLabel9", {0, 16, w, 5}, {}).size(10).center();
    t.label("QRLabel222", {0, 23, 150, 5}, {}).size(9).bold().italic();
    // The month groups over their "Zile" and "Suma" columns.
    const double x0 = 11 + 42 + 30 + 26;
    // The headings start at 109, 137, 165 and 193: 109 is the width of the four columns before
    // them and 28 that of one pair, 11 + 17. The last three texts stand only until the month names
    // replace them before printing.
    const char* months[] = {"QRLabel14a", "QRLabel15", "QRLabel17", "QRLabel24"};
    for (int m = 0; m < 4; ++m)
        t.label(months[m], {x0 + 28 * m, 30, 28, 6}, m == 0 ? "Luna curenta" : "Luna " + std::to_string(m))
            .size(7)
            .bold()
            .center()
            .framed();
    label("totalGeneral").text = "Total:";
    for (const char* total : {"t_avansco", "t_avansco1", "t_avansco2", "t_avansco3", "t_cardavansco", "t_restavans"})
        wholeLei(*this, total);
    summaryBand()->expression("Datal", {w - 60, 40, 60, 5}, printDateText).size(7).right();
    if (Element* f = pageFooterBand()->elements().empty() ? nullptr : pageFooterBand()->elements().front().get()) {
        f->text = "Pagina %1";
        f->align = Align::Center;
        f->italic();
    }
    ChainBeforePrint(*this, [this] {
        // The three months after the working month, December going on with January.
        for (int m = 1; m <= 3; ++m) {
            // In November (11) the three steps give 12, 1 and 2. The result runs from 1 to 12 and
            // is used directly as the index of the month name; at() throws if there is no such
            // entry.
            const int month = (dm_.lunaCurenta - 1 + m) % 12 + 1;
            const char* name = m == 1 ? "QRLabel15" : m == 2 ? "QRLabel17" : "QRLabel24";
            label(name).text = dm_.numeLuni.at(std::size_t(month));
        }
        FillCompanyName(*this, dm_);
    });
}

std::string TqrAvansCo::sql(const rr::data::Tdm& dm, bool withDay, bool onlyAdvances, bool byOrdine)
{
    const AdvanceSqlParts q(dm);
    std::string where = "s.tip > 0 and (sal.zileco > 0 or sal.zileco1 > 0 or sal.zileco2 > 0 or sal.zileco3 > 0)";
    // :ziua is in the query only in this case, so it should be bound only then.
    if (withDay) where += " and sal.ziuaacordariiavansco = :ziua";
    // An advance for the next month counts only where avanscoluni is 0; a null there does not
    // pass. Amounts in avansco2 or avansco3 alone do not qualify a person.
    if (onlyAdvances) where += " and ((sal.avansco > 0) or (sal.avansco1 > 0 and sal.avanscoluni = 0))";
    // The inner select makes avanscox so that the outer one can subtract from it: 300 + 200 with
    // two empty months is 500, less 150 on the card leaves 350. Without the coalesce one null
    // month would make the whole sum null. The card part comes from a single account, not from a
    // sum as in AdvanceSqlParts::card().
    return "select r.*, r.avanscox - r.cardavansco as restavans from (select p.nume, p.prenume, p.functia, p.ordine, "
           "s.denumire as sectia, sal.zileco, sal.zileco1, sal.zileco2, sal.zileco3, sal.avansco, sal.avansco1, "
           "sal.avansco2, sal.avansco3, coalesce(sal.avansco,0) + coalesce(sal.avansco1,0) + coalesce(sal.avansco2,0) + "
           "coalesce(sal.avansco3,0) as avanscox, coalesce((select c.avansco from " + q.S +
           "conturilabanci as c where c.idpers = p.id and c.luna = " + q.L + " and c.anul = " + q.A +
           " order by c.id limit 1),0) as cardavansco from " + q.S + "personal as p join " + q.S +
           "salarizare as sal on sal.idpers = p.id and sal.luna = " + q.L + " and sal.anul = " + q.A + " join " + q.S +
           "sectii as s on s.id = p.idsectie where " + where + ") as r order by r.sectia, " +
           (byOrdine ? "r.ordine, r.nume, r.prenume" : "r.nume, r.prenume");
}

} // namespace rr::statements
