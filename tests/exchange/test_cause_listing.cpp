// The time of one cause of the time system day by day, on the test server as a payroll clerk:
// the records chosen in code (the slot, the month's bounds, the site, a quote in the code), the
// stored function's rows, two workstations at once, and the options menu's command with its
// cause picker, the listing read back from its PDF, "Renunta" and a database that cannot be
// read. The Access databases come from the tests' own JET 4 writer, each read back first by
// mdbtools' mdb-tables and mdb-export.

#include "attendance/AttendanceSheetForms.h"
#include "attendance/AttendanceSheetTools.h"
#include "attendance/TfMeniuPrezenta.h"
#include "attendance/TfPontajPrezenta.h"
#include "ui_TfPontajPrezenta.h"
#include "exchange/AttendanceSheetExchange.h"
#include "exchange/TfSelCausale.h"
#include "data/Connection.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "exchange/AttendanceImport.h"
#include "exchange/CauseListing.h"
#include "preview/Report.h"
#include "preview/ui/PreviewForms.h"
#include "reference/ReferenceForms.h"
#include "ui_TfMeniuPrezenta.h"
#include "ui_TfSelCausale.h"

#include "support/JetWriter.h"
#include "support/PdfReadBack.h"
#include "support/RunningProgram.h"
#include "support/WindowTesting.h"

#include <QDir>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

using namespace rr::exchange;
using rr::data::Value;

namespace {

[[maybe_unused]] const bool kAsPayrollClerk = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

struct Row {
    std::string badge, date, site;
    std::vector<std::pair<std::string, int>> causes;   // slot 0 first
    const char* amount0 = nullptr;                       // slot 0's amount as text, when given
};

// The table risultati; `textual`: its dates and amounts in text columns, so that a value
// that cannot be read can be written.
rr::test::JetTable RisultatiTable(const std::vector<Row>& rows, bool textual = false)
{
    using T = rr::test::JetColumn::Type;
    rr::test::JetTable t{"risultati",
                         {{"CODICEMECCA", T::Text, 20}, {"DATA", textual ? T::Text : T::Date}, {"CODPROFILO", T::Long},
                          {"sedeappa", T::Text, 50}},
                         {}};
    for (int k = 0; k < 10; ++k) {
        t.columns.push_back({"causale_" + std::to_string(k), T::Text, 10});
        t.columns.push_back({"risultato_" + std::to_string(k), textual ? T::Text : T::Long, 30});
    }
    for (const Row& r : rows) {
        std::vector<rr::test::JetCell> cells{r.badge, r.date, std::string("100"), r.site};
        for (std::size_t k = 0; k < 10; ++k) {
            cells.push_back(k < r.causes.size() ? r.causes[k].first : std::string("0"));
            cells.push_back(k == 0 && r.amount0 ? std::string(r.amount0)
                                                : std::to_string(k < r.causes.size() ? r.causes[k].second : 0));
        }
        t.rows.push_back(std::move(cells));
    }
    return t;
}

rr::test::JetTable CausaliTable(const std::vector<std::pair<std::string, std::string>>& causes)
{
    using T = rr::test::JetColumn::Type;
    rr::test::JetTable t{"causali", {{"codice", T::Text, 10}, {"descrizione", T::Text, 100}}, {}};
    for (const auto& [code, text] : causes) t.rows.push_back({code, text});
    return t;
}

// The database written and first read back by mdbtools' tools: its tables listed, each table
// exported with a heading and one line per row.
void WriteDatabase(const std::string& path, const std::vector<rr::test::JetTable>& tables)
{
    rr::test::WriteJetDatabase(path, tables);
    std::string names;
    for (const auto& t : tables) names += t.name + "\n";
    const auto listed = rr::test::MdbTables(path);
    ASSERT_EQ(listed.status, 0) << listed.text;
    ASSERT_EQ(listed.text, names);
    for (const auto& t : tables) {
        const auto exported = rr::test::MdbExport(path, t.name);
        ASSERT_EQ(exported.status, 0) << exported.text;
        ASSERT_EQ(std::count(exported.text.begin(), exported.text.end(), '\n'), std::ptrdiff_t(t.rows.size() + 1))
            << exported.text;
        ASSERT_EQ(exported.text.substr(0, exported.text.find('\n')).find(t.columns.front().name), 0u);
    }
}

// The rows as the listing reads them from such a database.
AccessTable Risultati(const std::vector<Row>& rows, bool textual = false)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("risultati-" + std::to_string(::getpid()) + ".mdb")).string();
    WriteDatabase(path, {RisultatiTable(rows, textual)});
    AccessTable t = ReadCauseSlots(path);
    std::filesystem::remove(path);
    return t;
}

std::string Summary(const std::vector<CauseAmount>& records)
{
    std::string s;
    for (const auto& r : records) s += (s.empty() ? "" : " ") + r.marca + "/" + std::to_string(r.day) + "/" + r.amount;
    return s;
}

TEST(CauseRecords, TheSlotOfTheCauseGivesItsAmount)
{
    const AccessTable t = Risultati({
        {"001000001", "2024-06-03", "A1", {{"1", 480}, {"2", 30}, {"7", 20}, {"C3", 45}, {"C3", 99}}},
        {"001000002", "2024-06-04", "A1", {{"C3", 60}}},
        {"001000003", "2024-06-04", "B2", {{"C3", 60}}},     // another site
        {"001000004", "2024-06-05", "A1", {{"C30", 60}}},    // another code that begins alike
        {"001000005", "2024-06-05", "A1", {{"1", 60}}},
    });
    EXPECT_EQ(Summary(ChooseCauseRecords(t, 2024, 6, "A1", "C3")), "001000001/3/45 001000002/4/60");
    EXPECT_EQ(Summary(ChooseCauseRecords(t, 2024, 6, "A1", "99")), "");   // a cause nobody used
    // A quote in the code is only a letter of it.
    const AccessTable q = Risultati({{"001000001", "2024-06-03", "A'1", {{"O'K", 15}, {"O\"K", 16}}}});
    EXPECT_EQ(Summary(ChooseCauseRecords(q, 2024, 6, "A'1", "O'K")), "001000001/3/15");
    EXPECT_EQ(Summary(ChooseCauseRecords(q, 2024, 6, "A'1", "O\"K")), "001000001/3/16");
    // A record of the cause whose date or amount cannot be read is counted, not listed.
    const AccessTable bad = Risultati({{"001000001", "2024-06-03", "A1", {{"C3", 1}}},
                                       {"001000002", "03.06.2024", "A1", {{"C3", 1}}},
                                       {"001000003", "2024-06-04", "A1", {{"C3", 0}}, "abc"},
                                       {"001000004", "2024-06-31", "A1", {{"C3", 1}}},   // a day June has not
                                       {"001000005", "2024-06-00", "A1", {{"C3", 1}}},
                                       {"001000006", "2024-13-01", "A1", {{"C3", 1}}},
                                       {"001000007", "2023-02-29", "A1", {{"C3", 1}}},
                                       {"001000008", "2024-02-29", "A1", {{"C3", 1}}}},  // another month
                                      true);
    int unreadable = -1;
    EXPECT_EQ(Summary(ChooseCauseRecords(bad, 2024, 6, "A1", "C3", &unreadable)), "001000001/3/1");
    EXPECT_EQ(unreadable, 6);
}

TEST(CauseRecords, TheMonthRunsFromItsFirstToItsLastDay)
{
    struct Case {
        int year, month, last;
        std::string before, first, lastDay, after;
    } cases[] = {
        {2023, 2, 28, "2023-01-31", "2023-02-01", "2023-02-28", "2023-03-01"},
        {2024, 2, 29, "2024-01-31", "2024-02-01", "2024-02-29", "2024-03-01"},
        {2024, 4, 30, "2024-03-31", "2024-04-01", "2024-04-30", "2024-05-01"},
        {2024, 12, 31, "2024-11-30", "2024-12-01", "2024-12-31", "2025-01-01"},
    };
    for (const Case& c : cases) {
        const AccessTable t = Risultati({{"001000001", c.before, "A1", {{"5", 1}}},
                                         {"001000001", c.first, "A1", {{"5", 2}}},
                                         {"001000001", c.lastDay, "A1", {{"5", 3}}},
                                         {"001000001", c.after, "A1", {{"5", 4}}}});
        EXPECT_EQ(Summary(ChooseCauseRecords(t, c.year, c.month, "A1", "5")),
                  "001000001/1/2 001000001/" + std::to_string(c.last) + "/3")
            << c.year << "-" << c.month;
    }
}

class CauseListingTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        ASSERT_FALSE(co().role().empty());
        dm().setWorkingMonth(6, 2024);
        section = co().addSection("ATELIER");
        people = co().addEmployees(section, 3);   // marca 1, 2, 3
        co().exec("update :schema.personal set marca = '12' where id = " + std::to_string(people[1]));
        co().exec("delete from :schema.arhiva");
        co().exec("delete from :schema.contracte_cercetare");
        co().exec("insert into :schema.contracte_cercetare (numar) values ('A1'), ('B2')");
        dir = std::filesystem::path(co().folder()) / "time system";
        std::filesystem::create_directories(dir);
        mdb = (dir / "Prezenta.mdb").string();
        std::ofstream(std::filesystem::path(co().folder()) / "app.ini")
            << "[Configurari]\nfirma=1\nid_firma=0\nRisultati=" << mdb << "\n";
        writeDatabase({{"C1", "ORE LUCRATE"}, {"C3", "CONCEDIU"}, {"O'K", "CU APOSTROF"}},
                      {
                          {"001000001", "2024-06-03", "A1", {{"1", 480}, {"2", 30}, {"7", 20}, {"C3", 90}}},
                          {"001000001", "2024-06-03", "A1", {{"C3", 45}}},   // the same day: added up
                          {"001000001", "2024-06-30", "A1", {{"C1", 480}}},
                          {"001000012", "2024-06-04", "A1", {{"C3", 60}, {"C1", 420}}},
                          {"001000099", "2024-06-05", "A1", {{"C3", 30}}},   // nobody's code
                          {"001000003", "2024-06-05", "B2", {{"C3", 600}}},  // another site
                          {"001000003", "2024-07-01", "A1", {{"C3", 600}}},  // another month
                          {"001000003", "2024-06-07", "A1", {{"0", 0}, {"O'K", 75}}},
                      });
    }
    void TearDown() override
    {
        rr::attendance::attendanceToolsHooks().preview = {};
        std::filesystem::remove_all(dir);
        std::ofstream(std::filesystem::path(co().folder()) / "app.ini") << rr::test::kDefaultAppIni;
        CompanyWindowTest::TearDown();
    }
    void writeDatabase(const std::vector<std::pair<std::string, std::string>>& causes, const std::vector<Row>& rows)
    {
        WriteDatabase(mdb, {RisultatiTable(rows), CausaliTable(causes)});
    }
    // The listing's rows: "nume|marca|the days that are not null as day=hours".
    std::vector<std::string> listing(const std::string& cause, const std::string& site = "A1")
    {
        auto& q = dm().qManevra;
        ListCauseRecords(dm(), mdb, 2024, 6, site, cause, q);
        std::vector<std::string> out;
        for (q.first(); !q.eof(); q.next()) {
            std::string line = q.field("nume").asString() + "|" + q.field("marca").asString() + "|";
            for (int d = 1; d <= 31; ++d)
                if (!q.field("zl" + std::to_string(d)).isNull())
                    line += std::to_string(d) + "=" + q.field("zl" + std::to_string(d)).asString() + " ";
            out.push_back(line);
        }
        q.close();
        return out;
    }

    long long section = 0;
    std::vector<long long> people;
    std::filesystem::path dir;
    std::string mdb;
};

TEST_F(CauseListingTest, TheFunctionListsEachPersonsHoursByDay)
{
    const std::vector<std::string> expected = {
        "001000099|001000099|5=0.50 ",          // under the code itself
        "NUME1 PRENUME1|1|3=2.25 ",             // 90 + 45 minutes of the same day
        "NUME2 PRENUME2|12|4=1.00 ",
    };
    EXPECT_EQ(listing("C3"), expected);
    // A second run gives the same: arhiva holds this listing's records only.
    EXPECT_EQ(listing("C3"), expected);
    EXPECT_EQ(co().count("arhiva"), 4);
    EXPECT_EQ(listing("O'K"), std::vector<std::string>{"NUME3 PRENUME3|3|7=1.25 "});
    EXPECT_EQ(listing("C1"), (std::vector<std::string>{"NUME1 PRENUME1|1|30=8.00 ", "NUME2 PRENUME2|12|4=7.00 "}));
    EXPECT_TRUE(listing("NIMIC").empty());
    EXPECT_EQ(co().count("arhiva"), 0);
    EXPECT_EQ(listing("C3", "B2"), std::vector<std::string>{"NUME3 PRENUME3|3|5=10.00 "});
}

TEST_F(CauseListingTest, AFileCutShortRollsTheListingBackWhole)
{
    const auto before = listing("C3");
    ASSERT_EQ(co().count("arhiva"), 4);
    // Records of the cause over many pages, the file then cut short by its last two pages: the
    // rows read before the cut were already sent into arhiva when the missing pages are found.
    std::vector<Row> rows;
    for (int i = 0; i < 3000; ++i) {
        char badge[16];
        std::snprintf(badge, sizeof badge, "001%06d", 100 + i);
        rows.push_back({badge, "2024-06-1" + std::to_string(i % 10), "A1", {{"C3", 30}}});
    }
    WriteDatabase(mdb, {RisultatiTable(rows)});   // its pages last in the file
    std::filesystem::resize_file(mdb, std::filesystem::file_size(mdb) - 2 * 4096);
    auto& q = dm().qManevra;
    try {
        ListCauseRecords(dm(), mdb, 2024, 6, "A1", "C3", q);
        FAIL() << "a file cut short was listed";
    } catch (const ImportError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(std::string(kAccessNotOpened) + "\nTabela risultati are 3000 randuri", 0), 0u)
            << e.what();
    }
    EXPECT_FALSE(q.active());
    // arhiva as the earlier listing left it, and the connection takes the next listing.
    EXPECT_EQ(co().count("arhiva"), 4);
    EXPECT_EQ(co().count("arhiva", "marca = '001000100'"), 0);
    rows.resize(10);
    writeDatabase({{"C3", "CONCEDIU"}}, rows);
    EXPECT_EQ(listing("C3").size(), 10u);
    EXPECT_EQ(co().count("arhiva"), 10);
    EXPECT_FALSE(before.empty());
}

TEST_F(CauseListingTest, TheRecordsAreWrittenAsTheServerReadsTheirText)
{
    // Dates and amounts in text columns, each written into arhiva as the server itself reads
    // the same text: plain numbers, signs, points, zeros, many digits; then amounts with blanks
    // or an exponent, after which the rest of the records go as text.
    const std::vector<std::pair<std::string, std::string>> plain = {
        {"2024-06-01", "45"},  {"2024-06-02", "-7"},     {"2024-06-03", "+3"},         {"2024-06-04", "0"},
        {"2024-06-05", "-0"},  {"2024-06-06", "1.50"},   {"2024-06-07", ".5"},         {"2024-06-08", "5."},
        {"2024-06-09", "0.0005"}, {"2024-06-10", "00012.3400"}, {"2024-06-11", "123456789012.123456789"},
        {"2024-06-12", "-0.000"}, {"2024-06-13", "10000"}, {"2024-06-30", "99990.0001"}, {"2024-06-14", ""}};
    auto run = [&](const std::vector<std::pair<std::string, std::string>>& records) {
        std::vector<Row> rows;
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < records.size(); ++i) {
            char badge[16];
            std::snprintf(badge, sizeof badge, "001%06zu", 100 + i);
            rows.push_back({badge, records[i].first, "A1", {{"C3", 0}}, records[i].second.c_str()});
        }
        WriteDatabase(mdb, {RisultatiTable(rows, true)});
        auto& q = dm().qManevra;
        int unreadable = -1;
        ListCauseRecords(dm(), mdb, 2024, 6, "A1", "C3", q, &unreadable);
        q.close();
        EXPECT_EQ(unreadable, 0);
        ASSERT_EQ(co().count("arhiva"), long(records.size()));
        for (std::size_t i = 0; i < records.size(); ++i) {
            const std::string badge = rows[i].badge;
            const std::string amount = records[i].second.empty() ? "0" : records[i].second;
            EXPECT_EQ(co().scalar("select data::text || ' ' || minute::text from :schema.arhiva where marca = $1", {Value(badge)}),
                      co().scalar("select $1::date::text || ' ' || $2::numeric::text", {Value(records[i].first), Value(amount)}))
                << records[i].first << " " << records[i].second;
        }
    };
    run(plain);
    auto mixed = plain;
    mixed.insert(mixed.begin() + 3, {"2024-06-15", " 8"});
    mixed.insert(mixed.begin() + 5, {"2024-06-16", "2e1"});
    mixed.push_back({"2024-06-17", "1.5E-2"});
    run(mixed);
}

TEST_F(CauseListingTest, CodesThatNameNoNumberAreListedUnderThemselves)
{
    // Rows as any writer may leave them: no code, codes that are not "001" and six digits, a
    // day without minutes, a day without a date, beside enough records for the server to join
    // the codes to the employees by hashing.
    co().exec("insert into :schema.arhiva (marca, data, minute) values (null, '2024-06-02', 30), ('X3', '2024-06-02', 60), "
              "('0010000001', '2024-06-03', 90), ('001', '2024-06-03', 15), ('001000001', '2024-06-03', 120), "
              "('001000001', '2024-06-03', null), ('001000001', '2024-06-04', null), ('001000001', null, 600), "
              "('001000012', '2024-06-02', 0.6), ('001000002', '2024-06-02', 0.3)");
    co().exec("insert into :schema.arhiva (marca, data, minute) select '001' || lpad(g::text, 6, '0'), date '2024-06-01' + g % 30, 60 "
              "from generate_series(100, 3100) g");
    const std::string sql = "select string_agg(nume || '|' || marca || '|' || coalesce(zl2::text, '-') || '|' || "
                            "coalesce(zl3::text, '-') || '|' || coalesce(zl4::text, '-'), ' ' order by nume collate \"C\", marca collate \"C\") "
                            "from :schema.prezenta_pe_causale() where marca !~ '^001[0-9]{6}$' or marca ~ '^0010000[0-9]{2}$'";
    EXPECT_EQ(co().scalar(sql), "||0.50|-|- 001|001|-|0.25|- 0010000001|0010000001|-|1.50|- "
                                "001000002|001000002|0.01|-|- NUME1 PRENUME1|1|-|2.00|0.00 NUME2 PRENUME2|12|0.01|-|- X3|X3|1.00|-|-");
    EXPECT_EQ(co().scalar("select count(*) from :schema.prezenta_pe_causale()"), "3008");
}

TEST_F(CauseListingTest, TheSumsOfParallelWorkersAddUpAsOneProcessWould)
{
    // Records of 1,500 codes over the pages of a larger arhiva, each day of a code written in
    // four passes far apart (so that several workers each add up a part of it): whole minutes,
    // three decimals, no minutes, negatives; two employees' codes, a code that is nobody's, a
    // day 31 and a record of another month (listed by its day, as always).
    for (int pass = 0; pass < 4; ++pass) {
        const std::string minute[] = {"30", "0.125", "null", "case when g % 7 = 0 then -15 else 45.5 end"};
        co().exec("insert into :schema.arhiva (marca, data, minute) "
                  "select '001' || lpad(g::text, 6, '0'), date '2024-05-01' + (g + k * 5) % 31, " + minute[pass] +
                  " from generate_series(100, 1599) g, generate_series(0, 5) k");
        co().exec("insert into :schema.arhiva (marca, data, minute) values ('001000001', '2024-05-31', 20), "
                  "('001000012', '2024-05-02', 1.5), ('X3', '2024-06-02', 60)");
    }
    // Each day's hours as a plain sum by code and day, the employees' codes under their numbers.
    const std::string reference =
        "select case coalesce(marca, '') when '001000001' then '1' when '001000012' then '12' else coalesce(marca, '') end, "
        "date_part('day', data)::integer, round(sum(coalesce(minute, 0)) / 60.0, 2) from :schema.arhiva "
        "where data is not null group by 1, 2";
    std::string days = "p.zl1";
    for (int d = 2; d <= 31; ++d) days += ", p.zl" + std::to_string(d);
    const std::string listed = "select p.marca, d.zi::integer, d.ore from :schema.prezenta_pe_causale() p "
                               "cross join lateral unnest(array[" + days + "]) with ordinality d(ore, zi) where d.ore is not null";
    const std::string differences = "select (select count(*) from (" + listed + " except all " + reference + ") a) + "
                                    "(select count(*) from (" + reference + " except all " + listed + ") b)";
    // As the clerk, on the listing's own connection.
    const auto onClerk = [&](std::string sql) {
        for (std::size_t at = sql.find(":schema."); at != std::string::npos; at = sql.find(":schema.", at))
            sql.replace(at, 8, dm().prefixSchema);
        return dm().db.exec(sql).scalar().value_or("");
    };
    ASSERT_EQ(onClerk("select count(*) from (" + reference + ") r"), "9003");
    // Workers planned even for this size (their start costs nothing), then the process alone.
    onClerk("set parallel_setup_cost = 0");
    onClerk("set parallel_tuple_cost = 0");
    EXPECT_EQ(onClerk(differences), "0");
    EXPECT_EQ(onClerk("select string_agg(coalesce(zl2::text, '-') || ' ' || coalesce(zl31::text, '-'), ' ' order by marca) "
                      "from :schema.prezenta_pe_causale() where marca in ('1', '12', 'X3')"),
              "- 1.33 0.10 - 4.00 -");
    onClerk("set max_parallel_workers = 0");
    EXPECT_EQ(onClerk(differences), "0");
    onClerk("reset max_parallel_workers");
    // The plan of the function's query shares the sums among workers.
    auto& su = co().setupDb();
    su.exec("load 'auto_explain'");
    su.exec("set auto_explain.log_min_duration = 0; set auto_explain.log_nested_statements = on; "
            "set auto_explain.log_level = warning; set parallel_setup_cost = 0; set parallel_tuple_cost = 0");
    su.takeWarnings();
    su.exec("select count(*) from " + dm().prefixSchema + "prezenta_pe_causale()");
    su.exec("set auto_explain.log_min_duration = -1; reset parallel_setup_cost; reset parallel_tuple_cost");
    const auto plans = su.takeWarnings();
    EXPECT_TRUE(std::any_of(plans.begin(), plans.end(), [](const std::string& p) {
        return p.find("Partial HashAggregate") != std::string::npos || p.find("Partial GroupAggregate") != std::string::npos;
    })) << (plans.empty() ? std::string("no plan") : plans.front());
    onClerk("reset parallel_setup_cost");
    onClerk("reset parallel_tuple_cost");
}

TEST_F(CauseListingTest, TwoWorkstationsListingAtOnceEachPrintTheirOwn)
{
    // The other workstation's listing is under way: arhiva locked, emptied and filled by it.
    rr::data::Connection other;
    other.open(co().userParams());
    other.begin();
    const std::string p = dm().prefixSchema;
    other.exec("lock table " + p + "arhiva in exclusive mode");
    other.exec("delete from " + p + "arhiva");
    other.exec("insert into " + p + "arhiva (marca, data, minute) values ('001000003', '2024-06-09', 120)");
    std::vector<std::string> mine;
    std::thread workstation([&] { mine = listing("C1"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));   // lets ours reach the lock
    auto theirs = other.exec("select nume || '|' || coalesce(zl9::text, '') from " + p + "prezenta_pe_causale()");
    ASSERT_EQ(theirs.rows(), 1);
    EXPECT_EQ(theirs.text(0, 0), "NUME3 PRENUME3|2.00");
    other.commit();
    workstation.join();
    EXPECT_EQ(mine, (std::vector<std::string>{"NUME1 PRENUME1|1|30=8.00 ", "NUME2 PRENUME2|12|4=7.00 "}));
}

void RegisterForms()
{
    rr::attendance::RegisterAttendanceSheetForms();
    rr::exchange::RegisterAttendanceSheetExchangeForms();
    rr::preview::RegisterPreviewForms();
    rr::reference::RegisterReferenceForms();
}

TEST_F(CauseListingTest, TheMenuListsTheChosenCauseOfTheSite)
{
    rr::test::RunningProgram running(co(), RegisterForms);
    auto& forms = rr::attendance::attendanceSheetForms();
    ASSERT_NE(forms.fMeniuPrezenta, nullptr);
    ASSERT_NE(rr::exchange::attendanceSheetExchangeForms().fSelCausale, nullptr);
    auto* menu = forms.fMeniuPrezenta;
    dm().Corvela = false;
    menu->UpdateButtons();
    EXPECT_FALSE(menu->ui()->JvXPButton10->isEnabled());   // only under the switch
    dm().Corvela = true;
    if (dm().tContrateCercetare.active()) dm().tContrateCercetare.refresh();
    else dm().tContrateCercetare.open();
    ASSERT_TRUE(dm().tContrateCercetare.locate("numar", {std::string("A1")}));
    co().exec("insert into :schema.arhiva (marca, data, minute) values ('x', '2024-06-01', 1)");

    int shown = 0;
    std::string text;
    rr::attendance::attendanceToolsHooks().preview = [&](rr::preview::Report& r) {
        ++shown;
        const auto path = std::filesystem::path(QDir::tempPath().toStdString()) / "rr_cause_listing.pdf";
        r.writePdf(path.string());
        text = rr::test::pdfText(path);
        return 1;
    };
    auto runMenu = [&](const std::function<void(rr::exchange::TfSelCausale&)>& inPicker) {
        rr::test::whenShown<rr::exchange::TfSelCausale>(inPicker);
        rr::test::runModal(
            *menu,
            [&] {
                ASSERT_TRUE(menu->ui()->JvXPButton10->isEnabled());
                menu->ui()->JvXPButton10->click();
            },
            false);
        rr::test::settle();
    };
    // "Renunta": nothing printed, arhiva as it was.
    runMenu([&](rr::exchange::TfSelCausale& picker) {
        EXPECT_EQ(picker.ui()->DBGrid1->rowCount(), 3);
        rr::test::screenshot(picker, "TfSelCausale");
        picker.ui()->JvXPButton2->click();
    });
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(co().count("arhiva"), 1);
    // The second cause, "De Acord".
    runMenu([&](rr::exchange::TfSelCausale& picker) {
        picker.ui()->DBGrid1->setCurrentCell(1, 0);
        picker.ui()->JvXPButton1->click();
    });
    EXPECT_EQ(shown, 1);
    for (const char* t : {"Lista personal", "C3 - CONCEDIU", "Sectia:", "A1", "Nr.crt", "Nume", "Marca", "Ore zilnice", "31",
                          "NUME1 PRENUME1", "2.25", "NUME2 PRENUME2", "1.00", "001000099", "0.50", "Pagina: 1"})
        EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text;
    EXPECT_EQ(text.find("NUME3"), std::string::npos);
    EXPECT_EQ(co().count("arhiva"), 4);
    EXPECT_FALSE(forms.fPontajPrezenta->ui()->pb->isVisible());
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().front();

    // A database that cannot be read: "Conectarea a esuat!", no picker, arhiva untouched.
    std::ofstream(mdb) << "NOT-A-DATABASE";
    rr::test::runModal(
        *menu, [&] { menu->ui()->JvXPButton10->click(); }, false);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text.rfind("Conectarea a esuat!", 0), 0u) << dialogs.shown()[0].text;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(co().count("arhiva"), 4);
    dm().Corvela = false;
    dm().tContrateCercetare.close();
}

} // namespace
