// The bulk commands of the special-operations menu run without windows, as a payroll clerk's
// own login role on a real server: the seniority from the hire date and the month's seniority
// bonus by the month close's bracket rule, the salary indexation (refused to a payroll clerk,
// run as a personnel clerk in a company of its own), and the gross amounts of the net bonuses
// priced by the pay calculation itself; each one whole or nothing when a write fails.

#include "admin/BulkPay.h"

#include "data/Tdm.h"
#include "payroll/MonthClose.h"
#include "support/WindowTesting.h"

#include <gtest/gtest.h>

#include <string>

[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

namespace {

using namespace rr::admin;
using rr::data::Value;

class BulkPayTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        m = dm().lunaCurenta;
        y = dm().anulCurent;
        section = co().addSection("SECTIA B");
        co().exec("delete from :schema.transev;"
                  "insert into :schema.transev (dela, panala, procvech) values (0, 3, 0), (3, 5, 5), (5, 10, 10);");
        bonusKind = std::stoll(sql("insert into :schema.sporuri (denumire, modcalcul) values ('Spor vechime', 0) returning id"));
        sql("update :schema.parametri set idsporvechime = $1 where luna = $2 and anul = $3", {bonusKind, m, y});
    }
    void TearDown() override
    {
        dm().lunaCurenta = m;
        dm().anulCurent = y;
        co().exec("drop trigger if exists esec_injectat on :schema.personal;"
                  "drop trigger if exists esec_injectat on :schema.persoanesporuri;"
                  "drop trigger if exists esec_injectat on :schema.salarizare;"
                  "drop function if exists :schema.esec_injectat();");
        CompanyWindowTest::TearDown();
    }
    std::string sql(const std::string& text, const std::vector<Value>& params = {}) { return co().scalar(text, params); }
    long long person(const std::string& hired)
    {
        const long long id = co().addEmployees(section, 1).at(0);
        if (hired.empty()) sql("update :schema.personal set dataangajarii = null where id = $1", {id});
        else sql("update :schema.personal set dataangajarii = $1::date where id = $2", {hired, id});
        return id;
    }
    std::string seniority(long long id)
    {
        return sql("select vechime_aa || '/' || vechime_ll from :schema.personal where id = $1", {id});
    }
    std::string bonus(long long id)
    {
        return sql("select string_agg(procent::int || ':' || coalesce(suma, 0)::int, ',' order by id) from "
                   ":schema.persoanesporuri where idpers = $1 and luna = $2 and anul = $3 and idspor = $4",
                   {id, m, y, bonusKind});
    }
    std::string snapshot(const std::string& table)
    {
        return sql("select coalesce(md5(string_agg(t::text, '|' order by t.id)), '') from :schema." + table + " t");
    }
    // A trigger failing the n-th written row of the table.
    void failAt(const std::string& table, int n)
    {
        co().exec("create sequence if not exists :schema.esec_numar;"
                  "select setval(':schema.esec_numar', 1, false); grant usage, select, update on sequence :schema.esec_numar to public;"
                  "create or replace function :schema.esec_injectat() returns trigger language plpgsql as $$ begin "
                  "if nextval(':schema.esec_numar') = " + std::to_string(n) +
                  " then raise exception 'esec injectat'; end if; return new; end $$;"
                  "create trigger esec_injectat before insert or update on :schema." + table +
                  " for each row execute function :schema.esec_injectat();");
    }
    int m = 0, y = 0;
    long long section = 0, bonusKind = 0;
};

// ---- seniority

TEST_F(BulkPayTest, SeniorityOfTheHireDateInTheWorkingMonth)
{
    struct Case { int y, m, Y, M; std::optional<std::pair<int, int>> expected; };
    for (const Case& c : {Case{2010, 3, 2024, 2, std::pair{13, 11}}, Case{2010, 2, 2024, 2, std::pair{14, 0}},
                          Case{2010, 1, 2024, 2, std::pair{14, 1}}, Case{2024, 3, 2024, 3, std::pair{0, 0}},
                          Case{2024, 11, 2024, 3, std::nullopt}, Case{2025, 1, 2024, 12, std::nullopt}}) {
        SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m));
        EXPECT_EQ(SeniorityAt(c.y, c.m, c.Y, c.M), c.expected);
    }
    // The same on the server, in February 2024 (the employee table has no month guard).
    const long long march = person("2010-03-20"), feb = person("2010-02-01"), jan = person("2010-01-31");
    const long long later = person("2024-11-01"), none = person("");
    sql("update :schema.personal set vechime_aa = 99, vechime_ll = 9 where id = any($1::int[])",
        {"{" + std::to_string(later) + "," + std::to_string(none) + "}"});
    dm().lunaCurenta = 2;
    dm().anulCurent = 2024;
    const BulkResult r = RecalculateSeniority(dm());
    ASSERT_TRUE(r.done) << r.refusal;
    EXPECT_EQ(seniority(march), "13/11");
    EXPECT_EQ(seniority(feb), "14/0");
    EXPECT_EQ(seniority(jan), "14/1");
    // Left out and listed, never counted from 1899.
    EXPECT_EQ(seniority(later), "99/9");
    EXPECT_EQ(seniority(none), "99/9");
    EXPECT_EQ(r.changed, 3);
    ASSERT_EQ(r.skipped.size(), 2u);
    const std::string all = r.report("");
    EXPECT_NE(all.find("nu are data angajarii"), std::string::npos) << all;
    EXPECT_NE(all.find("angajat la 01.11.2024, dupa luna de lucru"), std::string::npos) << all;
}

TEST_F(BulkPayTest, SeniorityBonusByTheFirstFittingBracketAsTheMonthClose)
{
    const long long five = person("2000-01-01"), four = person("2000-01-01"), two = person("2000-01-01"),
                    above = person("2000-01-01"), fixed = person("2000-01-01");
    auto years = [&](long long id, int aa) { sql("update :schema.personal set vechime_aa = $1 where id = $2", {aa, id}); };
    years(five, 5);
    years(four, 4);
    years(two, 2);
    years(above, 12);
    years(fixed, 7);
    // A row of the month kept for the person of 2 years; a fixed amount kept for the other.
    sql("insert into :schema.persoanesporuri (idpers, luna, anul, idspor, procent, suma) values "
        "($1, $3, $4, $5, 3, 0), ($2, $3, $4, $5, 1, 250)",
        {two, fixed, m, y, bonusKind});
    const BulkResult r = GrantSeniorityBonus(dm());
    ASSERT_TRUE(r.done) << r.refusal;
    EXPECT_EQ(bonus(five), "10:0");
    EXPECT_EQ(bonus(four), "5:0");
    EXPECT_EQ(bonus(two), "3:0");
    EXPECT_EQ(bonus(above), "");
    EXPECT_EQ(bonus(fixed), "10:250");
    EXPECT_EQ(r.changed, 1);
    EXPECT_EQ(r.created, 2);
    // The month close's rule gives the same percent for each person.
    for (long long id : {five, four, two, above, fixed}) {
        const std::string close = sql("select " + rr::payroll::SeniorityPercentSql(":schema.", "p.vechime_aa") +
                                      " from :schema.personal p where p.id = $1", {id});
        const std::string b = bonus(id);
        if (close != "0") {
            EXPECT_EQ(b.substr(0, b.find(':')), close) << id;
        }
    }
    // Run again: nothing new.
    const BulkResult again = GrantSeniorityBonus(dm());
    ASSERT_TRUE(again.done);
    EXPECT_EQ(again.created, 0);
}

TEST_F(BulkPayTest, SeniorityBonusWithoutItsKindWarnsAndChangesNothing)
{
    const long long who = person("2000-01-01");
    sql("update :schema.personal set vechime_aa = 6 where id = $1", {who});
    for (const char* kind : {"null", "0"}) {
        sql(std::string("update :schema.parametri set idsporvechime = ") + kind + " where luna = $1 and anul = $2", {m, y});
        const BulkResult r = GrantSeniorityBonus(dm());
        EXPECT_FALSE(r.done);
        EXPECT_EQ(r.refusal, kNoSeniorityBonus);
        EXPECT_EQ(bonus(who), "");
    }
}

TEST_F(BulkPayTest, AFailedWriteLeavesEveryTableAsItWasAndNamesStepAndPerson)
{
    std::vector<long long> people;
    for (int i = 0; i < 4; ++i) people.push_back(person("2000-01-01"));
    sql("update :schema.personal set vechime_aa = 6");
    const std::string personal = snapshot("personal"), bonuses = snapshot("persoanesporuri");
    failAt("personal", 3);
    BulkResult r = RecalculateSeniority(dm());
    EXPECT_FALSE(r.done);
    EXPECT_NE(r.refusal.find("Pasul: vechimea"), std::string::npos) << r.refusal;
    EXPECT_NE(r.refusal.find("esec injectat"), std::string::npos) << r.refusal;
    EXPECT_EQ(snapshot("personal"), personal);
    co().exec("drop trigger esec_injectat on :schema.personal;");
    // A write that fails for one person names him.
    co().exec("create or replace function :schema.esec_injectat() returns trigger language plpgsql as $$ begin "
              "if new.id = " + std::to_string(people[2]) + " then raise exception 'esec pentru persoana'; end if; "
              "return new; end $$; create trigger esec_injectat before update on :schema.personal for each row "
              "execute function :schema.esec_injectat();");
    r = RecalculateSeniority(dm());
    EXPECT_FALSE(r.done);
    const std::string named = sql("select nume || ' ' || prenume || ' (marca ' || marca || ')' from :schema.personal where id = $1",
                                  {people[2]});
    EXPECT_NE(r.refusal.find("Persoana: " + named + "\nesec pentru persoana"), std::string::npos) << r.refusal;
    EXPECT_EQ(snapshot("personal"), personal);
    co().exec("drop trigger esec_injectat on :schema.personal;");
    failAt("persoanesporuri", 2);
    r = GrantSeniorityBonus(dm());
    EXPECT_FALSE(r.done);
    EXPECT_NE(r.refusal.find("esec injectat"), std::string::npos) << r.refusal;
    EXPECT_EQ(snapshot("persoanesporuri"), bonuses);
}

// ---- salary indexation

TEST_F(BulkPayTest, IndexedAmountsAndPercents)
{
    struct Case { long long v; const char* p; long long expected; };
    for (const Case& c : {Case{1000, "3.3", 1033}, Case{2550, "5", 2678}, Case{999, "10", 1099}, Case{1, "1", 2},
                          Case{0, "50", 0}, Case{1000, "100", 2000}}) {
        SCOPED_TRACE(std::to_string(c.v) + " at " + c.p);
        EXPECT_EQ(IndexedAmount(c.v, *ParseIndexPercent(c.p)), c.expected);
    }
    for (const char* bad : {"0.5", "100.5", "3,3", "abc", "", "0", "-5"}) EXPECT_FALSE(ParseIndexPercent(bad)) << bad;
    for (const char* good : {"1", "100", "3.3", " 12.5 "}) EXPECT_TRUE(ParseIndexPercent(good)) << good;
}

TEST_F(BulkPayTest, APayrollClerkIsRefusedTheIndexation)
{
    const long long who = person("2000-01-01");
    sql("update :schema.salarizare set tarifar = 1000 where idpers = $1", {who});
    const BulkResult r = IndexSalaries(dm(), {"10", false, {section}, {who}});
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.refusal, "Nu aveti drepturi pentru a accesa aceasta prelucrare !");
    EXPECT_EQ(sql("select tarifar::int from :schema.salarizare where idpers = $1", {who}), "1000");
    // The right as the server holds it refuses him too.
    dm().salarizare = false;
    const BulkResult again = IndexSalaries(dm(), {"10", false, {section}, {who}});
    dm().salarizare = true;
    EXPECT_FALSE(again.done);
    EXPECT_EQ(again.refusal, "Nu aveti drepturi pentru a accesa aceasta prelucrare !");
    EXPECT_EQ(sql("select tarifar::int from :schema.salarizare where idpers = $1", {who}), "1000");
}

TEST(BulkPayIndexation, ChosenPersonsOrWholeSectionsAsAPersonnelClerk)
{
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard(&dialogs);
    rr::test::OpenCompany co("bulkidx", rr::test::kDefaultAppIni, rr::test::UserKind::PersonnelClerk);
    auto& dm = co.dm();
    const int m = dm.lunaCurenta, y = dm.anulCurent;
    const long long a = co.addSection("A"), b = co.addSection("B"), c = co.addSection("C");
    const auto pa = co.addEmployees(a, 4), pb = co.addEmployees(b, 2), pc = co.addEmployees(c, 1);
    auto set = [&](long long id, int tarifar, int grila) {
        co.setupDb().execParams("update " + co.prefix() + "salarizare set tarifar = $1, bazaplora = $2 where idpers = $3",
                                {tarifar, grila, id});
    };
    auto get = [&](long long id) {
        return co.scalar("select tarifar::int || '/' || bazaplora::int from :schema.salarizare where idpers = $1 and "
                         "luna = $2 and anul = $3", {id, m, y});
    };
    set(pa[0], 1000, 100);
    set(pa[1], 2550, 200);
    set(pa[2], 999, 300);
    set(pa[3], 1, 400);
    set(pb[0], 0, 10);
    set(pb[1], 1000, 10);
    set(pc[0], 1000, 10);
    // One section, three persons ticked, No to the grid.
    BulkResult r = IndexSalaries(dm, {"3.3", false, {a}, {pa[0], pa[1], pa[3]}});
    ASSERT_TRUE(r.done) << r.refusal;
    EXPECT_EQ(r.changed, 3);
    EXPECT_EQ(get(pa[0]), "1033/100");
    EXPECT_EQ(get(pa[1]), "2635/200");
    EXPECT_EQ(get(pa[2]), "999/300");
    EXPECT_EQ(get(pa[3]), "2/400");
    // Two sections: every person of both, the grid too; one without a pay line is named.
    co.setupDb().execParams("delete from " + co.prefix() + "salarizare where idpers = $1", {pb[1]});
    r = IndexSalaries(dm, {"5", true, {a, b}, {}});
    ASSERT_TRUE(r.done) << r.refusal;
    EXPECT_EQ(get(pa[1]), "2767/210");
    EXPECT_EQ(get(pa[2]), "1049/315");
    EXPECT_EQ(get(pb[0]), "0/11");
    EXPECT_EQ(get(pc[0]), "1000/10");
    ASSERT_EQ(r.skipped.size(), 1u);
    EXPECT_NE(r.skipped[0].find("nu are linie de salarizare"), std::string::npos);
    // 2550 at 5 %: 127.5 raised to 128.
    set(pa[1], 2550, 0);
    r = IndexSalaries(dm, {"5", false, {a}, {pa[1]}});
    ASSERT_TRUE(r.done);
    EXPECT_EQ(get(pa[1]), "2678/0");
    // A write that fails leaves every pay line as it was, naming the person.
    const std::string lines = co.scalar("select md5(string_agg(t::text, '|' order by id)) from :schema.salarizare t");
    co.exec("create or replace function :schema.esec_injectat() returns trigger language plpgsql as $$ begin "
            "if new.idpers = " + std::to_string(pa[2]) + " then raise exception 'esec injectat'; end if; return new; end $$;"
            "create trigger esec_injectat before update on :schema.salarizare for each row execute function :schema.esec_injectat();");
    r = IndexSalaries(dm, {"5", true, {a, b}, {}});
    EXPECT_FALSE(r.done);
    EXPECT_NE(r.refusal.find("Pasul: salariul de baza indexat\nPersoana: NUME3 PRENUME3"), std::string::npos) << r.refusal;
    EXPECT_NE(r.refusal.find("esec injectat"), std::string::npos) << r.refusal;
    EXPECT_EQ(co.scalar("select md5(string_agg(t::text, '|' order by id)) from :schema.salarizare t"), lines);
    co.exec("drop trigger esec_injectat on :schema.salarizare;");
    // A bad percent writes nothing.
    r = IndexSalaries(dm, {"100.5", false, {a}, {pa[1]}});
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.refusal, kBadIndexPercent);
    EXPECT_EQ(get(pa[1]), "2678/0");
}

TEST(BulkPayIndexation, AVisitorIsRefusedEveryCommandAlsoByTheServer)
{
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard(&dialogs);
    rr::test::OpenCompany co("bulkvis", rr::test::kDefaultAppIni, rr::test::UserKind::Visitor);
    auto& dm = co.dm();
    const long long a = co.addSection("A");
    const auto p = co.addEmployees(a, 1);
    for (const BulkResult& r : {RecalculateSeniority(dm), GrantSeniorityBonus(dm), IndexSalaries(dm, {"5", false, {a}, p}),
                                GrossFromNetBonuses(dm)}) {
        EXPECT_FALSE(r.done);
        EXPECT_EQ(r.refusal, "Nu aveti drepturi pentru a accesa aceasta prelucrare !");
    }
    // The server: the visitor's role may not write the pay lines, whatever the program says.
    dm.guest = false;
    const BulkResult r = IndexSalaries(dm, {"5", false, {a}, p});
    EXPECT_FALSE(r.done);
    EXPECT_NE(r.refusal.find("Pasul:"), std::string::npos) << r.refusal;
}

// ---- net bonuses

TEST_F(BulkPayTest, TheGrossIsSplitByIdTheLastTakingTheRest)
{
    using rr::Decimal;
    EXPECT_EQ(SplitGross({Decimal::fromInt(300), Decimal::fromInt(100)}, 620), (std::vector<long long>{465, 155}));
    EXPECT_EQ(SplitGross({Decimal::fromInt(100), Decimal::fromInt(100), Decimal::fromInt(100)}, 100),
              (std::vector<long long>{33, 33, 34}));
    EXPECT_EQ(SplitGross({Decimal::fromInt(50)}, 87), (std::vector<long long>{87}));
}

class NetBonusTest : public BulkPayTest {
protected:
    void SetUp() override
    {
        BulkPayTest::SetUp();
        // March 2026: the minimum wage's tax-free slice, the deduction by dependants.
        moveTo(3, 2026);
        pay = co().addPayCompany({2, 5, 0, 0});
        netKind = std::stoll(sql("insert into :schema.sporuri (denumire, modcalcul, sume_nete) values ('Prima neta', 2, true) "
                                 "returning id"));
        netKind2 = std::stoll(sql("insert into :schema.sporuri (denumire, modcalcul, sume_nete) values ('Bonus net', 2, true) "
                                  "returning id"));
    }
    void TearDown() override
    {
        moveTo(savedM, savedY);
        BulkPayTest::TearDown();
    }
    void moveTo(int luna, int anul)
    {
        if (savedM == 0) {
            savedM = dm().lunaCurenta;
            savedY = dm().anulCurent;
        }
        co().exec("update public.scheme_salarii set luna = " + std::to_string(luna) + ", anul = " + std::to_string(anul) +
                  " where nume = '" + dm().numeSchema + "';");
        sql("select 1 from :schema.parametri_implicite($1, $2)", {luna, anul});
        dm().setWorkingMonth(luna, anul);
        m = luna;
        y = anul;
    }
    int savedM = 0, savedY = 0;
    long long netOf(long long id)
    {
        return std::stoll(sql("select coalesce(round(salnet), 0)::bigint from :schema.calcul_stat(-1, $1, $2, $3, 0, 1) "
                              "where idpers = $3",
                              {m, y, id}));
    }
    void grant(long long id, long long kind, int net)
    {
        sql("insert into :schema.persoanesporuri (idpers, luna, anul, idspor, procent, suma, net) values ($1, $2, $3, $4, 0, 0, $5)",
            {id, m, y, kind, net});
    }
    rr::test::PayCompany pay;
    long long netKind = 0, netKind2 = 0;
};

TEST_F(NetBonusTest, TheStatementPaysTheNetGrantedToTheLeu)
{
    // People of the fixture's spread (tickets, leave, the minimum wage's slice, a part-time
    // norm), with 0 to 4 dependants; one without the base function.
    std::vector<long long> people(pay.people.begin(), pay.people.begin() + 8);
    for (size_t i = 0; i < people.size(); ++i) {
        for (size_t k = 0; k < i % 5; ++k)
            sql("insert into :schema.coasigurati (idpers, esteinintretinere) values ($1, true)", {people[i]});
        grant(people[i], netKind, 300 + int(i) * 37);
        if (i % 2 == 0) grant(people[i], netKind2, 100);
    }
    sql("update :schema.personal set arefunctiedebaza = false where id = $1", {people[7]});
    // The minimum wage at the base function, full time: the slice is left out of the bases.
    sql("update :schema.personal set orepezi = 8, arefunctiedebaza = true where id = $1", {people[3]});
    sql("update :schema.salarizare set tarifar = (select salminim from :schema.parametri where luna = $2 and anul = $3 "
        "order by id limit 1) where idpers = $1 and luna = $2 and anul = $3", {people[3], m, y});
    EXPECT_EQ(sql("select tarifar::int from :schema.salarizare where idpers = $1 and luna = $2 and anul = $3", {people[3], m, y}),
              "4050");
    std::map<long long, long long> before, granted;
    for (size_t i = 0; i < people.size(); ++i) {
        before[people[i]] = netOf(people[i]);
        granted[people[i]] = 300 + long(i) * 37 + (i % 2 == 0 ? 100 : 0);
    }
    int rounds = 0;
    const BulkResult r = GrossFromNetBonuses(dm(), {}, &rounds);
    ASSERT_TRUE(r.done) << r.refusal;
    EXPECT_GT(rounds, 0);
    int exact = 0;
    for (long long id : people) {
        const long long after = netOf(id);
        const bool listed = r.report("").find(sql("select nume || ' ' || prenume from :schema.personal where id = $1", {id}) + " ") !=
                            std::string::npos;
        if (listed) continue;
        ++exact;
        EXPECT_EQ(after, before[id] + granted[id]) << id;
        EXPECT_EQ(sql("select count(*) from :schema.persoanesporuri where idpers = $1 and procent <> 0 and idspor in ($2, $3)",
                      {id, netKind, netKind2}),
                  "0");
    }
    EXPECT_EQ(exact, int(people.size())) << r.report("") << rounds;
    // A rerun writes the same amounts.
    const std::string once = snapshot("persoanesporuri");
    const BulkResult again = GrossFromNetBonuses(dm());
    ASSERT_TRUE(again.done) << again.refusal;
    EXPECT_EQ(snapshot("persoanesporuri"), once);
}

TEST_F(NetBonusTest, WhoCannotBePaidExactlyIsListedAndLeftAlone)
{
    const long long who = pay.people[0], other = pay.people[1], noLine = pay.people[2], percentKind = pay.people[3];
    grant(who, netKind, 1);     // one leu more in hand: often no whole gross gives exactly that
    grant(other, netKind, 400);
    grant(noLine, netKind, 200);
    sql("delete from :schema.salarizare where idpers = $1", {noLine});
    const long long pk = std::stoll(sql("insert into :schema.sporuri (denumire, modcalcul, sume_nete) values ('Procent net', 0, true) "
                                        "returning id"));
    grant(percentKind, pk, 150);
    sql("update :schema.persoanesporuri set suma = 77 where idpers = any($1::int[])",
        {"{" + std::to_string(noLine) + "," + std::to_string(percentKind) + "}"});
    const BulkResult r = GrossFromNetBonuses(dm());
    ASSERT_TRUE(r.done) << r.refusal;
    const std::string text = r.report("");
    EXPECT_NE(text.find("nu are linie de salarizare"), std::string::npos) << text;
    EXPECT_NE(text.find("nu este o suma fixa"), std::string::npos) << text;
    EXPECT_EQ(sql("select suma::int from :schema.persoanesporuri where idpers = $1", {noLine}), "77");
    EXPECT_EQ(sql("select suma::int from :schema.persoanesporuri where idpers = $1", {percentKind}), "77");
    // The one leu: either exact, or listed with the nearest gross amounts and their nets.
    const std::string gross = sql("select suma::int from :schema.persoanesporuri where idpers = $1", {who});
    if (text.find("nicio suma bruta nu da exact") != std::string::npos) {
        EXPECT_NE(text.find("Cea mai apropiata suma mai mica"), std::string::npos);
        EXPECT_EQ(gross, "0");
    }
}

TEST_F(NetBonusTest, ANetThatNoWholeGrossPaysIsListedWithTheNearestAmounts)
{
    // Where a leu more of gross moves the rounded net by two, one net between is paid by no
    // whole gross: looked for over the people and the first nets, one person at a time.
    bool listed = false;
    for (size_t k = 0; k < pay.people.size() && !listed; ++k) {
        const long long who = pay.people[k];
        sql("delete from :schema.persoanesporuri");
        grant(who, netKind, 1);
        const long long before = netOf(who);   // with the net kind's gross at 0
        for (int net = 1; net <= 40 && !listed; ++net) {
            sql("update :schema.persoanesporuri set net = $1, suma = 5, procent = 0 where idpers = $2", {net, who});
            const BulkResult r = GrossFromNetBonuses(dm());
            ASSERT_TRUE(r.done) << r.refusal;
            const std::string text = r.report("");
            if (text.find("nicio suma bruta nu da exact netul " + std::to_string(before + net)) == std::string::npos) {
                if (r.skipped.empty()) {
                    EXPECT_EQ(netOf(who), before + net);
                }
                continue;
            }
            listed = true;
            EXPECT_NE(text.find("Cea mai apropiata suma mai mica: "), std::string::npos) << text;
            EXPECT_NE(text.find("Cea mai apropiata suma mai mare: "), std::string::npos) << text;
            EXPECT_EQ(sql("select suma::int from :schema.persoanesporuri where idpers = $1", {who}), "5");
        }
    }
    EXPECT_TRUE(listed);
}

TEST_F(NetBonusTest, AFailedWriteLeavesTheBonusesAsTheyWere)
{
    for (int i = 0; i < 3; ++i) grant(pay.people[std::size_t(i)], netKind, 200);
    const std::string bonuses = snapshot("persoanesporuri");
    failAt("persoanesporuri", 2);
    const BulkResult r = GrossFromNetBonuses(dm());
    EXPECT_FALSE(r.done);
    EXPECT_NE(r.refusal.find("esec injectat"), std::string::npos) << r.refusal;
    EXPECT_EQ(snapshot("persoanesporuri"), bonuses);
}

} // namespace
