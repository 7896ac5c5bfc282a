// The month close without its window, on a real server: a clean close checked table by table,
// a fault at each step leaving every table as it was, two closes at once, a pay-line save from
// a second workstation during a close, two months in a row and the law of the new period.

#include "payroll/MonthClose.h"

#include "data/ClosedMonth.h"
#include "data/DataModules.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "data/Tdm.h"
#include "ground/Define.h"
#include "ground/Dialogs.h"
#include "support/CompanyFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <thread>

using namespace rr::payroll;
using rr::test::OpenCompany;

namespace {

OpenCompany* theCompany = nullptr;

// A personnel clerk closes the month (a payroll clerk may not); the company and its role go
// at the end of the run.
OpenCompany& company()
{
    if (!theCompany)
        theCompany = new OpenCompany("monthclose", rr::test::kDefaultAppIni, rr::test::UserKind::PersonnelClerk);
    return *theCompany;
}

class CompanyEnvironment : public ::testing::Environment {
public:
    void TearDown() override
    {
        delete theCompany;
        theCompany = nullptr;
    }
};
[[maybe_unused]] auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new CompanyEnvironment);

class MonthCloseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        guard_ = std::make_unique<rr::DialogServiceGuard>(&dialogs);
        co().reset();
        goTo(3, 2026);
    }
    void TearDown() override { guard_.reset(); }

    OpenCompany& co() { return company(); }
    rr::data::Tdm& dm() { return co().dm(); }

    // The company and the program on a month (its parameters row as the start-up makes it).
    void goTo(int luna, int anul)
    {
        co().setupDb().execParams("update public.scheme_salarii set luna = $2, anul = $3 where id = $1",
                                  {dm().idFirma, luna, anul});
        RebindToCompanyMonth(co().modules());
        ASSERT_EQ(dm().lunaCurenta, luna);
    }

    MonthCloseResult close(std::function<void(const MonthCloseProgress&)> progress = {})
    {
        MonthClose c(MonthCloseInputOf(dm()));
        c.progress = std::move(progress);
        return c.run();
    }

    std::string s(const std::string& sql, const std::vector<rr::data::Value>& params = {}) { return co().scalar(sql, params); }
    int i(const std::string& sql, const std::vector<rr::data::Value>& params = {}) { return std::stoi(s(sql, params)); }

    // Every table of the company and its row of the company list, each as a digest.
    std::map<std::string, std::string> snapshot()
    {
        std::map<std::string, std::string> out;
        auto tables = dm().db.execParams("select table_name from information_schema.tables where table_schema = $1 "
                                         "and table_type = 'BASE TABLE'",
                                         {dm().numeSchema});
        for (int k = 0; k < tables.rows(); ++k) {
            const std::string t = tables.text(k, 0);
            out[t] = s("select md5(coalesce(string_agg(t::text, '|' order by t::text), '')) from :schema." + t + " t");
        }
        out["scheme_salarii"] = s("select luna || '/' || anul from public.scheme_salarii where id = $1", {dm().idFirma});
        return out;
    }

    rr::ScriptedDialogs dialogs;

private:
    std::unique_ptr<rr::DialogServiceGuard> guard_;
};

// ---------------------------------------------------------------- the clean close

TEST_F(MonthCloseTest, CleanCloseWritesEveryTableOfTheNewMonth)
{
    auto pay = co().addPayCompany();
    const long long a = pay.people[0], b = pay.people[1], c = pay.people[2], d = pay.people[3];
    // Kept deductions; leave running into the next months; seniority about to wrap; expiring
    // contracts on the closing month's last day and on the new month's first day.
    co().exec("update :schema.retineri set sepastreaza = true;"
              "update :schema.salarizare set zileco1 = 5, zileco2 = 2, zileco3 = 1, brutco1 = 500, brutco2 = 200, "
              "  brutco3 = 100, avansco1 = 0, avanscoluni1 = 150, cassperantd = 10, cass = 90 where idpers = " + std::to_string(a) + ";"
              "update :schema.personal set vechime_ll = 11, vechime_aa = 4, vechime_munca_ll = 5 where id = " + std::to_string(a) + ";"
              "update :schema.personal set angajatperioadadeterminata = true, dataexpirarii = date '2026-03-31' where id = " + std::to_string(b) + ";"
              "update :schema.personal set angajatperioadadeterminata = true, dataexpirarii = date '2026-04-01' where id = " + std::to_string(c) + ";"
              "update :schema.personal set dataplecarii = date '2026-02-15' where id = " + std::to_string(d) + ";"
              "insert into :schema.conturilabanci (idpers, luna, anul, idbanca, simbol, nr_cont, sumalichidare) "
              "  values (" + std::to_string(a) + ", 3, 2026, " + std::to_string(pay.banks[0]) + ", 'X', 'VECHI', 10), "
              "         (" + std::to_string(a) + ", 3, 2026, " + std::to_string(pay.banks[1]) + ", 'Y', 'DOI', 20);"
              // an account the clerk already made in the new month: taken over, not doubled
              "insert into :schema.conturilabanci (idpers, luna, anul, idbanca, simbol, nr_cont, sumaavans) "
              "  values (" + std::to_string(a) + ", 4, 2026, " + std::to_string(pay.banks[1]) + ", 'Z', 'NOU', 7);"
              "insert into :schema.justificari (idpers, ziua) values (" + std::to_string(a) + ", 3);"
              "insert into :schema.d100 (rand, suma_datorata, suma_plata) values ('01', 500, 400);");
    const int people = int(pay.people.size());
    const std::string salbrutA = s("select round(salbrut)::int from :schema.calcul_stat(0, 3, 2026, $1, 1, 1)", {a});
    const int accountsBefore = i("select count(distinct (idpers, idbanca)) from :schema.conturilabanci where luna = 3 and anul = 2026");
    const int bonusesBefore = i("select count(*) from :schema.persoanesporuri where luna = 3 and anul = 2026");

    std::vector<int> steps;
    const MonthCloseResult r = close([&](const MonthCloseProgress& p) {
        if (steps.empty() || steps.back() != p.step) steps.push_back(p.step);
    });
    EXPECT_EQ(r.luna, 4);
    EXPECT_EQ(r.anul, 2026);
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3}));

    // public.scheme_salarii and the new parameters row
    EXPECT_EQ(s("select luna || '/' || anul from public.scheme_salarii where id = $1", {dm().idFirma}), "4/2026");
    EXPECT_EQ(s("select zilelucratoare = :schema.zile_lucratoare_luna(4, 2026) from :schema.parametri where luna = 4 and anul = 2026"), "t");
    EXPECT_EQ(s("select numeluna from :schema.parametri where luna = 4 and anul = 2026"), "Aprilie");
    EXPECT_EQ(s("select zileavans from :schema.parametri where luna = 4 and anul = 2026"), "11");

    // bazacalcul: slot 1 the closing month, the rest shifted (a new person: zeros)
    EXPECT_EQ(s("select luna1 || '/' || anul1 || ' ' || luna2 || ' ' || bazacm1 || ' ' || zco1 from :schema.bazacalcul where idpers = $1", {a}),
              "3/2026 0 " + salbrutA + " " + s("select zilelucratoare from :schema.parametri where luna = 3 and anul = 2026"));
    EXPECT_EQ(i("select count(*) from :schema.bazacalcul where luna1 = 3 and anul1 = 2026"), people);

    // salarizare: the closing month frozen, one new line per person
    EXPECT_EQ(s("select round(salbrut)::int from :schema.salarizare where idpers = $1 and luna = 3 and anul = 2026", {a}), salbrutA);
    EXPECT_EQ(i("select count(*) from :schema.salarizare where luna = 4 and anul = 2026"), people);
    const int zl4 = i("select zilelucratoare from :schema.parametri where luna = 4 and anul = 2026");
    // the debt of health contribution: the frozen month's, with its computed contribution
    const std::string cassDebt = s("select (cassperantd + cass)::text from :schema.salarizare where idpers = $1 and luna = 3 and anul = 2026", {a});
    EXPECT_NE(cassDebt, "100");
    EXPECT_EQ(s("select zileco || ' ' || zileco1 || ' ' || zileco2 || ' ' || zileco3 || ' ' || sumaco || ' ' || brutco1 || ' ' || "
                "brutco2 || ' ' || avanscoluni || ' ' || cassperantd || ' ' || orelucrate || ' ' || salbrut from :schema.salarizare "
                "where idpers = $1 and luna = 4 and anul = 2026",
                {a}),
              "5 2 1 0 500 200 100 150 " + cassDebt + " " + std::to_string((zl4 - 5) * 8) + " 0");

    // seniority: once, only for those employed in the closing month
    EXPECT_EQ(s("select vechime_ll || ' ' || vechime_aa || ' ' || vechime_munca_ll from :schema.personal where id = $1", {a}), "0 5 6");
    EXPECT_EQ(s("select coalesce(vechime_ll, 0) from :schema.personal where id = $1", {d}), "0");

    // bonuses all carried; kept deductions with the instalment moved on and kept
    EXPECT_EQ(i("select count(*) from :schema.persoanesporuri where luna = 4 and anul = 2026"), bonusesBefore);
    EXPECT_EQ(s("select string_agg(r.suma || ' ' || r.sumaramasa || ' ' || r.sumaesalonataluna, ',') from :schema.persoaneretineri r "
                "join :schema.retineri k on k.id = r.idretinere where k.esalonat and r.luna = 4 and r.anul = 2026 and r.idpers = $1",
                {a}),
              "300 900 300");
    EXPECT_EQ(i("select count(*) from :schema.persoaneretineri where luna = 4 and anul = 2026"),
              i("select count(*) from :schema.persoaneretineri where luna = 3 and anul = 2026"));

    // accounts: one per person and bank, the latest one's number, amounts 0
    EXPECT_EQ(i("select count(*) from :schema.conturilabanci where luna = 4 and anul = 2026"), accountsBefore);
    EXPECT_EQ(i("select count(*) from :schema.conturilabanci where luna = 4 and anul = 2026 and idpers = $1", {a}), 2);
    EXPECT_EQ(s("select nr_cont from :schema.conturilabanci where luna = 4 and anul = 2026 and idpers = $1 and idbanca = $2",
                {a, pay.banks[0]}),
              "VECHI");
    EXPECT_EQ(s("select nr_cont from :schema.conturilabanci where luna = 4 and anul = 2026 and idpers = $1 and idbanca = $2",
                {a, pay.banks[1]}),
              "DOI");
    EXPECT_EQ(i("select count(*) from :schema.conturilabanci where luna = 4 and anul = 2026 and (sumalichidare <> 0 or sumaavans <> 0)"), 0);

    // work tables, declarations, expired contracts
    EXPECT_EQ(co().count("justificari"), 0);
    EXPECT_EQ(s("select suma_datorata || ' ' || suma_plata from :schema.d100"), "0 0");
    const std::string passive = s("select id from :schema.sectii where denumire = 'contracte per. determinata expirate' and tip = 0");
    ASSERT_FALSE(passive.empty());
    EXPECT_EQ(s("select idsectie from :schema.personal where id = $1", {b}), passive);
    EXPECT_NE(s("select idsectie from :schema.personal where id = $1", {c}), passive);
    EXPECT_GT(r.rowsWritten, people * 3);
}

// ---------------------------------------------------------------- faults

struct Fault {
    const char* table;   // the table whose N-th insert raises ("" for a bad parameter script)
    int nth;
    int step;            // the step the user is told
    bool person;         // the message names a person
};

TEST_F(MonthCloseTest, AFaultAtAnyStepLeavesEveryTableAsItWas)
{
    co().addPayCompany();
    co().exec("update :schema.retineri set sepastreaza = true");
    const std::vector<Fault> faults = {
        {"bazacalcul", 3, 1, false},    {"salarizare", 5, 2, true},    {"persoanesporuri", 7, 2, true},
        {"persoaneretineri", 2, 2, true}, {"stat_social", 1, 2, false}, {"conturilabanci", 4, 3, false},
        {"sectii", 1, 3, false},        {"", 0, 3, false},
    };
    co().exec("insert into :schema.ajutor_social (nume) values ('AJUTOR')");
    const auto before = snapshot();
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.table);
        const std::string table = f.table;
        std::optional<MonthCloseInput> input;
        if (!table.empty()) {
            co().exec("create or replace function :schema.mc_fault() returns trigger language plpgsql as $$ "
                      "declare n int := coalesce(nullif(current_setting('mc.n', true), ''), '0')::int + 1; begin "
                      "perform set_config('mc.n', n::text, true); "
                      "if n = " + std::to_string(f.nth) + " then raise exception 'proba %', TG_TABLE_NAME; end if; return new; end $$;"
                      "create trigger mc_fault before insert on :schema." + table + " for each row execute function :schema.mc_fault();");
        }
        MonthCloseInput in = MonthCloseInputOf(dm());
        if (table.empty()) in.paramsScript = "update :schema.parametri set nu_exista = 1;";
        MonthClose c(in);
        try {
            c.run();
            ADD_FAILURE() << "the close went through";
        } catch (const MonthCloseError& e) {
            EXPECT_EQ(e.step(), f.step);
            EXPECT_EQ(!e.person().empty(), f.person) << e.what();
            const std::string text = e.what();
            EXPECT_TRUE(text.starts_with("Luna nu a fost inchisa: eroare la pasul " + std::to_string(f.step) + " din 3")) << text;
            EXPECT_NE(text.find(table.empty() ? "nu_exista" : "proba " + table), std::string::npos) << text;
        }
        if (!table.empty()) co().exec("drop trigger mc_fault on :schema." + table);
        const auto after = snapshot();
        for (const auto& [name, digest] : before) EXPECT_EQ(after.at(name), digest) << name;
    }
}

// ---------------------------------------------------------------- two workstations

TEST_F(MonthCloseTest, ASecondCloseIsRefusedWhileTheFirstRunsAndAfterIt)
{
    co().addPayCompany({2, 3});
    const MonthCloseInput in = MonthCloseInputOf(dm());
    std::optional<std::string> second;
    bool started = false;
    MonthClose first(in);
    first.progress = [&](const MonthCloseProgress& p) {
        if (p.step != 2 || started) return;
        started = true;
        try {
            MonthClose(in).run();
        } catch (const MonthCloseError& e) {
            second = e.what();
        }
    };
    std::thread t([&] { first.run(); });
    t.join();
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(*second, kCloseRunningElsewhere);
    EXPECT_EQ(s("select luna from public.scheme_salarii where id = $1", {dm().idFirma}), "4");
    try {
        MonthClose(in).run();
        ADD_FAILURE() << "closed twice";
    } catch (const MonthCloseError& e) {
        EXPECT_EQ(std::string(e.what()), kMonthAlreadyClosed);
        EXPECT_EQ(e.step(), 0);
    }
    EXPECT_EQ(i("select count(*) from :schema.salarizare where luna = 4 and anul = 2026"), 6);
}

TEST_F(MonthCloseTest, TwoClosesAtOnceCloseTheMonthOnce)
{
    co().addPayCompany({2, 3});
    const MonthCloseInput in = MonthCloseInputOf(dm());
    std::vector<std::string> outcomes(2);
    std::vector<std::thread> t;
    for (int k = 0; k < 2; ++k)
        t.emplace_back([&, k] {
            try {
                MonthClose(in).run();
                outcomes[k] = "ok";
            } catch (const MonthCloseError& e) {
                outcomes[k] = e.what();
            }
        });
    for (auto& x : t) x.join();
    const int ok = int(std::count(outcomes.begin(), outcomes.end(), "ok"));
    EXPECT_EQ(ok, 1);
    for (const auto& o : outcomes) {
        if (o != "ok") {
            EXPECT_TRUE(o == kCloseRunningElsewhere || o == kMonthAlreadyClosed) << o;
        }
    }
    EXPECT_EQ(i("select vechime_ll from :schema.personal order by id limit 1"), 1);
}

// A pay line saved from a second workstation at a random moment of a close of 1,000 employees,
// twenty times (twenty months in a row), once through a plain dataset and once through the pay
// lines' own statements (the pay line and its person): the save either lands before the close,
// and then its value is in the closed month's line and in the line the close carried into the
// new month, or waits for the close and is refused with the closed-month message, changing
// nothing; never a deadlock, and the close always ends.
TEST_F(MonthCloseTest, APayLineSavedDuringACloseGoesBeforeItOrIsRefusedAfterIt)
{
    const auto pay = co().addPayCompany({4, 250});
    ASSERT_EQ(pay.people.size(), 1000u);
    const std::string p = co().prefix();
    rr::data::Connection clerk;
    clerk.open(co().userParams());
    std::mt19937 random(92);
    auto closeTime = std::chrono::milliseconds(1500);
    int before = 0, refused = 0;
    for (int trial = 0; trial < 20; ++trial) {
        const int luna = dm().lunaCurenta, anul = dm().anulCurent;
        const auto [lunaNoua, anulNou] = NextMonth(luna, anul);
        SCOPED_TRACE("trial " + std::to_string(trial) + ", " + std::to_string(luna) + "/" + std::to_string(anul));
        const long long who = pay.people[std::uniform_int_distribution<size_t>(0, pay.people.size() - 1)(random)];
        const std::string tarifar =
            s("select tarifar from :schema.salarizare where idpers = $1 and luna = $2 and anul = $3", {who, luna, anul});
        const std::string mine = std::to_string(4000 + trial);
        ASSERT_NE(tarifar, mine);

        // The second workstation has the line open before the close starts.
        const bool ownStatements = trial % 2 == 1;
        rr::data::Query lines(&clerk, "qSalarizare",
                              ownStatements ? "select sal.id as idsal, pers.*, sal.* from " + p + "personal as pers, " + p +
                                                  "salarizare as sal where sal.idpers = pers.id and sal.luna = :luna and "
                                                  "sal.anul = :anul and pers.id = :idpers"
                                            : "select * from " + p + "salarizare where luna = :luna and anul = :anul and "
                                                                     "idpers = :idpers");
        rr::data::UpdateSql statements("uqSalarizare");
        statements.modifySql = rr::ReplaceText(rr::data::Tdm::payLineModifySql(), ":schema.", p);
        if (ownStatements) lines.setUpdateSql(&statements);
        lines.paramByName("luna") = luna;
        lines.paramByName("anul") = anul;
        lines.paramByName("idpers") = who;
        lines.open();
        ASSERT_EQ(lines.recordCount(), 1);

        std::optional<std::string> closeFailed;
        const MonthCloseInput in = MonthCloseInputOf(dm());
        // The moment of the save: from a little before the close starts to its end.
        const auto moment = std::chrono::milliseconds(
            std::uniform_int_distribution<long long>(-closeTime.count() / 20, closeTime.count())(random));
        std::chrono::steady_clock::time_point started;
        std::chrono::steady_clock::duration took{};
        std::thread closing([&] {
            if (moment.count() < 0) std::this_thread::sleep_for(-moment);
            started = std::chrono::steady_clock::now();
            try {
                MonthClose(in).run();
            } catch (const std::exception& e) {
                closeFailed = e.what();
            }
            took = std::chrono::steady_clock::now() - started;
        });
        if (moment.count() > 0) std::this_thread::sleep_for(moment);
        std::optional<std::string> saveRefused;
        try {
            lines.edit();
            lines.field("tarifar") = mine;
            lines.post();
        } catch (const rr::data::DbError& e) {
            saveRefused = e.sqlState() == rr::data::kSqlStateClosedMonth ? rr::data::ClosedMonthMessage(e).value_or("?")
                                                                            : e.sqlState() + ": " + e.what();
            if (lines.isEditing()) lines.cancel();
        }
        closing.join();
        closeTime = std::chrono::duration_cast<std::chrono::milliseconds>(took);

        EXPECT_FALSE(closeFailed.has_value()) << closeFailed.value_or("");
        ASSERT_EQ(s("select luna || '/' || anul from public.scheme_salarii where id = $1", {dm().idFirma}),
                  std::to_string(lunaNoua) + "/" + std::to_string(anulNou));
        const std::string closed = s("select tarifar from :schema.salarizare where idpers = $1 and luna = $2 and anul = $3",
                                     {who, luna, anul});
        const std::string carried = s("select tarifar from :schema.salarizare where idpers = $1 and luna = $2 and anul = $3",
                                      {who, lunaNoua, anulNou});
        if (!saveRefused) {
            ++before;
            EXPECT_EQ(closed, mine) << "the save landed before the close";
            EXPECT_EQ(carried, mine) << "the close read the saved line";
        } else {
            ++refused;
            EXPECT_EQ(*saveRefused, "Luna " + std::to_string(luna) + "/" + std::to_string(anul) +
                                        " este inchisa: firma lucreaza in luna " + std::to_string(lunaNoua) + "/" +
                                        std::to_string(anulNou) + ".");
            EXPECT_EQ(closed, tarifar) << "a refused save changes nothing";
            EXPECT_EQ(carried, tarifar);
        }
        RebindToCompanyMonth(co().modules());
        ASSERT_EQ(dm().lunaCurenta, lunaNoua);
    }
    std::cout << "saves before the close: " << before << ", refused after it: " << refused << "\n";
}

// The new month's line of a person without a line in the closing month is made from nothing
// carried; a line the clerk already made in the new month is taken over by the close's, not
// doubled.
TEST_F(MonthCloseTest, NewLinesForAPersonWithoutAClosingLineAndForALineAlreadyMade)
{
    auto pay = co().addPayCompany({1, 3});
    const long long none = pay.people[0], made = pay.people[1], plain = pay.people[2];
    const std::string n = std::to_string(none), m = std::to_string(made), pl = std::to_string(plain);
    co().exec("update :schema.salarizare set tarifar = 4100, zileco1 = 3, brutco1 = 300 where idpers in (" + m + ", " + pl +
              ") and luna = 3 and anul = 2026;"
              "delete from :schema.salarizare where idpers = " + n + " and luna = 3 and anul = 2026;"
              "insert into :schema.salarizare (idpers, luna, anul, tarifar, zileco, sumaco) values (" + m + ", 4, 2026, 1234, 9, 999);");
    close();

    const std::string line = "select count(*) || ' ' || max(coalesce(tarifar, 0)) || ' ' || max(coalesce(zileco, 0)) || ' ' || "
                             "max(coalesce(sumaco, 0)) from :schema.salarizare where idpers = $1 and luna = 4 and anul = 2026";
    EXPECT_EQ(s(line, {none}), "1 0 0 0");
    EXPECT_EQ(s(line, {made}), "1 4100 3 300");
    EXPECT_EQ(s(line, {plain}), "1 4100 3 300");
    EXPECT_EQ(i("select count(*) from :schema.salarizare where luna = 4 and anul = 2026"), 3);
}

// ---------------------------------------------------------------- month after month

TEST_F(MonthCloseTest, TwoMonthsInARowRollTheBase)
{
    auto pay = co().addPayCompany({1, 2});
    close();
    RebindToCompanyMonth(co().modules());
    ASSERT_EQ(dm().lunaCurenta, 4);
    close();
    RebindToCompanyMonth(co().modules());
    EXPECT_EQ(dm().lunaCurenta, 5);
    EXPECT_EQ(s("select luna1 || '/' || anul1 || ' ' || luna2 || '/' || anul2 || ' ' || luna3 || ' ' || "
                "(zco2 = (select zilelucratoare from :schema.parametri where luna = 3 and anul = 2026)) from :schema.bazacalcul where idpers = $1",
                {pay.people[0]}),
              "4/2026 3/2026 0 true");
    EXPECT_EQ(i("select count(*) from :schema.salarizare where luna = 5 and anul = 2026"), 2);
    EXPECT_EQ(i("select vechime_ll from :schema.personal where id = $1", {pay.people[0]}), 2);
}

// The planner's count of the new month's (4/2026) pay lines, bonuses and kept deductions after
// a close of 40 persons with 3 bonuses and 2 kept deductions each, while another session holds
// the table `held` (if any) for its maintenance. Autovacuum is kept off these tables, so the
// statistics are the close's own; before the close they know the closing month only, and a
// month they do not know is estimated at one row.
const std::map<std::string, long long> kNewMonthRows = {{"salarizare", 40}, {"persoanesporuri", 120}, {"persoaneretineri", 80}};

std::map<std::string, long long> NewMonthEstimates(OpenCompany& co, const std::string& held, std::function<void()> close)
{
    const std::vector<std::string> tables = {"salarizare", "persoanesporuri", "persoaneretineri"};
    for (const auto& t : tables) co.exec("alter table :schema." + t + " set (autovacuum_enabled = false)");
    co.addPayCompany({4, 10, 3, 2});
    co.exec("update :schema.retineri set sepastreaza = true; analyze;");
    auto estimate = [&](const std::string& table) {
        const std::string plan = co.scalar("explain (format json) select * from :schema." + table + " where luna = 4 and anul = 2026");
        std::smatch m;
        const std::regex rows("\"Plan Rows\": ([0-9]+)");
        return std::regex_search(plan, m, rows) ? std::stoll(m[1].str()) : -1LL;
    };
    for (const auto& t : tables) EXPECT_EQ(estimate(t), 1) << t << " before the close";
    rr::data::Connection maintenance;
    if (!held.empty()) {
        maintenance.open(co.setupDb().params);
        maintenance.exec("begin; lock table " + co.prefix() + held + " in share update exclusive mode");
    }
    close();
    if (!held.empty()) maintenance.exec("commit");
    std::map<std::string, long long> out;
    for (const auto& t : tables) {
        EXPECT_EQ(co.count(t, "luna = 4 and anul = 2026"), kNewMonthRows.at(t)) << t;
        out[t] = estimate(t);
    }
    for (const auto& t : tables) co.exec("alter table :schema." + t + " reset (autovacuum_enabled)");
    return out;
}

// The close leaves the statistics of the month it made (as the personnel clerk, who owns no
// table): the planner counts the new month's rows, which the next close reads.
TEST_F(MonthCloseTest, TheNewMonthsRowsAreCountedForTheNextClosesPlans)
{
    EXPECT_EQ(NewMonthEstimates(co(), "", [&] { close(); }), kNewMonthRows);
}

// A table that another session holds for its maintenance while the close's statistics are
// made is given up after a wait, and the other tables are still counted; the close stands.
TEST_F(MonthCloseTest, ATableHeldByAnotherMaintenanceLeavesTheOthersCounted)
{
    const auto counted = NewMonthEstimates(co(), "salarizare", [&] { EXPECT_GT(close().rowsWritten, 0); });
    EXPECT_EQ(s("select luna || '/' || anul from public.scheme_salarii where id = $1", {dm().idFirma}), "4/2026");
    const std::map<std::string, long long> expected = {{"salarizare", 1}, {"persoanesporuri", 120}, {"persoaneretineri", 80}};
    EXPECT_EQ(counted, expected) << "the held table is left to autovacuum";
}

// The month rolled into the sick-pay base is capped at twelve minimum wages of the month (4 050
// lei in March 2026: 48 600), whatever the days it was earned in: a higher gross never gives a
// lower base. Grosses around the cap over half a month and over the whole month.
TEST_F(MonthCloseTest, TheRolledMonthIsCappedAtTwelveMinimumWages)
{
    const auto people = co().addEmployees(co().addSection("PLAFON"), 8);
    const int zl = i("select zilelucratoare from :schema.parametri where luna = 3 and anul = 2026");
    const long long grosses[] = {48500, 48600, 48700, 60000};
    for (int k = 0; k < 8; ++k) {
        const bool half = k < 4;
        const long long hours = half ? 80 : zl * 8;
        co().exec("update :schema.salarizare set orelucrate = " + std::to_string(hours) + ", tarifar = " +
                  std::to_string(grosses[k % 4] * zl * 8 / hours) + " where luna = 3 and anul = 2026 and idpers = " +
                  std::to_string(people[size_t(k)]));
    }
    std::vector<long long> gross;
    for (long long id : people)
        gross.push_back(std::stoll(s("select round(salbrut)::bigint from :schema.calcul_stat(0, 3, 2026, $1, 1, 1)", {id})));
    close();
    long long previous = 0;
    for (size_t k = 0; k < people.size(); ++k) {
        SCOPED_TRACE(std::to_string(gross[k]) + (k < 4 ? " in 10 days" : " in the whole month"));
        EXPECT_GE(gross[k], grosses[k % 4]);
        EXPECT_LT(gross[k], grosses[k % 4] + 50);
        const long long base = std::stoll(s("select bazacm1 from :schema.bazacalcul where idpers = $1", {people[k]}));
        EXPECT_EQ(base, std::min<long long>(gross[k], 48600));
        if (k % 4 != 0) {
            EXPECT_GE(base, previous);
        }
        previous = base;
    }
}

// The incentives of the closing month that carry CAM enter the rolled month, each part rounded
// to whole lei (300.40 and 199.40: 499, not the 500 of their rounded sum); parts without CAM,
// parts of another month and another person's parts do not.
TEST_F(MonthCloseTest, TheMonthsIncentivesWithCamEnterTheRolledBase)
{
    const auto people = co().addEmployees(co().addSection("STIMULENTE"), 3);
    std::vector<long long> gross;
    for (long long id : people)
        gross.push_back(std::stoll(s("select round(salbrut)::bigint from :schema.calcul_stat(0, 3, 2026, $1, 1, 1)", {id})));
    const std::string a = std::to_string(people[0]), b = std::to_string(people[1]);
    co().exec("insert into :schema.stimulente (idpers, luna, anul, tip, suma_bruta, plata_cam) values "
              "(" + a + ", 3, 2026, 0, 300.40, true), (" + a + ", 3, 2026, 43, 199.40, true), "
              "(" + a + ", 3, 2026, 0, 1000, false), (" + a + ", 3, 2026, 0, 700, null), "
              "(" + a + ", 4, 2026, 0, 5000, true), (" + a + ", 3, 2027, 0, 5000, true), "
              "(" + b + ", 4, 2026, 0, 800, true)");
    close();
    auto base = [&](long long id) { return std::stoll(s("select bazacm1 from :schema.bazacalcul where idpers = $1", {id})); };
    EXPECT_EQ(base(people[0]), gross[0] + 499);
    EXPECT_EQ(base(people[1]), gross[1]);
    EXPECT_EQ(base(people[2]), gross[2]);
}

// ---------------------------------------------------------------- the law of the new period

struct LawCase {
    int luna;
    const char* column;
    const char* before;
    const char* after;
};

TEST_F(MonthCloseTest, TheNewMonthGetsTheLawOfItsPeriod)
{
    const std::vector<LawCase> cases = {
        {1, "zile_cm_neplatite", "0", "1"},
        {6, "salminim", "4050", "4325"},
        {6, "suma_neimpozabila", "300", "200"},
        {6, "plafon_suma_neimpozabila", "4300", "4600"},
    };
    for (const LawCase& k : cases) {
        SCOPED_TRACE(k.column);
        co().reset();
        goTo(k.luna, 2026);
        co().addPayCompany({1, 1});
        const std::string col = k.column;
        EXPECT_EQ(s("select " + col + "::numeric::int from :schema.parametri where luna = $1 and anul = 2026", {k.luna}), k.before);
        close();
        EXPECT_EQ(s("select " + col + "::numeric::int from :schema.parametri where luna = $1 and anul = 2026", {k.luna + 1}), k.after);
    }
}

TEST_F(MonthCloseTest, CarriedParametersComeFromTheClosingMonth)
{
    co().addPayCompany({1, 1});
    co().exec("update :schema.parametri set procentoranoapte = 15, capital = 1234567.89, caen = '6201', cas_la_cadou = true "
              "where luna = 3 and anul = 2026");
    close();
    EXPECT_EQ(s("select procentoranoapte::int || ' ' || capital || ' ' || caen || ' ' || cas_la_cadou from :schema.parametri "
                "where luna = 4 and anul = 2026"),
              "25 1234567.89 6201 false");
}

} // namespace
