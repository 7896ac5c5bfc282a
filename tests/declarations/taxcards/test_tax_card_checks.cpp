// The checks and corrections of the working year's pay lines on the real server as a payroll
// clerk: the months outside activity as a table of hiring and leaving dates (the clearing and
// check 1 agree with the months-of-activity rule), check_cui over valid and wrong codes, the
// checks' rows and a run after one that failed midway, the tax list's three kinds, the
// completion with an empty stimulente, a fault injected into each correction leaving every row
// as it was, other years untouched, the closed months of the working year taking the tax-card
// columns only, and the bordereau's figures and address.

#include "declarations/taxcards/TaxCardChecks.h"
#include "declarations/taxcards/TaxCards.h"

#include "support/CompanyFixture.h"

#include "data/Connection.h"
#include "data/DbError.h"
#include "data/Tdm.h"

#include <gtest/gtest.h>

#include <functional>

using namespace rr::declarations::taxcards;
using rr::test::OpenCompany;
using rr::test::UserKind;

namespace {

OpenCompany& co()
{
    static OpenCompany company("taxchecks", rr::test::kDefaultAppIni, UserKind::PayrollClerk);
    return company;
}

// A valid personal numeric code from its first twelve digits.
std::string Cnp(const std::string& twelve)
{
    static const int w[] = {2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9};
    int s = 0;
    for (int i = 0; i < 12; ++i) s += (twelve[std::size_t(i)] - '0') * w[i];
    const int c = s % 11 == 10 ? 1 : s % 11;
    return twelve + std::to_string(c);
}

std::string Quoted(const std::string& date) { return date.empty() ? "null" : "'" + date + "'"; }

class TaxCardChecksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        co().reset();
        co().dm().setWorkingMonth(12, 2021);
        section = co().addSection("SECTIA A");
    }

    long long person(const std::string& nume, const std::string& hired, const std::string& left, bool base = true,
                     const std::string& tip = "2", const std::string& cnp = "1800101123451")
    {
        return std::stoll(co().scalar(
            "insert into :schema.personal (nume, prenume, cnp, idsectie, sedepuneff, arefunctiedebaza, tipvenitff2, "
            "dataangajarii, dataplecarii, idcompartiment, idformatie) values ('" + nume + "', 'P', '" + cnp + "', " +
            std::to_string(section) + ", true, " + (base ? "true" : "false") + ", " + tip + ", " + Quoted(hired) + ", " +
            Quoted(left) + ", -1, -1) returning id"));
    }
    // Twelve pay lines of the year with amounts, and and those of another year.
    void year(long long id, int anul = 2021)
    {
        co().exec("insert into :schema.salarizare (idpers, luna, anul, tb, venitnet, deducere, altededuceri, venitdebaza, "
                  "impozit, salbrut, stimulente) select " + std::to_string(id) + ", m, " + std::to_string(anul) +
                  ", 1000, 900, 300, 20, 580, 93, 1000, 0 from generate_series(1, 12) m");
    }
    // The months (1..12) of 2021 whose tax-card amounts are all 0, as X; the others as '.'.
    std::string cleared(long long id)
    {
        return co().scalar("select string_agg(case when tb = 0 and venitnet = 0 and deducere = 0 and altededuceri = 0 and "
                           "venitdebaza = 0 and impozit = 0 then 'X' else '.' end, '' order by luna) from :schema.salarizare "
                           "where anul = 2021 and idpers = " + std::to_string(id));
    }
    std::string snapshot()
    {
        return co().scalar("select md5(string_agg(s::text, '|' order by s.id)) from :schema.salarizare s") + "/" +
               co().scalar("select md5(string_agg(p::text, '|' order by p.id)) from :schema.personal p");
    }

    long long section = 0;
};

std::string Expected(const std::string& hired, const std::string& left)
{
    const MonthRange r = MonthsOfActivity(2021, ParseDate(hired), ParseDate(left));
    std::string s;
    for (int m = 1; m <= 12; ++m) s += m >= r.first && m <= r.last ? '.' : 'X';
    return s;
}

struct ActivityCase {
    const char *hired, *left, *cleared;
} const kActivity[] = {
    {"2021-03-15", "", "XX.........."},            // hired in the year: January and February
    {"2019-01-10", "2021-06-30", "......XXXXXX"},  // leaving in June: July to December
    {"2019-01-10", "2023-02-01", "............"},  // leaving in a later year: nothing
    {"2020-09-01", "2021-04-12", "....XXXXXXXX"},  // hired in September earlier, leaving in April
    {"2022-02-01", "", "XXXXXXXXXXXX"},            // hired after the year: every month
    {"2019-06-01", "2020-05-31", "............"},  // left before the year: the rule keeps December
    {"", "", "............"},
    {"1899-12-30", "1899-12-30", "............"},  // the zero dates count as none
};

} // namespace

TEST_F(TaxCardChecksTest, ClearingFollowsTheMonthsOfActivityAndLeavesOtherYears)
{
    std::vector<long long> ids;
    for (const ActivityCase& c : kActivity) {
        ids.push_back(person("P" + std::to_string(ids.size()), c.hired, c.left));
        year(ids.back());
        year(ids.back(), 2022);
        EXPECT_EQ(Expected(c.hired, c.left), c.cleared) << c.hired << " " << c.left;
    }
    const long long outside = person("AFARA", "2019-01-01", "", false);
    year(outside);
    year(outside, 2022);
    const std::string before2022 =
        co().scalar("select md5(string_agg(s::text, '|' order by s.id)) from :schema.salarizare s where anul = 2022");
    std::vector<std::pair<int, int>> steps;
    ClearOutsideActivity(co().dm(), [&](int d, int t) { steps.emplace_back(d, t); });
    EXPECT_EQ(steps.back(), std::make_pair(2, 2));
    for (std::size_t k = 0; k < ids.size(); ++k)
        EXPECT_EQ(cleared(ids[k]), kActivity[k].cleared) << kActivity[k].hired << " " << kActivity[k].left;
    // outside the base function: the other deductions 0 in every month of the year only
    EXPECT_EQ(co().scalar("select sum(altededuceri) from :schema.salarizare where anul = 2021 and idpers = " +
                          std::to_string(outside)),
              "0");
    EXPECT_EQ(co().scalar("select md5(string_agg(s::text, '|' order by s.id)) from :schema.salarizare s where anul = 2022"),
              before2022);
}

TEST_F(TaxCardChecksTest, CheckOneListsTheSamePersonsAsTheRule)
{
    std::vector<std::string> expected;
    int k = 0;
    for (const ActivityCase& c : kActivity) {
        const std::string name = "P" + std::to_string(k++);
        year(person(name, c.hired, c.left));
        if (std::string(c.cleared).find('X') != std::string::npos) expected.push_back(name + " P");
    }
    // hired in March of an earlier year with a January amount: not listed
    year(person("EARLIER", "2019-03-01", ""));
    ASSERT_EQ(FillTaxCardChecks(co().dm().db, co().prefix(), 2021), long(expected.size()));
    const rr::data::Result r = co().dm().db.exec(std::string(kVerifSql));
    std::vector<std::string> got;
    for (int i = 0; i < r.rows(); ++i) {
        got.push_back(r.text(i, r.columnIndex("nume")));
        EXPECT_EQ(r.text(i, r.columnIndex("suma")), "X");
        EXPECT_EQ(r.text(i, r.columnIndex("sectia")), "SECTIA A");
    }
    EXPECT_EQ(got, expected);
    DropVerif(co().dm().db);
}

TEST_F(TaxCardChecksTest, TheChecksRowsAndARunAfterAFailedOne)
{
    const long long both = person("AMBELE", "2021-03-01", "");
    year(both);
    co().exec("update :schema.salarizare set impozit = -5 where luna in (4, 5) and idpers = " + std::to_string(both));
    person("FARATIP", "2019-01-01", "", false, "null");
    const long long fine = person("BUN", "2019-01-01", "");
    year(fine);
    // a failed run left its table behind (with rows of its own)
    co().dm().db.exec("create temporary table verif (id smallint, nume text)");
    co().dm().db.exec("insert into pg_temp.verif values (1, 'VECHI')");
    EXPECT_EQ(FillTaxCardChecks(co().dm().db, co().prefix(), 2021), 3);
    const rr::data::Result r = co().dm().db.exec(std::string(kVerifSql));
    std::vector<std::string> rows;
    for (int i = 0; i < r.rows(); ++i)
        rows.push_back(r.text(i, r.columnIndex("nume")) + ":" + r.text(i, r.columnIndex("suma")) +
                       r.text(i, r.columnIndex("venit")) + r.text(i, r.columnIndex("negativ")));
    EXPECT_EQ(rows, (std::vector<std::string>{"AMBELE P:X", "FARATIP P:X", "AMBELE:X"}));
    DropVerif(co().dm().db);
    EXPECT_EQ(co().dm().db.exec("select to_regclass('pg_temp.verif') is null").text(0, 0), "t");
}

TEST_F(TaxCardChecksTest, CheckCuiAndTheInvalidCodes)
{
    struct Case {
        std::string code;
        bool valid;
    } cases[] = {
        {Cnp("180010112345"), true},
        {Cnp("298123104567"), true},
        {Cnp("180010112345").substr(0, 12) + char('0' + (Cnp("180010112345")[12] - '0' + 1) % 10), false},
        {"180010112345", false},                // twelve digits
        {Cnp("180010112345") + "0", false},     // fourteen
        {"18001011234A5", false},               // a letter
        {"", false},
        {"RO18547290", false},                  // a fiscal code with its prefix is letters
        {"18547290", true},                     // key 753217532
        {"18547291", false},
        {"1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(co().scalar("select " + co().prefix() + "check_cui($1)", {c.code}), c.valid ? "t" : "f") << c.code;
    person("BUN", "", "", true, "2", Cnp("180010112345"));
    person("RAU", "", "", true, "2", "1800101123459");
    const rr::data::Result r = co().dm().db.exec(InvalidEmployeeCnpSql(co().prefix()));
    ASSERT_EQ(r.rows(), 1);
    EXPECT_EQ(r.text(0, 0), "RAU P");
    EXPECT_EQ(r.text(0, 2), "SECTIA A");
}

TEST_F(TaxCardChecksTest, TheTaxListsThreeKinds)
{
    const long long a = person("A", "2019-01-01", "");
    year(a);
    const long long b = co().addSection("SECTIA B");
    const long long c = person("C", "2019-01-01", "");
    co().exec("update :schema.personal set idsectie = " + std::to_string(b) + " where id = " + std::to_string(c));
    year(c);
    const long long dda = std::stoll(co().scalar("insert into :schema.dda (nume) values ('CONVENTIE') returning id"));
    co().exec("insert into :schema.sdda (idpers, luna, anul, venit, bazaimpozit, impozit) values (" + std::to_string(dda) +
              ", 3, 2021, 500, 450, 45)");
    co().exec("delete from :schema.salarizare where luna = 3 and anul = 2021");
    auto rows = [&](TaxListKind kind) {
        const rr::data::Result r = co().dm().db.exec(TaxListSql(co().prefix(), 5, 2021, kind));
        std::vector<std::string> out;
        for (int i = 0; i < r.rows(); ++i)
            out.push_back(r.text(i, r.columnIndex("idsectie")) + ":" + r.text(i, r.columnIndex("den_luna")) + ":" +
                          r.text(i, r.columnIndex("tb")) + ":" + r.text(i, r.columnIndex("impozit")));
        return out;
    };
    EXPECT_EQ(rows(TaxListKind::Company),
              (std::vector<std::string>{"0:Ianuarie:2000:186", "0:Februarie:2000:186", "0:Aprilie:2000:186",
                                        "0:Mai:2000:186"}));
    // March was paid only to the civil-contract person
    EXPECT_EQ(rows(TaxListKind::WithConventions),
              (std::vector<std::string>{"0:Ianuarie:2000:186", "0:Februarie:2000:186", "0:Martie:500:45",
                                        "0:Aprilie:2000:186", "0:Mai:2000:186"}));
    const std::string s1 = std::to_string(section), s2 = std::to_string(b);
    EXPECT_EQ(rows(TaxListKind::BySection),
              (std::vector<std::string>{s1 + ":Ianuarie:1000:93", s1 + ":Februarie:1000:93", s1 + ":Aprilie:1000:93",
                                        s1 + ":Mai:1000:93", s2 + ":Ianuarie:1000:93", s2 + ":Februarie:1000:93",
                                        s2 + ":Aprilie:1000:93", s2 + ":Mai:1000:93"}));
}

TEST_F(TaxCardChecksTest, CompletionFillsEmptiesAndRecomputesTheGrossOfTheYear)
{
    const long long a = person("A", "2019-01-01", "");
    year(a);
    year(a, 2022);
    co().exec("update :schema.salarizare set stimulente = null, salbrut = 1500, venitaltaunitate = 7, suma_cml = 2, "
              "valoare_tichete = 30, tichete_cadou_salariati = null where luna = 2");
    co().exec("update :schema.personal set nrcopii = null where id = " + std::to_string(a));
    const CompletionColumns cols = LoadCompletionColumns(co().dm().db, co().prefix());
    for (const std::string& n : cols.salarizare) EXPECT_EQ(n.find("id"), std::string::npos) << n;
    EXPECT_NE(std::find(cols.salarizare.begin(), cols.salarizare.end(), "stimulente"), cols.salarizare.end());
    CompleteGrossIncome(co().dm());
    EXPECT_EQ(co().scalar("select stimulente || '/' || tb from :schema.salarizare where anul = 2021 and luna = 2"),
              "0/1535");
    EXPECT_EQ(co().scalar("select tb from :schema.salarizare where anul = 2021 and luna = 3"), "1000");
    // the year after untouched
    EXPECT_EQ(co().scalar("select coalesce(stimulente::text, 'null') || '/' || tb from :schema.salarizare where anul = 2022 "
                          "and luna = 2"),
              "null/1000");
    // the employee's own columns are not the completion's
    EXPECT_EQ(co().scalar("select coalesce(nrcopii::text, 'null') from :schema.personal where id = " + std::to_string(a)),
              "null");
}

// "Doriti completarea venitului brut in fisele fiscale?" changes the gross of the year's pay
// lines and their empty amounts, nothing else: the employees' rows are the same (digest), the
// pay lines differ only in tb and in empties become 0, and "Verificare fise" still finds the
// person outside the base function without an income type (check 2).
TEST_F(TaxCardChecksTest, TheCompletionChangesOnlyWhatItsQuestionSays)
{
    const long long a = person("A", "2019-01-01", "");
    const long long b = person("B", "2019-01-01", "", false, "null");
    year(a);
    year(b);
    year(a, 2022);
    // empties among the employees' numeric columns and the pay lines' amounts
    co().exec("update :schema.personal set nrcopii = null, tipvenitff2 = null where id = " + std::to_string(b));
    co().exec("update :schema.salarizare set stimulente = null, venitaltaunitate = null, salbrut = 1200, valoare_tichete = 40 "
              "where luna in (2, 7)");
    const std::string employees = "select md5(string_agg(p::text, '|' order by p.id)) from :schema.personal p";
    // every column of the pay lines but tb, a 0 and an empty counting alike
    const std::string lines =
        "select md5(string_agg(coalesce((select jsonb_object_agg(k, v order by k) from jsonb_each(to_jsonb(s) - 'tb') as e(k, v) "
        "where v not in ('0'::jsonb, 'null'::jsonb))::text, ''), '|' order by s.id)) from :schema.salarizare s";
    const std::string beforeEmployees = co().scalar(employees), beforeLines = co().scalar(lines);
    const std::string otherYear = co().scalar("select md5(string_agg(s::text, '|' order by s.id)) from :schema.salarizare s where anul = 2022");

    EXPECT_GT(CompleteGrossIncome(co().dm()), 0);

    EXPECT_EQ(co().scalar(employees), beforeEmployees) << "no employee column changed";
    EXPECT_EQ(co().scalar(lines), beforeLines) << "the pay lines changed in tb and empties only";
    EXPECT_EQ(co().scalar("select md5(string_agg(s::text, '|' order by s.id)) from :schema.salarizare s where anul = 2022"), otherYear);
    EXPECT_EQ(co().scalar("select count(*) from :schema.salarizare where anul = 2021 and (stimulente is null or venitaltaunitate is null)"),
              "0");
    // the gross by hand: 1200 + 0 + 0 + 40 in February and July, 1000 elsewhere
    EXPECT_EQ(co().scalar("select string_agg(luna || ':' || tb, ',' order by luna) from :schema.salarizare where anul = 2021 "
                          "and idpers = " + std::to_string(b) + " and luna in (1, 2, 7)"),
              "1:1000,2:1240,7:1240");
    EXPECT_EQ(co().scalar("select coalesce(nrcopii::text, 'null') || '/' || coalesce(tipvenitff2::text, 'null') from "
                          ":schema.personal where id = " + std::to_string(b)),
              "null/null");
    rr::data::Connection& db = co().dm().db;
    FillTaxCardChecks(db, co().prefix(), 2021);
    EXPECT_EQ(db.exec("select string_agg(nume, ',') from pg_temp.verif where venit = 'X'").scalar().value_or(""), "B P");
    DropVerif(db);
}

TEST_F(TaxCardChecksTest, AFaultInEitherCorrectionLeavesEveryRowAsItWas)
{
    const long long a = person("A", "2021-03-01", "", false);
    year(a);
    co().exec("update :schema.salarizare set stimulente = null, salbrut = 50 where luna > 6");
    // a fault on the last pay line written, whichever statement writes it
    co().setupDb().exec("create or replace function " + co().prefix() + "defect() returns trigger language plpgsql as "
                        "$$ begin if new.luna = 12 then raise exception 'defect injectat'; end if; return new; end $$");
    co().setupDb().exec("create trigger defect before update on " + co().prefix() +
                        "salarizare for each row when (new.luna = 12 and new.tb is distinct from old.tb or "
                        "new.altededuceri is distinct from old.altededuceri) execute function " + co().prefix() + "defect()");
    const std::string before = snapshot();
    EXPECT_THROW(CompleteGrossIncome(co().dm()), rr::data::DbError);
    EXPECT_EQ(snapshot(), before);
    EXPECT_THROW(ClearOutsideActivity(co().dm()), rr::data::DbError);
    EXPECT_EQ(snapshot(), before);
    co().setupDb().exec("drop trigger defect on " + co().prefix() + "salarizare");
    ClearOutsideActivity(co().dm());
    EXPECT_EQ(cleared(a), "XX..........");
}

TEST_F(TaxCardChecksTest, InDecemberTheCorrectionsWriteTheClosedMonthsOfTheYearOnly)
{
    const long long a = person("A", "2021-03-01", "", false);
    year(a);
    const std::string b = std::to_string(person("B", "2019-01-01", ""));   // no pay line
    rr::data::Connection& setup = co().setupDb();
    const std::string id = co().dm().idFirma;
    const std::string was = co().scalar("select luna || '/' || anul from public.scheme_salarii where id = $1", {id});
    // a line of the year before, written as history
    setup.exec("begin; set local riradur.istoric = 'on'; insert into " + co().prefix() +
               "salarizare (idpers, luna, anul, tb, altededuceri, salbrut) values (" + std::to_string(a) +
               ", 12, 2020, 5, 5, 9); commit");
    auto moveTo = [&](int luna, int anul) {
        setup.execParams("update public.scheme_salarii set luna = $2, anul = $3 where id = $1", {id, luna, anul});
    };
    co().exec("update :schema.salarizare set stimulente = null, salbrut = 10 where anul = 2021 and luna = 3");
    struct MoveBack {
        ~MoveBack() { back(); }
        std::function<void()> back;
    } moveBack{[&] { moveTo(std::stoi(was), std::stoi(was.substr(was.find('/') + 1))); }};
    moveTo(12, 2021);   // January to November closed
    ClearOutsideActivity(co().dm());
    EXPECT_EQ(cleared(a), "XX..........");
    CompleteGrossIncome(co().dm());
    EXPECT_EQ(co().scalar("select stimulente || '/' || tb from :schema.salarizare where anul = 2021 and luna = 3"), "0/10");
    EXPECT_EQ(co().scalar("select tb || '/' || altededuceri from :schema.salarizare where anul = 2020"), "5/5");
    // the same writer may not change another column of a closed month, nor another year
    rr::data::Connection& db = co().dm().db;
    const std::string refused[] = {
        "update :schema.salarizare set salbrut = 11 where anul = 2021 and luna = 3",
        "update :schema.salarizare set tb = 6 where anul = 2020",
        "update :schema.salarizare set idpers = " + b + " where anul = 2021 and luna = 3",
        "insert into :schema.salarizare (idpers, luna, anul, tb, salbrut) values (" + b + ", 5, 2021, 1, 1)",
        "insert into :schema.salarizare (idpers, luna, anul, tb) values (" + b + ", 5, 2020, 1)",
    };
    for (const std::string& c : refused) {
        std::string sql = c;
        sql.replace(sql.find(":schema."), 8, co().prefix());
        db.exec("begin");
        MarkTaxCardWriter(db);
        try {
            db.exec(sql);
            ADD_FAILURE() << sql;
        } catch (const rr::data::DbError& e) {
            EXPECT_EQ(e.sqlState(), "RRL01") << sql;
        }
        db.exec("rollback");
    }
    // what it may: a tax-card column, and a new line of nothing but those columns
    db.exec("begin");
    MarkTaxCardWriter(db);
    db.exec("update " + co().prefix() + "salarizare set impozit = 7, salnet = 8 where anul = 2021 and luna = 4");
    db.exec("insert into " + co().prefix() + "salarizare (idpers, luna, anul, tb, impozit) values (" + b +
            ", 5, 2021, 1, 1)");
    db.exec("commit");
    // without saying so, nothing of a closed month
    EXPECT_THROW(co().exec("update :schema.salarizare set impozit = 9 where anul = 2021 and luna = 4"), rr::data::DbError);
}

TEST_F(TaxCardChecksTest, BordereauFiguresAndAddress)
{
    EXPECT_EQ(BordereauAddress({"Cluj", "Dej", "", "", "", "", "", "", "", "", ""}), "Cluj Dej");
    EXPECT_EQ(BordereauAddress({"Cluj", "Dej", "Lunga", "5", "B2", "", "3", "12", "400100", "0264", "a@b.ro"}),
              "Cluj Dej Str.Lunga nr.5 bl.B2 et.3 ap.12  cod postal 400100 tel.0264  e-mail:a@b.ro");
    const long long a = person("A", "2019-01-01", "");
    co().exec("insert into :schema.salarizare (idpers, luna, anul, impozit) values (" + std::to_string(a) +
              ", 1, 2021, 100.5), (" + std::to_string(a) + ", 2, 2021, 0), (" + std::to_string(a) + ", 1, 2022, 999)");
    const long long b = person("B", "2019-01-01", "", false);
    co().exec("insert into :schema.salarizare (idpers, luna, anul, impozit) values (" + std::to_string(b) + ", 1, 2021, 2.5)");
    const long long c = person("C", "2019-01-01", "");   // no pay line in the year: counted, empty tax
    co().exec("insert into :schema.rectificari (idpers, rectfiscala) values (" + std::to_string(b) + ", true), (" +
              std::to_string(c) + ", false)");
    const Bordereau x = LoadBordereau(co().dm().db, co().prefix(), co().dm().idFirma, 2021);
    EXPECT_EQ(x.cardsAtBase, 2);
    EXPECT_EQ(x.cardsOutside, 1);
    EXPECT_EQ(x.taxAtBase, 101);   // 100.5: the half away from zero
    EXPECT_EQ(x.taxOutside, 3);
    const rr::data::Result r = co().dm().db.exec(BordereauSql(co().prefix(), 2021));
    ASSERT_EQ(r.rows(), 3);
    EXPECT_EQ(r.text(0, r.columnIndex("rectf")), "1");
    EXPECT_EQ(r.text(1, r.columnIndex("rectf")), "0");
    EXPECT_TRUE(r.isNull(2, r.columnIndex("impozit")));
}
