/*
 * Builds the statement of one of four checks, runs it on the shared query dm.qManevra and lays the
 * rows out as a report grouped by section. Checks 1 to 3 differ only in the condition added to a
 * common statement over the month's salary rows, while check 4 compares persons with the numbers
 * read from min.dbf. RunCorvelaCheck drives the rest: statement and parameters, open, report,
 * fillFrom, preview. The report takes its rows from the open query, so the query must stay open
 * until the preview is done. The field names in the statements and in the report's columns must
 * agree.
 */
#include "exchange/CorvelaChecks.h"

#include "attendance/AttendanceSheetTools.h"
#include "data/Dataset.h"
#include "data/DbfTable.h"
#include "data/Tdm.h"
#include "exchange/ExchangeSql.h"
#include "exchange/PieceWorkImport.h"
#include "preview/ui/PreviewForms.h"

#include <QDateTime>

#include <stdexcept>

namespace rr::exchange {

using namespace rr::preview;
using rr::data::Value;

namespace {

// Indexed by the check number itself, so the empty entry 0 only keeps check 1 at position 1.
constexpr const char* kTitles[] = {
    "",
    "Lista cu persoanele salarizate in regie care au minute acord",
    "Lista cu persoanele salarizate in acord care nu au minute acord",
    "Lista cu persoanele plecate care au minute lucrate",
    "Lista cu persoanele salarizate in acord care lipsesc din min.dbf",
};

// Ends in a blank because "from" is appended directly. The nulls become 0 here for display only;
// the conditions of the checks repeat the coalesce on the raw columns.
constexpr const char* kColumns =
    "select p.idsectie, se.denumire as sectia, se.cod, p.nume, p.prenume, p.marca, "
           "coalesce(sal.min_acord, 0) as min_acord, coalesce(sal.min_regie, 0) as min_regie, "
           "coalesce(sal.min_pauza, 0) as min_pauza, coalesce(sal.orelucrate_regie, 0) as orelucrate_regie, "
           "coalesce(sal.orelucrate, 0) as orelucrate ";

} // namespace

// The prefix is glued to each table name as it is, so it must already carry its separator.
std::string CorvelaCheckSql(int check, const std::string& p)
{
    // The inner join on salarizare leaves out persons without a salary row for the month. The
    // where clause is opened here so that each case can simply append " and ...".
    std::string sql = std::string(kColumns) + "from " + p + "sectii as se join " + p + "personal as p on se.id = p.idsectie join " +
                      p + "salarizare as sal on sal.idpers = p.id where sal.luna = :luna and sal.anul = :anul";
    switch (check) {
    case 1:
        // A person whose inacord is null counts as time-work: with null, 0 piece-work minutes and
        // 30 time-work minutes the row is listed.
        sql += " and not coalesce(p.inacord, false) and (coalesce(sal.min_acord, 0) > 0 or coalesce(sal.min_regie, 0) > 0)";
        break;
    case 2:
        sql += " and coalesce(p.inacord, false) and coalesce(sal.min_acord, 0) <= 0 and coalesce(sal.orelucrate, 0) > 0";
        break;
    case 3:
        // Minutes and hours are added only to test that something is there; the sum itself is
        // never shown.
        sql += " and se.tip = 0 and (coalesce(sal.min_acord, 0) + coalesce(sal.min_regie, 0) + coalesce(sal.min_pauza, 0) + "
               "coalesce(sal.orelucrate_regie, 0) > 0)";
        break;
    // Check 4 ends here too, since its statement comes from MissingFromMinDbfSql.
    default: throw std::invalid_argument("verificare necunoscuta");
    }
    // idsectie after code and name keeps two sections that share both from interleaving, which
    // would break the report's group into pieces. The id gives namesakes a fixed order.
    return sql + " order by se.cod, se.denumire, p.idsectie, p.nume, p.prenume, p.id";
}

std::string MissingFromMinDbfSql(const std::string& p)
{
    // An empty array lists every piece-worker of these sections, and a person whose marca is null
    // is listed too, because the comparison never comes out true. " 12a" in the file matches "12A"
    // in personal.
    return "select p.idsectie, s.denumire as sectia, s.cod, p.nume, p.prenume, p.marca from " + p + "personal as p join " + p +
           "sectii as s on p.idsectie = s.id where s.tip = 1 and coalesce(p.inacord, false) and not exists "
           "(select 1 from unnest(cast(:marci as text[])) as m(marca) where lower(btrim(m.marca)) = "
           "lower(btrim(p.marca))) order by s.cod, s.denumire, p.idsectie, p.nume, p.prenume, p.id";
}

// Entries made only of blanks are dropped because the statement trims both sides: a blank entry
// would equal a person's blank marca and keep that person off the list. The other numbers go on
// untrimmed.
std::vector<std::string> MinDbfNumbers(const std::string& folder)
{
    std::vector<std::string> numbers;
    const rr::data::DbfTable file("min", "min.dbf", folder);
    try {
        // only the numbers are looked up: the column alone, without the table's rows
        for (std::string& marca : file.columnTexts("marca"))
            if (marca.find_first_not_of(' ') != std::string::npos) numbers.push_back(std::move(marca));   // else nobody's number
    } catch (const std::exception&) {
        // The cause of the failure is replaced by the one text that callers expect.
        throw std::runtime_error(kNoMinDbf);
    }
    return numbers;
}

TqrAnomaliiCorvela::TqrAnomaliiCorvela(int check, rr::data::Dataset* rows)
    : Report("qrAnomaliiCorvela" + std::to_string(check), rows), check_(check)
{
    // Must come before kTitles[check] is read, as the number is used as an index there.
    if (check < 1 || check > 4) throw std::invalid_argument("verificare necunoscuta");
    page().setPaper(PaperSize::A4).setMargins(12.7, 12.7, 12.7, 12.7);
    const double width = page().usableWidth();

    Band& t = title(22);
    // The labels left empty here are found again by name in fillFrom, so a renamed label must be
    // changed in both places.
    t.label("numefirma", {0, 0, 120, 5}, {}).bold();
    t.label("luna", {width - 60, 0, 60, 5}, {}).right();
    t.label("QRLabel1", {0, 8, width, 8}, kTitles[check]).bold().size(12).center();

    auto rowNumber = [](Context& c) { return Value(c.row()); };
    // Check 3 has four value columns, so its name column is narrower: 14 + 58 + 4 * 28 = 184. With
    // 86 the row would take 212, wider than an upright A4 sheet.
    std::vector<Column> cols = {{"Nr.crt", "nrcrt", 14, Align::Center, Format::integer(), rowNumber},
                                {"Nume si prenume", "numele", check == 3 ? 58.0 : 86.0, Align::Left, Format{},
                                 [](Context& c) { return Value(c.text("nume") + " " + c.text("prenume")); }}};
    // This one list drives the value columns, the sums and the totals row. It stays empty for
    // check 4, which shows the personnel number instead.
    std::vector<std::pair<std::string, std::string>> values;   // field, caption
    switch (check) {
    case 1: values = {{"min_acord", "Minute acord"}, {"min_regie", "Minute regie"}}; break;
    case 2: values = {{"min_acord", "Minute acord"}}; break;
    case 3:
        values = {{"min_acord", "Min. acord"}, {"min_regie", "Min.regie diverse"}, {"min_pauza", "Min.pauza"},
                  {"orelucrate_regie", "Ore regie"}};
        break;
    default: cols.push_back({"Marca", "marca", 30, Align::Right}); break;
    }
    const double valueWidth = 28;
    for (const auto& [field, caption] : values) cols.push_back({caption, field, valueWidth, Align::Right});
    const Columns columns(cols);
    columns.titles(columnHeader(8));

    Group& g = group("sectie", "idsectie");
    Band& gh = g.header(7, "QRGroup1");
    gh.label("QRLabelSectia", {0, 1, 16, 5}, "Sectia:").italic();
    gh.field("sectia", {16, 1, width - 16, 5}).italic();

    columns.cells(detail(6));

    // Also guards values.front() below, as the list is empty for check 4. Check 2 needs no total:
    // its own condition admits only minutes of 0 or less.
    const bool totals = check == 1 || check == 3;
    Band& s = summary(totals ? 14 : 8);
    double y = 0;
    if (totals) {
        const Rect first = columns.rectOf(values.front().first, 0, 6);
        s.label("QRLabelTotal", {0, 0, first.x, 6}, check == 1 ? "Total minute" : "Total").bold().right();
        for (const auto& [field, caption] : values) {
            // The sum is registered under the same name by which the aggregate on the next line
            // looks it up.
            sum("sum_" + field, field);
            s.aggregate("sum_" + field, columns.rectOf(field, 0, 6), Format{}).right().bold().framed();
        }
        // Moves the print date below the totals row, which is 6 high; the band's height of 14
        // allows for it.
        y = 8;
    }
    s.label("QRLabelListat", {0, y, 20, 5}, "Listat la:").italic();
    s.label("datalistare", {20, y, 60, 5}, {}).italic();

    pageFooter(8).pageNumber({0, 2, width, 5}, "Pagina %1").center().italic().size(8);
}

void TqrAnomaliiCorvela::fillFrom(rr::data::Tdm& dm)
{
    if (dm.tMonitor.active() && !dm.tMonitor.isEmpty() && dm.tMonitor.hasField("numefirma"))
        label("numefirma").text = dm.tMonitor.field("numefirma").asString();
    // A month outside 1..12 falls back to entry 0 of numeLuni instead of indexing past the names.
    const int m = dm.lunaCurenta >= 1 && dm.lunaCurenta <= 12 ? dm.lunaCurenta : 0;
    label("luna").text = dm.numeLuni[m] + " - " + std::to_string(dm.anulCurent);
    const bool dated = check_ == 3 || dm.settings.DataPeListe;
    label("QRLabelListat").visible = dated;
    label("datalistare").visible = dated;
    label("datalistare").text = QDateTime::currentDateTime().toString("d/M/yyyy h:mm").toStdString();
}

void RunCorvelaCheck(rr::data::Tdm& dm, int check)
{
    auto& q = dm.qManevra;
    // The query is shared, so whatever an earlier use left open is closed before its statement
    // changes.
    q.close();
    if (check == 4) {
        // The file first: nothing is sent when it cannot be read.
        const std::vector<std::string> numbers = MinDbfNumbers(MinDbfFolder(dm));
        q.setSql(MissingFromMinDbfSql(dm.prefixSchema));
        q.paramByName("marci") = Value(detail::TextArray(numbers));
    } else {
        q.setSql(CorvelaCheckSql(check, dm.prefixSchema));
        q.paramByName("luna") = Value(dm.lunaCurenta);
        q.paramByName("anul") = Value(dm.anulCurent);
    }
    // Declared before the report, so it is destroyed after it: the report is gone before its rows
    // are closed. It also closes the query on the early return and when an exception passes.
    struct Closer {
        rr::data::Query& q;
        ~Closer() { q.close(); }
    } closer{q};
    q.open();
    if (q.isEmpty()) return;   // the preview would close at once
    TqrAnomaliiCorvela report(check, &q);
    report.fillFrom(dm);
    if (auto& hook = rr::attendance::attendanceToolsHooks().preview) hook(report);
    else rr::preview::PreviewReport(report);
}

} // namespace rr::exchange
