/*
 * Builds six personnel reports, the SQL of three of them, and the calculations of rest leave due
 * and of age from a CNP. Each constructor lays out bands, columns and sums once; what can change
 * between prints, such as the company name, is set by a step that runs before each print. The
 * layouts read the rows by field name, and grouped reports need rows sorted so that each group
 * stays together. Many cell functions hold a pointer to their report and use its members while it
 * prints.
 */
#include "statements/ListReports.h"

#include "statements/StatementLayouts.h"

#include "data/Tdm.h"

#include <algorithm>
#include <cmath>

namespace rr::statements {

using namespace rr::preview;
using rr::data::Value;

namespace {

// Reads all the sections in one query, so that a group heading needs only a lookup. The id must
// read as a number, since std::stoll throws on other text.
std::unordered_map<long long, std::string> SectionNames(rr::data::Tdm& dm)
{
    std::unordered_map<long long, std::string> out;
    auto r = dm.db.execParams("select id, denumire from " + dm.prefixSchema + "sectii", {});
    for (int i = 0; i < r.rows(); ++i) out[std::stoll(r.text(i, 0))] = r.text(i, 1);
    return out;
}

// Finds the date by its element name, so a report without one is left as it is. Called before each
// print, it follows the setting as it then stands.
void ShowPrintDate(Report& r, rr::data::Tdm& dm)
{
    if (Element* datal = r.findElement("Datal")) datal->visible = dm.settings.DataPeListe;
}

} // namespace

// ---------------------------------------------------------------- TqListaPersonal

TqListaPersonal::TqListaPersonal(rr::data::Tdm& dm, rr::data::Dataset* rows) : Report("qListaPersonal", rows), dm_(dm)
{
    page().setPaper(PaperSize::A4, Orientation::Portrait).setMargins(10, 10, 10, 10);
    const double w = page().usableWidth();
    Band& t = title(24);
    t.label("numefirma", {0, 0, 150, 5}, {}).size(9).bold();
    t.label("titlu", {0, 7, w, 7}, "LISTA PERSONAL").size(13).bold().center();
    t.label("QRLabel2", {0, 15, w / 2, 5}, {}).size(10).bold().right();
    t.label("QRLabel13", {w / 2 + 1, 15, w / 2 - 1, 5}, {}).size(10).bold();
    AddPrintDate(t, {w - 60, 0, 60, 4});

    const FontSpec font{"Arial", 7.5};
    // The key in second place is the field of the row, unless a function computes the cell. The
    // same keys serve below to find the job cell and to place the totals.
    const Columns cols({
        {"Nr.", "nrcrt", 9, Align::Right, Format::integer(), [](Context& c) { return Value(c.row()); }},
        {"Marca", "marca", 13, Align::Right},
        {"Nume si prenume", "numetot", 50, Align::Left, {},
         [](Context& c) { return Value(c.text("nume") + " " + c.text("prenume")); }},
        {"CNP", "cnp", 26},
        {"Functia", "functia", 34},
        {"Tarifar", "tarifar", 18, Align::Right, Format::number(0)},
        {"Ore lucrate", "orelucrate", 15, Align::Right, Format::number(2)},
        {"Sal. brut", "salbrut", 16, Align::Right, Format::number(0)},
        {"Sal. net", "salnet", 16, Align::Right, Format::number(0)},
    });
    cols.titles(columnHeader(7), 0, -1, font);
    cols.cells(detail(5), 0, -1, font);
    // A long job name goes on in more lines of its cell; the row grows to hold them.
    if (Element* job = detailBand()->find("functia")) job->wrapped();

    // Each name is both the field to be summed and the key of the column its total stands under,
    // so it must exist in the rows and in the columns above.
    const char* const amounts[] = {"tarifar", "orelucrate", "salbrut", "salnet"};
    Group& g = group("sectie", "idsectie");
    // The row carries only the id of its section; the name comes from the map loaded before
    // printing. An id missing from the map gives an empty heading.
    g.header(7).expression("sectia", {0, 1, w, 5}, [this](Context& c) {
        auto it = sections_.find(c.integer("idsectie"));
        return Value(it == sections_.end() ? std::string() : it->second);
    }).size(9).bold();
    Band& f = g.footer(7);
    f.label("totalSectie", {0, 1, 80, 5}, "Total sectie").size(8).bold();
    Band& s = summary(8);
    s.label("totalGeneral", {0, 2, 80, 5}, "Total general").size(9).bold();
    for (const char* a : amounts) {
        // Hours keep their two decimals, as in their cells, and money is shown whole. The
        // std::string makes this a comparison of text; two char pointers would be compared by
        // address.
        const Format fmt = std::string(a) == "orelucrate" ? Format::number(2) : Format::number(0);
        // Every amount has two sums: s_salbrut, for one, starts again with each section and goes
        // into its footer, while t_salbrut runs through the whole report into the summary.
        sum(std::string("s_") + a, a).perGroup("sectie");
        f.aggregate(std::string("s_") + a, cols.rectOf(a, 1, 5), fmt).size(7.5).right().bold();
        sum(std::string("t_") + a, a);
        s.aggregate(std::string("t_") + a, cols.rectOf(a, 2, 5), fmt).size(7.5).right().bold();
    }
    pageFooter(6).pageNumber({0, 1, w, 4}, "Pagina %1 din %2").size(7).right();
    // The map must be filled before the layout begins, since the section headings read it. Loading
    // it at each print also picks up renamed sections.
    beforePrint = [this](Report&) {
        sections_ = SectionNames(dm_);
        FillCompanyName(*this, dm_);
        ShowPrintDate(*this, dm_);
    };
}

// ---------------------------------------------------------------- TqListaConcedii

int LeaveDaysDue(const LeaveDaysFacts& f, bool fromPresence)
{
    // The person's own entitlement counts when it is above 0; otherwise the legal number of days
    // is used.
    const long long base = f.zilecocuvenite > 0 ? f.zilecocuvenite : kLegalRestLeaveDays;
    long long months = 12;
    // The month of hiring counts in full: hired in March gives 13 - 3 = 10 months, in January 12.
    // An earlier or unknown hire date keeps all 12, and the clamp holds a month number out of
    // range within 0 to 12.
    if (f.hireYear && f.hireMonth && *f.hireYear == f.anul) months = std::clamp(13 - *f.hireMonth, 0, 12);
    // Someone hired after the working year has no leave due in it.
    if (f.hireYear && *f.hireYear > f.anul) months = 0;
    // 21 days for a person hired in April come to 21 * 9 / 12 = 15.75, which the rounding at the
    // end makes 16.
    double due = double(base) * double(months) / 12.0;
    if (fromPresence) {
        // Without working days there is nothing to take a share of, and the division below would
        // be by zero.
        if (f.workingDaysToDate <= 0) return 0;
        // Hours become days at the person's daily hours: 16 hours at 8 a day are 2 days. With no
        // daily hours the unexcused hours are left out rather than divided by zero.
        const double absentDays = f.unpaidDays + (f.hoursPerDay > 0 ? f.unexcusedHours / f.hoursPerDay : 0);
        // Absences longer than the period give 0 days worked, not a negative number. With 200
        // working days and 10 absent, 21 days due become 21 * 190 / 200 = 19.95, rounded to 20.
        const double worked = std::clamp(double(f.workingDaysToDate) - absentDays, 0.0, double(f.workingDaysToDate));
        due = due * worked / double(f.workingDaysToDate);
    }
    // Rounds halves up, so 10.5 gives 11. The tiny addition keeps a half that floating point holds
    // slightly too low from being rounded down.
    return int(std::floor(due + 0.5 + 1e-9));
}

// Gathers the facts of the current row and leaves the arithmetic to LeaveDaysDue. Both the days
// due and the days left are printed from it, so they follow the same rule.
int TqListaConcedii::daysDue(Context& c) const
{
    LeaveDaysFacts f;
    f.zilecocuvenite = int(c.integer("zilecocuvenite"));
    f.anul = dm_.anulCurent;
    // Without a hire date the year and month stay unset, which LeaveDaysDue takes as a full year
    // of work.
    if (!c.isNull("dataangajarii")) {
        const rr::data::Date d = c.field("dataangajarii").asDate();
        f.hireYear = d.year;
        f.hireMonth = d.month;
    }
    f.workingDaysToDate = int(c.integer("zilelucratoare_an"));
    // Only a missing value becomes 8. A stored 0 stays 0, and the unexcused hours then do not
    // count.
    f.hoursPerDay = c.isNull("orepezi") ? 8 : double(c.integer("orepezi"));
    for (int m = 1; m <= 12; ++m) {
        const std::string n = std::to_string(m);
        // The rows must have a column for each month, zilecfs1 to zilecfs12 and likewise for the
        // others. The zilenem values are added up as hours, whatever the name suggests, and turned
        // into days later.
        f.unpaidDays += double(c.integer("zilecfs" + n));
        f.unexcusedHours += double(c.integer("zilenem" + n));
        f.restDaysTaken += int(c.integer("zileco" + n));
    }
    return LeaveDaysDue(f, DaysFromPresence);
}

TqListaConcedii::TqListaConcedii(rr::data::Tdm& dm, rr::data::Dataset* rows) : Report("qListaConcedii", rows), dm_(dm)
{
    page().setPaper(PaperSize::A4, Orientation::Landscape).setMargins(10, 10, 10, 10);
    const double w = page().usableWidth();
    Band& t = title(18);
    t.label("numefirma", {0, 0, 150, 5}, {}).size(9).bold();
    t.label("titlu", {0, 7, w / 2 + 20, 7}, "Concedii efectuate in anul").size(13).bold().right();
    t.label("an", {w / 2 + 22, 7, 40, 7}, {}).size(13).bold();
    AddPrintDate(t, {w - 60, 0, 60, 4});

    // The caption, twelve months and the wider total take 62 + 12 * 15 + 18 = 260 across, within
    // the 277 between the margins of a landscape A4 page.
    const double kindW = 62, monthW = 15, rowH = 4.2;
    const FontSpec font{"Arial", 7.5};
    // The height is fixed at 50. The heading rows and the closing line take 16.4 and each kind of
    // leave 4.2 more, so eight kinds just fit; for a ninth the factor must grow.
    Band& d = detail(8 + rowH * 10);
    d.expression("pers", {0, 1, 150, 5}, [](Context& c) { return Value(c.text("pers")); }).size(9).bold();
    double y = 7;
    d.label("hLuna", {0, y, kindW, rowH}, "Luna").withFont(font).bold().framed();
    for (int m = 1; m <= 12; ++m)
        d.label("h" + std::to_string(m), {kindW + (m - 1) * monthW, y, monthW, rowH}, std::to_string(m))
            .withFont(font).bold().center().framed();
    d.label("hTotal", {kindW + 12 * monthW, y, monthW + 3, rowH}, "Total").withFont(font).bold().center().framed();
    // The step down comes before drawing, which puts the first kind right under the month heading.
    for (const LeaveKind& k : kLeaveKinds) {
        y += rowH;
        // A std::string of its own, which the function for the total captures by value; it joins
        // the month to it long after this loop has ended. It is also the stem of the fields, as
        // zileco1 to zileco12 for "zileco".
        const std::string stem = k.column;
        d.label("k_" + stem, {0, y, kindW, rowH}, k.caption).withFont(font).framed();
        for (int m = 1; m <= 12; ++m)
            d.field(stem + std::to_string(m), {kindW + (m - 1) * monthW, y, monthW, rowH}, Format::integer())
                .withFont(font).right().framed();
        d.expression("tot_" + stem, {kindW + 12 * monthW, y, monthW + 3, rowH}, [stem](Context& c) {
            long long total = 0;
            for (int m = 1; m <= 12; ++m) total += c.integer(stem + std::to_string(m));
            return Value(total);
        }, Format::integer()).withFont(font).bold().right().framed();
    }
    y += rowH + 1;
    d.label("lCuvenite", {0, y, 30, rowH}, "ZileCO cuvenite ").withFont(fixedPitchFont(8)).bold();
    d.expression("cuvenite", {30, y, 15, rowH}, [this](Context& c) { return Value(daysDue(c)); }, Format::integer())
        .withFont(fixedPitchFont(8)).bold().right();
    d.label("lRamase", {60, y, 30, rowH}, "ZileCO ramase   ").withFont(fixedPitchFont(8)).bold();
    // Days due less the rest days taken in all twelve months. More taken than due gives a negative
    // number: 10 due and 12 taken print -2.
    d.expression("ramase", {90, y, 15, rowH}, [this](Context& c) {
        long long taken = 0;
        for (int m = 1; m <= 12; ++m) taken += c.integer("zileco" + std::to_string(m));
        return Value(daysDue(c) - taken);
    }, Format::integer()).withFont(fixedPitchFont(8)).bold().right();
    pageFooter(6).pageNumber({0, 1, w, 4}, "Pagina %1 din %2").size(7).right();
    beforePrint = [this](Report&) {
        FillCompanyName(*this, dm_);
        ShowPrintDate(*this, dm_);
    };
}

// ---------------------------------------------------------------- TqrIntretinuti

std::optional<Age> AgeFromCnp(const std::string& cnp, int luna, int anul)
{
    // Only the first seven characters are used, the century digit and the birth date; the length
    // beyond them and the control digit are not checked. An empty or short CNP has no age.
    if (cnp.size() < 7) return std::nullopt;
    // The subtractions below are right only for the characters 0 to 9, so any other among the
    // first seven gives no age.
    for (int i = 0; i < 7; ++i)
        if (cnp[std::size_t(i)] < '0' || cnp[std::size_t(i)] > '9') return std::nullopt;
    const int s = cnp[0] - '0';
    const int yy = (cnp[1] - '0') * 10 + (cnp[2] - '0');
    const int mm = (cnp[3] - '0') * 10 + (cnp[4] - '0');
    // The first digit picks the century: 3 and 4 mean 1800, 5 and 6 mean 2000, 0 gives no age, and
    // the remaining digits keep 1900.
    int century = 1900;
    if (s == 3 || s == 4) century = 1800;
    else if (s == 5 || s == 6) century = 2000;
    else if (s == 0) return std::nullopt;
    if (mm < 1 || mm > 12) return std::nullopt;
    // Counts whole months and ignores the day. A CNP beginning 6150312 means March 2015; in
    // February 2024 that is 24290 - 24183 = 107 months, or 8 years and 11 months. In the month of
    // birth the new year of age already counts.
    const int months = (anul * 12 + luna) - ((century + yy) * 12 + mm);
    // A birth after the working month gives no age instead of a negative one.
    if (months < 0) return std::nullopt;
    return Age{months / 12, months % 12};
}

TqrIntretinuti::TqrIntretinuti(rr::data::Tdm& dm, rr::data::Dataset* rows) : Report("qrIntretinuti", rows), dm_(dm)
{
    page().setPaper(PaperSize::A4, Orientation::Portrait).setMargins(10, 10, 10, 10);
    const double w = page().usableWidth();
    Band& t = title(24);
    t.label("QRLabel2", {0, 0, 150, 5}, {}).size(9).bold();
    t.label("titlu", {0, 7, w, 7}, "PERSOANE IN INTRETINERE").size(13).bold().center();
    t.label("QRLabel3", {0, 15, w, 5}, {}).size(10).bold().center();
    AddPrintDate(t, {w - 60, 0, 60, 4});

    const FontSpec font{"Arial", 7.5};
    // True for the rows at which a new employee starts. The map is empty while the report is being
    // built; this looks into it only when a row is printed.
    auto firstRowOnly = [this](Context& c) { return numbers_.count(c.row()) > 0; };
    const Columns cols({
        {"Nr.", "nrcrt", 9, Align::Right, {}, [this](Context& c) {
             // Prints the number prepared before printing, and nothing on the further rows of the
             // same employee.
             auto it = numbers_.find(c.row());
             return it == numbers_.end() ? Value(std::string()) : Value(it->second);
         }},
        {"Salariat", "denumire", 44},
        {"Marca", "marca", 12, Align::Right},
        {"CNP", "cnp", 25},
        {"Intretinut", "intretinut", 38},
        {"CNP intretinut", "cnpi", 25},
        {"Varsta", "varsta", 17, Align::Left, {}, [this](Context& c) {
             // The age is that of the working month, not of today. A CNP without a usable birth
             // date leaves the cell empty.
             const auto age = AgeFromCnp(c.text("cnpi"), dm_.lunaCurenta, dm_.anulCurent);
             return Value(age ? std::to_string(age->years) + " ani " + std::to_string(age->months) + " luni" : std::string());
         }},
        {"Tip", "stip", 20},
    });
    cols.titles(columnHeader(7), 0, -1, font);
    Band& d = detail(5);
    cols.cells(d, 0, -1, font);
    // The employee's own columns print once, at the first dependant; the dependant's columns print
    // on every row.
    for (const char* shownOnce : {"nrcrt", "denumire", "marca", "cnp"})
        if (Element* e = d.find(shownOnce)) e->visibleWhen = firstRowOnly;
    pageFooter(6).pageNumber({0, 1, w, 4}, "Pagina %1 din %2").size(7).right();
    beforePrint = [this](Report&) {
        ShowPrintDate(*this, dm_);
        // Row numbers left from an earlier print would mark the wrong rows.
        numbers_.clear();
        rr::data::Dataset* ds = dataset();
        // Without an open dataset there is nothing to number, and the map stays empty.
        if (!ds || !ds->active()) return;
        // Counting goes on in a local copy, so NextNumber keeps its value and a second print
        // starts from the same number. Rows are counted from 1 to match c.row().
        int row = 0, next = NextNumber;
        std::optional<std::string> last;
        // Goes through all the rows once before the layout. Starting at 1, the names A, A, B give
        // row 1 the number 1 and row 3 the number 2. Each name is compared only with the row
        // before it, so the rows of an employee must stand together.
        for (ds->first(); !ds->eof(); ds->next()) {
            ++row;
            const std::string name = ds->field("denumire").asString();
            if (!last || *last != name) numbers_[row] = next++;
            last = name;
        }
        // The pass leaves the dataset at its end; this puts it back on the first row for the
        // layout.
        ds->first();
    };
}

// ---------------------------------------------------------------- TqrAngajatiPlecati

std::string TqrAngajatiPlecati::sql(const std::string& p)
{
    // The left joins keep people who have no job or no section on record. Both halves of the query
    // use the same text.
    const std::string from = " from " + p + "personal as p left join " + p + "functii as f on f.id = p.id_functie left join " +
                             p + "sectii as s on s.id = p.idsectie";
    // The first half lists those hired in the month, the second those who left, so a person who
    // did both appears in each. In the first angajat is the month itself, in the second the month
    // less 1 (0 in January), so the two values never meet and serve to tell the groups apart. The
    // typed nulls give both halves the same columns.
    return "(select p.nume, p.prenume, f.denumire, coalesce(s.denumire, '') as sectie, p.dataangajarii, null::date as dataplecarii, "
           "extract(month from p.dataangajarii)::integer as angajat" + from +
           " where extract(month from p.dataangajarii) = :luna and extract(year from p.dataangajarii) = :anul order by p.nume, p.prenume)"
           " union all "
           "(select p.nume, p.prenume, f.denumire, coalesce(s.denumire, '') as sectie, null::date as dataangajarii, p.dataplecarii, "
           ":luna::integer - 1 as angajat" + from +
           " where extract(month from p.dataplecarii) = :luna and extract(year from p.dataplecarii) = :anul order by p.nume, p.prenume)";
}

TqrAngajatiPlecati::TqrAngajatiPlecati(rr::data::Tdm& dm, rr::data::Dataset* rows)
    : Report("qrAngajatiPlecati", rows), dm_(dm)
{
    page().setPaper(PaperSize::A4, Orientation::Portrait).setMargins(10, 10, 10, 10);
    const double w = page().usableWidth();
    Band& t = title(18);
    t.label("numefirma", {0, 0, 150, 5}, {}).size(9).bold();
    t.label("anul", {w - 30, 0, 30, 5}, {}).size(9).bold().right();
    t.label("titlu", {0, 8, w, 7}, "Persoane angajate/plecate in luna curenta").size(12).bold().center();

    const FontSpec font{"Arial", 8};
    const Columns cols({
        {"Nr.crt", "nrcrt", 12, Align::Right, Format::integer(), [](Context& c) { return Value(c.row()); }},
        {"Nume", "numetot", 55, Align::Left, {}, [](Context& c) { return Value(c.text("nume") + "  " + c.text("prenume")); }},
        {"Sectia", "sectie", 40},
        {"Functia", "denumire", 39},
        {"Data angajarii", "dataangajarii", 22, Align::Right, Format::date()},
        {"Data plecarii", "dataplecarii", 22, Align::Right, Format::date()},
    });
    cols.titles(columnHeader(7), 0, -1, font);
    cols.cells(detail(5.5), 0, -1, font);

    // Compares with the working month, so :luna must be bound to that same month; with another one
    // the hired would be headed as having left.
    auto hired = [this](Context& c) { return c.integer("angajat") == dm_.lunaCurenta; };
    Group& g = group("grup", "angajat");
    Band& h = g.header(7, "grup");
    h.label("tip", {0, 1, 100, 5}, {}).size(9).bold();
    h.hline(0, 6.5, w);
    // Also sets the text of the group's footer, which is printed later than its header. The footer
    // label is made further down, but this function runs only during printing, when it exists.
    h.beforePrint = [this, hired](Band&, Context& c, bool&) {
        const bool isHired = hired(c);
        label("tip").text = isHired ? "Persoane angajate" : "Persoane plecate";
        label("tttip").text = isHired ? "Total persoane angajate:" : "Total persoane plecate:";
    };
    // Starts again with each of the two groups; the count "toti" below has no group and covers the
    // whole report.
    count("inGrup").perGroup("grup");
    Band& f = g.footer(7);
    f.label("tttip", {0, 1, 60, 5}, {}).size(8).bold();
    f.aggregate("inGrup", {60, 1, 20, 5}, Format::integer()).size(8).bold().right();
    f.hline(0, 6.5, w);
    count("toti");
    Band& s = summary(9);
    s.label("totalGeneral", {0, 2, 60, 5}, "TOTAL GENERAL").size(9).bold();
    s.aggregate("toti", {60, 2, 20, 5}, Format::integer()).size(9).bold().right();
    AddPrintDate(s, {w - 70, 2, 70, 5});
    pageFooter(6).pageNumber({0, 1, w, 4}, "Pagina %1").size(7).center();
    beforePrint = [this](Report&) {
        FillCompanyName(*this, dm_);
        ShowPrintDate(*this, dm_);
        label("anul").text = std::to_string(dm_.anulCurent);
    };
}

// ---------------------------------------------------------------- TqrListaVechime

std::string TqrListaVechime::sql(const std::string& p)
{
    // Lists those whose percentage differs from the month before. From 10 to 15 is listed, 10
    // again is not, and someone without a row in the month before is listed too, as is an empty
    // new percentage. The earlier month comes in as :luna_prec and :anul_prec, so for January
    // these must be December of the year before. Grouping by everything selected folds equal rows
    // into one, while the ids keep namesakes apart.
    return "select s.denumire, p.nume, p.prenume, p.marca, ps.procent, p.functia from " + p + "personal as p join " + p +
           "persoanesporuri as ps on ps.idpers = p.id join " + p +
           "sectii as s on s.id = p.idsectie where ps.idspor = :idspor and ps.luna = :luna and ps.anul = :anul"
           " and not exists (select 1 from " + p + "persoanesporuri as ps1 where ps1.idpers = p.id and ps1.idspor = :idspor"
           " and ps1.luna = :luna_prec and ps1.anul = :anul_prec and ps1.procent is not distinct from ps.procent"
           " and ps.procent is not null)"
           " group by s.denumire, s.id, p.id, p.nume, p.prenume, p.marca, ps.procent, p.functia"
           " order by s.denumire, s.id, p.nume, p.prenume, p.id";
}

TqrListaVechime::TqrListaVechime(rr::data::Tdm& dm, rr::data::Dataset* rows) : Report("qrListaVechime", rows), dm_(dm)
{
    page().setPaper(PaperSize::A4, Orientation::Portrait).setMargins(10, 10, 10, 10);
    const double w = page().usableWidth();
    Band& t = title(26);
    t.label("numefirma", {0, 0, 120, 5}, {}).size(9).bold();
    t.label("titlu", {0, 7, w, 7}, "Persoane cu sporul modificat").size(13).bold().center();
    t.label("QRLabel2", {0, 15, w, 5}, {}).size(10).bold().center();
    t.hline(0, 22, w);
    const FontSpec font{"Arial", 8};
    // Only "procent" of the current month is shown; the earlier percentage decides which rows come
    // but is not among the fields.
    const Columns cols({
        {"Crt", "nrcrt", 12, Align::Right, Format::integer(), [](Context& c) { return Value(c.row()); }},
        {"Marca", "marca", 18, Align::Center},
        {"Nume si prenume", "numetot", 70, Align::Left, {},
         [](Context& c) { return Value(c.text("nume") + " " + c.text("prenume")); }},
        {"Functia", "functia", 60},
        {"Procent nou", "procent", 24, Align::Center},
    });
    cols.titles(columnHeader(6), 0, -1, font);
    cols.cells(detail(5), 0, -1, font);
    // Groups on the section name, which is also the first sort key of the query; the two must stay
    // the same.
    Group& g = group("sectie", "denumire");
    g.header(7).field("denumire", {0, 1, w, 5}).size(9).bold();
    g.footer(3);
    pageFooter(6).pageNumber({0, 1, w, 4}, "Pagina: %1").size(7).center();
    beforePrint = [this](Report&) { FillCompanyName(*this, dm_); };
}

// ---------------------------------------------------------------- TqrStatPrimeNeimpozabile

std::string TqrStatPrimeNeimpozabile::sql(const std::string& p)
{
    // Pay lines and accounts are each summed per person before they are joined; joined directly,
    // two accounts would double the premium. A person without an account gets 0 on the card: 500
    // with 300 on the card leaves a rest of 200, and without an account the full 500.
    return "select p.id as idpers, p.idsectie, p.nume, p.prenume, p.marca, p.functia, s.primaneimpozabila,"
           " coalesce(cb.card, 0) as primaneimpozabilacard, s.primaneimpozabila - coalesce(cb.card, 0) as rest"
           " from " + p + "personal as p join (select idpers, sum(coalesce(primaneimpozabila, 0)) as primaneimpozabila from " + p +
           "salarizare where luna = :luna and anul = :anul group by idpers) as s on s.idpers = p.id"
           " left join (select idpers, sum(coalesce(sumaprima_neimpozabila, 0)) as card from " + p +
           "conturilabanci where luna = :luna and anul = :anul group by idpers) as cb on cb.idpers = p.id"
           " where p.idsectie = :idsectie and s.primaneimpozabila > 0 order by p.nume, p.prenume, p.id";
}

namespace {

// The keys of the three amounts appear again in the constructor's list of totals and as aliases in
// the query, so a renamed one must change in all three places.
std::vector<Column> untaxedColumns()
{
    const Format amount = Format::number(0);
    return {
        {" Nr.crt.", "nrcrt", 12, Align::Right, Format::integer(), [](Context& c) { return Value(c.row()); }},
        {"Nume si prenume", "numeprenume", 60, Align::Left, {},
         [](Context& c) { return Value(c.text("nume") + " " + c.text("prenume")); }},
        {"Functia", "functia", 40},
        {"Suma prima", "primaneimpozabila", 24, Align::Right, amount},
        {"Semnatura", "semnatura", 34, Align::Center, {}, [](Context&) { return Value(std::string("...............")); }},
        {"Suma pe card", "primaneimpozabilacard", 24, Align::Right, amount},
        {"Rest plata", "rest", 24, Align::Right, amount},
    };
}

} // namespace

TqrStatPrimeNeimpozabile::TqrStatPrimeNeimpozabile(rr::data::Tdm& dm, rr::data::Dataset* rows)
    : ColumnStatement("qrStatPrimeNeimpozabile", dm, rows, untaxedColumns(), {"primaneimpozabila", "primaneimpozabilacard", "rest"},
                      Orientation::Landscape, 27)
{
    const double w = width();
    Band& t = *titleBand();
    t.label("numefirma", {0, 0, 160, 5}, {}).size(10).bold();
    AddPrintDate(t, {w - 60, 0, 60, 4});
    t.label("titlu", {0, 7, w, 7}, "STAT PLATA PRIME NEIMPOZABILE").size(13).bold().center();
    t.label("QRLabel9", {0, 14, w, 5}, {}).size(10).bold().center();
    t.label("QRLabel2", {0, 21, 180, 5}, {}).size(9).bold();
    // Picks the totals by their kind instead of by name, so labels and other elements of the band
    // keep their format and a total added later is covered as well. The band may be missing, hence
    // the test.
    if (Band* s = summaryBand())
        for (const auto& e : s->elements())
            if (e->kind == Element::Kind::Aggregate) e->format = Format::number(0);
    ChainBeforePrint(*this, [this] { FillCompanyName(*this, dm_); });
}

} // namespace rr::statements
