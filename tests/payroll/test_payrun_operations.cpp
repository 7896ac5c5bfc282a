// The pay-run commands that write the working month (timesheet initialisation, bonus
// calculation, penalties, piece-work per section), run without windows over the shared pay
// company on a real server: the figures, the people employed in the month, the one whole-lei
// rounding, and a month left exactly as it was when a person fails, a value is bad or the user
// is a visitor.

#include "payroll/PayrunOperations.h"

#include "data/Tdm.h"
#include "support/WindowTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// The window's user: a payroll clerk's own login role.
[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

namespace {

using namespace rr::payroll;
using rr::Decimal;
using rr::data::Value;
using rr::test::PayCompany;

class PayrunOperationsTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        pay = co().addPayCompany({2, 4, 0, 0});
        m = dm().lunaCurenta;
        y = dm().anulCurent;
        sql("update :schema.parametri set zilelucratoare = 21, tipsalarizare = 0 where luna = $1 and anul = $2", {m, y});
        savedCorvela = dm().Corvela;
        savedAdvance = dm().settings.PrimeAvans;
        savedMonth = dm().lunaCurenta;
    }
    void TearDown() override
    {
        dm().Corvela = savedCorvela;
        dm().settings.PrimeAvans = savedAdvance;
        dm().guest = false;
        dm().lunaCurenta = savedMonth;
        co().exec("drop trigger if exists esec_salarizare on :schema.salarizare;"
                  "drop trigger if exists esec_prezenta on :schema.prezenta;"
                  "drop function if exists :schema.esec_injectat();");
        CompanyWindowTest::TearDown();
    }

    // Makes a later month of the same year the working month, with the pay lines moved there,
    // for the bonus over the months before it.
    void useMonth(int month)
    {
        if (m == month) return;
        sql("select 1 from :schema.parametri_implicite($1, $2)", {month, y});
        sql("update :schema.parametri set zilelucratoare = 21, tipsalarizare = 0 where luna = $1 and anul = $2", {month, y});
        sql("update :schema.salarizare set luna = $1 where luna = $2 and anul = $3", {month, m, y});
        dm().lunaCurenta = m = month;
    }
    std::string sql(const std::string& text, const std::vector<Value>& params = {}) { return co().scalar(text, params); }
    std::string line(long long id, const std::string& column)
    {
        return sql("select " + column + " from :schema.salarizare where idpers = $1 and luna = $2 and anul = $3",
                   {id, m, y});
    }
    void setPerson(long long id, const std::string& assignments) { sql("update :schema.personal set " + assignments + " where id = $1", {id}); }
    void setLine(long long id, const std::string& assignments)
    {
        sql("update :schema.salarizare set " + assignments + " where idpers = $1 and luna = $2 and anul = $3", {id, m, y});
    }
    // Every pay line and attendance sheet of the company, as one text.
    std::string snapshot()
    {
        return sql("select coalesce((select md5(string_agg(t::text, '|' order by t.id)) from :schema.salarizare t), '') || "
                   "coalesce((select md5(string_agg(t::text, '|' order by t.id)) from :schema.prezenta t), '')");
    }
    std::string name(long long id)
    {
        return sql("select nume || ' ' || prenume || ' (marca ' || marca || ')' from :schema.personal where id = $1", {id});
    }
    std::string date(int day) { return std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(day); }
    std::string workingDays(const std::string& from, const std::string& to)
    {
        return sql("select :schema.zile_lucratoare($1::date, $2::date)", {from, to});
    }

    PayCompany pay;
    int m = 0, y = 0;
    int savedMonth = 0;
    bool savedCorvela = false, savedAdvance = false;
};

// ---- the one rounding

TEST_F(PayrunOperationsTest, WholeLeiRoundHalvesAwayFromZeroInSqlAndInTheProgramAlike)
{
    // The bonus is written by SQL; the program's rounding gives the same whole lei.
    useMonth(6);
    const long long who = pay.people[0];
    struct Case {
        int earned;
        const char* percent;
        long long expected;
    };
    for (const Case& c : {Case{1234, "10", 123}, Case{1235, "10", 124}, Case{-1235, "10", -124},
                          Case{-1234, "10", -123}, Case{5, "10", 1}, Case{-5, "10", -1}, Case{-25, "2", -1},
                          Case{1, "50", 1}, Case{-1, "50", -1}, Case{1000, "12.25", 123}}) {
        SCOPED_TRACE(std::to_string(c.earned) + " at " + c.percent);
        sql("delete from :schema.salarizare where idpers = $1 and luna = $2 and anul = $3", {who, m - 1, y});
        sql("insert into :schema.salarizare (idpers, luna, anul, seflucrat, penalizari_suma) values ($1, $2, $3, $4, $5)",
            {who, m - 1, y, c.earned > 0 ? c.earned : 0, c.earned < 0 ? -c.earned : 0});
        const auto r = CalculateBonus(dm(), {m - 1, m - 1, c.percent, {pay.sections[0]}, {who}});
        ASSERT_TRUE(r.done) << r.refusal;
        EXPECT_EQ(line(who, "primabruta"), std::to_string(c.expected));
        const long long program =
            RoundLei(Decimal::fromInt(c.earned) * *ParsePercent(c.percent) / Decimal::fromInt(100));
        EXPECT_EQ(program, c.expected);
        EXPECT_EQ(sql("select (sign($1::numeric) * :schema.rotunjire_lei(abs($1::numeric)))::bigint",
                      {(Decimal::fromInt(c.earned) * *ParsePercent(c.percent) / Decimal::fromInt(100)).toString()}),
                  std::to_string(program));
    }
    EXPECT_EQ(RoundLei(*Decimal::parse("-2.5")), -3);
    EXPECT_EQ(RoundLei(*Decimal::parse("2.5")), 3);
    EXPECT_EQ(RoundLei(*Decimal::parse("-2.4999")), -2);
}

// ---- timesheet initialisation

TEST_F(PayrunOperationsTest, TimesheetCreditsTheNormOfTheDaysEmployed)
{
    const auto& p = pay.people;   // section 1: p[0..3]; section 2: p[4..7]
    struct Case {
        long long id;
        const char* orepezi;
        std::string hired, left;   // empty: the fixture's (hired long ago, not left)
        std::string expected;      // orelucrate
    };
    const std::vector<Case> cases = {
        {p[0], "8", "", "", "168"},
        {p[1], "7.5", "", "", "158"},
        {p[2], "8", date(15), "", ""},
        {p[3], "8", "", date(10), std::to_string(8 * std::stoi(workingDays(date(1), date(10))))},
    };
    // The hire on the 15th: the working days from the 15th to the month's end.
    const std::string monthEnd =
        sql("select (make_date($1::int, $2::int, 1) + interval '1 month' - interval '1 day')::date::text", {y, m});
    const std::string fromFifteenth = workingDays(date(15), monthEnd);
    for (const Case& c : cases) {
        setPerson(c.id, "orepezi = " + std::string(c.orepezi));
        if (!c.hired.empty()) sql("update :schema.personal set dataangajarii = $2::date where id = $1", {c.id, c.hired});
        if (!c.left.empty()) sql("update :schema.personal set dataplecarii = $2::date where id = $1", {c.id, c.left});
    }
    // One gone before the month (section 2) and one in the second section without a pay line.
    sql("update :schema.personal set dataplecarii = make_date($2::int, $3::int, 1) - 1 where id = $1", {p[4], y, m});
    sql("delete from :schema.salarizare where idpers = $1 and luna = $2 and anul = $3", {p[5], m, y});
    // Last month's sheet of a person stays; this month's are made again.
    sql("insert into :schema.prezenta (idpers, idsect, luna, anul, minute_1) values ($1, $2, $3, $4, 480), ($1, $2, $5, $4, 480)",
        {p[0], pay.sections[0], m, y, m == 1 ? 2 : m - 1});
    const std::string goneBefore = line(p[4], "orelucrate");

    const auto r = InitialiseTimesheet(dm(), {21, std::nullopt, pay.sections});
    ASSERT_TRUE(r.done) << r.refusal;
    EXPECT_EQ(line(p[0], "orelucrate"), "168");
    EXPECT_EQ(line(p[1], "orelucrate"), "158");
    EXPECT_EQ(line(p[2], "orelucrate"), std::to_string(8 * std::stoi(fromFifteenth)));
    EXPECT_LT(std::stoi(fromFifteenth), 21);
    EXPECT_EQ(line(p[3], "orelucrate"), cases[3].expected);
    EXPECT_EQ(line(p[4], "orelucrate"), goneBefore);                 // not employed: untouched
    EXPECT_EQ(line(p[5], "orelucrate"), "168");                      // line created
    EXPECT_EQ(line(p[5], "tarifar"), "0");                           // with the table's defaults
    EXPECT_EQ(r.payLines, 7);
    EXPECT_EQ(r.payLinesCreated, 1);
    EXPECT_EQ(r.attendanceRows, 7);
    EXPECT_EQ(co().count("prezenta", "luna = $1 and anul = $2", {m, y}), 7);
    EXPECT_EQ(co().count("prezenta", "luna = $1 and anul = $2 and idpers = $3", {m, y, p[4]}), 0);
    EXPECT_EQ(co().count("prezenta", "luna <> $1 and idpers = $2", {m, p[0]}), 1);
    // The new sheet: the person's names, zero minutes, empty causes.
    EXPECT_EQ(sql("select concat_ws('/', nume, prenume, marca, idsect, minute_1, minute_31, causal_1, noapte, stopproductie) "
                  "from :schema.prezenta where idpers = $1 and luna = $2 and anul = $3",
                  {p[0], m, y}),
              sql("select concat_ws('/', nume, prenume, marca, idsectie, 0, 0, '', 0, 0) from :schema.personal where id = $1",
                  {p[0]}));

    // Fewer days typed: a person of the whole month gets them, one of part of it the lesser.
    const auto fewer = InitialiseTimesheet(dm(), {10, std::nullopt, {pay.sections[0]}});
    ASSERT_TRUE(fewer.done) << fewer.refusal;
    EXPECT_EQ(line(p[0], "orelucrate"), "80");
    EXPECT_EQ(line(p[2], "orelucrate"), std::to_string(8 * std::min(10, std::stoi(fromFifteenth))));
    EXPECT_EQ(line(p[5], "orelucrate"), "168");                      // section not ticked
}

TEST_F(PayrunOperationsTest, TimesheetHolidayCaseBooksLeaveForTheTeachingStaffOnly)
{
    const auto& p = pay.people;
    setPerson(p[0], "tipcadru = 1");
    setPerson(p[1], "tipcadru = 3");
    setPerson(p[2], "tipcadru = 1, orepezi = 7.5");
    const auto r = InitialiseTimesheet(dm(), {18, 5, {pay.sections[0]}});
    ASSERT_TRUE(r.done) << r.refusal;
    struct Case {
        long long id;
        const char* hours;
        const char* zileco;
    };
    const std::string before = line(p[1], "zileco");
    for (const Case& c : {Case{p[0], "128", "5"}, Case{p[1], "144", before.c_str()}, Case{p[2], "120", "5"}}) {
        EXPECT_EQ(line(c.id, "orelucrate"), c.hours);
        EXPECT_EQ(line(c.id, "zileco"), c.zileco);
    }
}

TEST_F(PayrunOperationsTest, TimesheetRefusesDaysOutsideTheMonthAndThePieceWorkSkipsNoHoursADay)
{
    const std::string before = snapshot();
    for (int days : {-1, 22}) EXPECT_EQ(InitialiseTimesheet(dm(), {days, std::nullopt, pay.sections}).refusal, kBadValueText);
    EXPECT_EQ(InitialiseTimesheet(dm(), {21, 22, pay.sections}).refusal, kBadValueText);
    EXPECT_EQ(snapshot(), before);

    // With the Corvela switch no sheet is made again and the piece-workers get their minutes.
    dm().Corvela = true;
    sql("update :schema.parametri set prag_randament = 0 where luna = $1 and anul = $2", {m, y});
    const auto& p = pay.people;
    setPerson(p[0], "inacord = true");
    setPerson(p[1], "inacord = true, orepezi = 0");
    sql("insert into :schema.prezenta (idpers, idsect, luna, anul) values ($1, $2, $3, $4)", {p[0], pay.sections[0], m, y});
    const auto r = InitialiseTimesheet(dm(), {21, std::nullopt, {pay.sections[0]}});
    ASSERT_TRUE(r.done) << r.refusal;
    EXPECT_EQ(co().count("prezenta", "luna = $1 and anul = $2", {m, y}), 0);
    EXPECT_EQ(line(p[0], "min_acord"), std::to_string(60 * 8 * 21 - 20 * 21));
    EXPECT_EQ(line(p[0], "min_pauza"), "420");
    EXPECT_EQ(line(p[1], "min_acord"), "0");
    ASSERT_EQ(r.skipped.size(), 1u);
    EXPECT_EQ(r.skipped[0], name(p[1]) + ": numarul de ore pe zi este 0, nu i s-au calculat minutele si bonusul de acord.");
}

// ---- bonus calculation

TEST_F(PayrunOperationsTest, BonusOverStoredMonthsAndTheWorkingMonthsOwnPercent)
{
    useMonth(6);
    const auto& p = pay.people;
    // Stored months: m-2 earns 1000 (with 100 of a bonus and 34 of penalties), m-1 nothing stored.
    sql("insert into :schema.salarizare (idpers, luna, anul, seflucrat, spor1, penalizari_suma, sumaplora) "
        "values ($1, $2, $3, 1000, 100, 34, 500)",
        {p[0], m - 2, y});
    sql("insert into :schema.salarizare (idpers, luna, anul, seflucrat) values ($1, $2, $3, 2000)", {p[1], m - 2, y});
    setLine(p[1], "procrealizari = 30");
    const std::string untouched = line(p[2], "primabruta");

    auto r = CalculateBonus(dm(), {m - 2, m - 1, "10", {pay.sections[0]}, {p[0], p[1]}});
    ASSERT_TRUE(r.done) << r.refusal;
    EXPECT_EQ(line(p[0], "primabruta"), "107");     // (1000 + 100 - 34) x 10 %, sumaplora left out
    EXPECT_EQ(line(p[1], "primabruta"), "200");     // the regime 0: the typed percent
    EXPECT_EQ(line(p[2], "primabruta"), untouched); // not ticked
    EXPECT_EQ(r.payLines, 2);

    // The regime 2: the pay line's own percent when above 0; the education regime counts sumaplora.
    sql("update :schema.parametri set tipsalarizare = 2 where luna = $1 and anul = $2", {m, y});
    r = CalculateBonus(dm(), {m - 2, m - 1, "10", {pay.sections[0]}, {p[0], p[1]}});
    ASSERT_TRUE(r.done) << r.refusal;
    EXPECT_EQ(line(p[1], "primabruta"), "600");
    EXPECT_EQ(line(p[0], "primabruta"), "107");
    sql("update :schema.parametri set tipsalarizare = 1 where luna = $1 and anul = $2", {m, y});
    r = CalculateBonus(dm(), {m - 2, m - 2, "10", {pay.sections[0]}, {p[0]}});
    EXPECT_EQ(line(p[0], "primabruta"), "157");

    // The working month alone: its live calculation, against the calculation's own figures.
    sql("update :schema.parametri set tipsalarizare = 0 where luna = $1 and anul = $2", {m, y});
    r = CalculateBonus(dm(), {m, m, "10", pay.sections, {}});
    ASSERT_TRUE(r.done) << r.refusal;
    EXPECT_EQ(r.payLines, 8);
    const std::string round = "(sign(x) * :schema.rotunjire_lei(abs(x)))";
    auto lei = [&](const std::string& x) {
        std::string out = round;
        for (size_t at; (at = out.find('x')) != std::string::npos && out[at - 1] != 'e';) out.replace(at, 1, x);
        return out;
    };
    const std::string live = sql(
        "select string_agg(s.primabruta::bigint::text || '=' || " +
            lei("(" + lei("c.seflucrat") + " + " + lei("c.sporuri1") + " + " + lei("c.sporuri2") + " + " + lei("c.sumaco") +
                " + " + lei("c.sumaoresuplim") + " + " + lei("c.sumaoresd") + " + " + lei("c.sumanoapte") + " + " +
                lei("c.sumastopproducetie") + " + " + lei("c.drepturibrute") + " + " + lei("c.sumaacord") + " + " +
                lei("c.diferente") + " - " + lei("c.penalizari_suma") + " + " + lei("c.sumagarda1") + " + " +
                lei("c.sumagarda2") + ") * 10 / 100") +
            "::bigint::text, ',' order by c.idpers) from :schema.calcul_stat($1, $2, $3, 0, 0, 1) c "
            "join :schema.salarizare s on s.idpers = c.idpers and s.luna = $2 and s.anul = $3",
        {pay.sections[0], m, y});
    ASSERT_FALSE(live.empty());
    int nonZero = 0;
    for (size_t at = 0; at < live.size();) {
        const size_t comma = live.find(',', at);
        const std::string pair = live.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        const size_t eq = pair.find('=');
        EXPECT_EQ(pair.substr(0, eq), pair.substr(eq + 1));
        nonZero += pair.substr(0, eq) != "0";
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    EXPECT_GT(nonZero, 0);   // the fixture's bonuses enter the calculation
}

// The working month's salary for the time worked is the pay calculation's own: 10 % of a full
// month at 7 200 lei is 720 (the pay line's stored seflucrat plays no part).
TEST_F(PayrunOperationsTest, BonusOfTheWorkingMonthIsOnTheSalaryForTheTimeWorked)
{
    const long long who = pay.people[0];
    setPerson(who, "orepezi = 8, inacord = false");
    setLine(who, "tarifar = 7200, orelucrate = 168, seflucrat = 5, ore_invoire_retribuite = 0, zlp = 0, zileco = 0, "
                 "sumaco = 0, oresup1 = 0, oresup2 = 0, oresd = 0, orenoapte = 0, orestopproductie = 0, sumaacord = 0, "
                 "diferente = 0, drepturibrute = 0, penalizari_suma = 0, sumagarda1 = 0, sumagarda2 = 0, "
                 "sumaplora = 0, sumacumul = 0, procrealizari = 0");
    sql("delete from :schema.persoanesporuri where idpers = $1 and luna = $2 and anul = $3", {who, m, y});
    EXPECT_EQ(sql("select seflucrat::bigint::text from :schema.calcul_stat(-1, $1, $2, $3, 0, 1)", {m, y, who}), "7200");
    const auto r = CalculateBonus(dm(), {m, m, "10", {pay.sections[0]}, {who}});
    ASSERT_TRUE(r.done) << r.refusal;
    EXPECT_EQ(line(who, "primabruta::bigint::text"), "720");
}

// A piece-worker paid by the minute earns the minute amounts instead of the salary for the
// hours worked: the bonus is on them.
TEST_F(PayrunOperationsTest, BonusOfAPieceWorkerIsOnTheMinuteAmounts)
{
    const long long who = pay.people[0];
    setPerson(who, "orepezi = 8, inacord = true");
    setLine(who, "tarifar = 7200, orelucrate = 168, seflucrat = 0, ore_invoire_retribuite = 0, zlp = 0, zileco = 0, "
                 "sumaco = 0, oresup1 = 0, oresup2 = 0, oresd = 0, orenoapte = 0, orestopproductie = 0, sumaacord = 0, "
                 "diferente = 0, drepturibrute = 0, penalizari_suma = 0, sumagarda1 = 0, sumagarda2 = 0, "
                 "sumaplora = 0, sumacumul = 0, procrealizari = 0, min_acord = 6000, min_regie = 0, min_pauza = 0");
    sql("update :schema.parametri set valoare_minut_acord = 1 where luna = $1 and anul = $2", {m, y});
    sql("delete from :schema.persoanesporuri where idpers = $1 and luna = $2 and anul = $3", {who, m, y});
    EXPECT_EQ(sql("select seflucrat::bigint::text || '/' || suma_min_acord::bigint::text from "
                  ":schema.calcul_stat(-1, $1, $2, $3, 0, 1)", {m, y, who}),
              "0/6000");
    const auto r = CalculateBonus(dm(), {m, m, "10", {pay.sections[0]}, {who}});
    ASSERT_TRUE(r.done) << r.refusal;
    EXPECT_EQ(line(who, "primabruta::bigint::text"), "600");
    setPerson(who, "inacord = false");
    setLine(who, "min_acord = 0");
}

TEST_F(PayrunOperationsTest, BonusPaidWithTheAdvanceCarriesItsContributions)
{
    useMonth(6);
    dm().settings.PrimeAvans = true;
    const auto& p = pay.people;
    sql("update :schema.parametri set procentsomajangajat = 0.5, procentcasangajat = 25, procentcassangajat = 10, "
        "procentimpozit = 10 where luna = $1 and anul = $2",
        {m, y});
    struct Case {
        long long id;
        const char* switches;   // of the person
        int earned;
        const char* expected;   // primabruta/somaj/cas/sanatate/impozit/primaneta
    };
    const std::vector<Case> cases = {
        {p[0], "platestesomaj = true, platestecas = false, platestecass = false, platesteimpozit = false", 500,
         "50/1/0/0/0/49"},
        {p[1], "platestesomaj = false, platestecas = false, platestecass = false, platesteimpozit = false", 1235,
         "124/0/0/0/0/124"},
        {p[2], "platestesomaj = true, platestecas = true, platestecass = true, platesteimpozit = true", 10000,
         "1000/5/250/100/65/580"},
        {p[3], "platestesomaj = false, platestecas = false, platestecass = false, platesteimpozit = true", 4,
         "0/0/0/0/0/0"},
    };
    for (const Case& c : cases) {
        setPerson(c.id, c.switches);
        sql("insert into :schema.salarizare (idpers, luna, anul, seflucrat) values ($1, $2, $3, $4)", {c.id, m - 1, y, c.earned});
    }
    const auto r = CalculateBonus(dm(), {m - 1, m - 1, "10", {pay.sections[0]}, {}});
    ASSERT_TRUE(r.done) << r.refusal;
    for (const Case& c : cases)
        EXPECT_EQ(line(c.id, "concat_ws('/', primabruta, prima_somaj, prima_cas, prima_sanatate, prima_impozit, primaneta)"),
                  c.expected);

    // Without the advance only the gross bonus changes.
    dm().settings.PrimeAvans = false;
    sql("update :schema.salarizare set seflucrat = 2000 where idpers = $1 and luna = $2", {p[2], m - 1});
    ASSERT_TRUE(CalculateBonus(dm(), {m - 1, m - 1, "10", {pay.sections[0]}, {p[2]}}).done);
    EXPECT_EQ(line(p[2], "concat_ws('/', primabruta, prima_somaj, prima_cas, prima_sanatate, prima_impozit, primaneta)"),
              "200/5/250/100/65/580");
}

TEST_F(PayrunOperationsTest, BonusRefusesABadPercentOrPeriodBeforeWriting)
{
    const std::string before = snapshot();
    struct Case {
        int from, to;
        const char* percent;
        const char* refusal;
    };
    for (const Case& c : {Case{1, m, "abc", kNotANumberText}, Case{1, m, "", kNotANumberText},
                          Case{1, m, "1e2", kNotANumberText}, Case{1, m, "10,5", kNotANumberText},
                          Case{1, m, "-1", kBadValueText}, Case{m, m - 1, "10", kBadValueText},
                          Case{1, m + 1, "10", kBadValueText}}) {
        const auto r = CalculateBonus(dm(), {c.from, c.to, c.percent, pay.sections, {}});
        EXPECT_FALSE(r.done);
        EXPECT_EQ(r.refusal, c.refusal) << c.percent;
    }
    EXPECT_EQ(snapshot(), before);
}

// ---- penalties

TEST_F(PayrunOperationsTest, PenaltiesWriteTheFourInputsWithTruncatedHours)
{
    const auto& p = pay.people;
    setPerson(p[1], "orepezi = 7.5");
    setPerson(p[2], "orepezi = 0");
    sql("delete from :schema.salarizare where idpers = $1 and luna = $2 and anul = $3", {p[3], m, y});
    const std::string otherSection = line(p[4], "concat_ws('/', penalizari_procent, ore_penalizate, penalizarilabaza, majorare_15)");

    auto r = InitialisePenalties(dm(), {"25", "0", false, "15", {pay.sections[0]}});
    ASSERT_TRUE(r.done) << r.refusal;
    EXPECT_EQ(line(p[0], "concat_ws('/', penalizari_procent, ore_penalizate, penalizarilabaza, majorare_15)"), "25/0/f/15");

    r = InitialisePenalties(dm(), {"12.5", "3", true, "7", {pay.sections[0]}});
    ASSERT_TRUE(r.done) << r.refusal;
    struct Case {
        long long id;
        const char* expected;
    };
    for (const Case& c : {Case{p[0], "12.5/24/t/7"}, Case{p[1], "12.5/22/t/7"}, Case{p[2], "12.5/0/t/7"},
                          Case{p[3], "12.5/24/t/7"}})
        EXPECT_EQ(line(c.id, "concat_ws('/', penalizari_procent, ore_penalizate, penalizarilabaza, majorare_15)"),
                  c.expected);
    EXPECT_EQ(line(p[3], "tarifar"), "0");   // created with the defaults
    EXPECT_EQ(r.payLinesCreated, 0);         // made by the first run
    EXPECT_EQ(line(p[4], "concat_ws('/', penalizari_procent, ore_penalizate, penalizarilabaza, majorare_15)"), otherSection);

    const std::string before = snapshot();
    struct Bad {
        const char *reduction, *days, *increase, *refusal;
    };
    for (const Bad& b : {Bad{"x", "0", "15", kNotANumberText}, Bad{"25", "1.5", "15", kNotANumberText},
                         Bad{"25", "0", "", kNotANumberText}, Bad{"25", "-1", "15", kBadValueText}})
        EXPECT_EQ(InitialisePenalties(dm(), {b.reduction, b.days, false, b.increase, pay.sections}).refusal, b.refusal);
    EXPECT_EQ(snapshot(), before);
}

// ---- piece-work

TEST_F(PayrunOperationsTest, PieceWorkUsesTheContractsHoursADay)
{
    const auto& p = pay.people;
    struct Case {
        long long id;
        const char* orelucrate;
        int tarifar;
        const char* orepezi;
        const char* expected;
    };
    // P = 20 and Z = 21 for the first three; 158 x 3 000 x 20 / (7.5 x 21 x 100) = 601.9.
    const std::vector<Case> cases = {{p[0], "168", 3000, "8", "600"},
                                     {p[1], "158", 3000, "7.5", "602"},
                                     {p[2], "160", 2000, "6.5", "469"},   // 6 400 000 / 13 650 = 468.86
                                     {p[3], "100", 3000, "0", ""}};
    for (const Case& c : cases) {
        setPerson(c.id, "orepezi = " + std::string(c.orepezi));
        sql("update :schema.salarizare set orelucrate = $4::numeric, tarifar = $5, sumaacord = 11, procrealizari = 3 "
            "where idpers = $1 and luna = $2 and anul = $3",
            {c.id, m, y, std::string(c.orelucrate), c.tarifar});
    }
    const auto r = CalculatePieceWork(dm(), {"20", {pay.sections[0]}});
    ASSERT_TRUE(r.done) << r.refusal;
    for (const Case& c : cases) {
        if (!*c.expected) continue;
        EXPECT_EQ(line(c.id, "sumaacord"), c.expected);
        EXPECT_EQ(line(c.id, "procrealizari"), "20");
    }
    EXPECT_EQ(line(p[3], "sumaacord"), "11");   // no hours a day: left out, with a message
    ASSERT_EQ(r.skipped.size(), 1u);
    EXPECT_EQ(r.skipped[0], name(p[3]) + ": numarul de ore pe zi este 0, nu i s-a calculat acordul.");
    EXPECT_EQ(r.payLines, 3);

    // 100 x 2 550 x 10 / (8 x 20 x 100) = 159.375; a month of 0 working days counts 21.
    sql("update :schema.salarizare set orelucrate = 100, tarifar = 2550 where idpers = $1 and luna = $2 and anul = $3", {p[0], m, y});
    sql("update :schema.parametri set zilelucratoare = 20 where luna = $1 and anul = $2", {m, y});
    ASSERT_TRUE(CalculatePieceWork(dm(), {"10", {pay.sections[0]}}).done);
    EXPECT_EQ(line(p[0], "sumaacord"), "159");
    sql("update :schema.parametri set zilelucratoare = 0 where luna = $1 and anul = $2", {m, y});
    ASSERT_TRUE(CalculatePieceWork(dm(), {"10", {pay.sections[0]}}).done);
    EXPECT_EQ(line(p[0], "sumaacord"), "152");   // 2 550 000 / 16 800 = 151.8
    ASSERT_TRUE(CalculatePieceWork(dm(), {"0", {pay.sections[0]}}).done);
    EXPECT_EQ(line(p[0], "concat_ws('/', sumaacord, procrealizari)"), "0/0");
}

// ---- one transaction each, and the visitor

struct Command {
    const char* name;
    std::function<OperationResult(rr::data::Tdm&, const std::vector<long long>&)> run;
};

std::vector<Command> Commands(int month)
{
    return {
        {"timesheet", [](rr::data::Tdm& dm, const std::vector<long long>& s) { return InitialiseTimesheet(dm, {21, std::nullopt, s}); }},
        {"bonus", [month](rr::data::Tdm& dm, const std::vector<long long>& s) { return CalculateBonus(dm, {1, month, "10", s, {}}); }},
        {"penalties", [](rr::data::Tdm& dm, const std::vector<long long>& s) { return InitialisePenalties(dm, {"25", "2", true, "15", s}); }},
        {"piece-work", [](rr::data::Tdm& dm, const std::vector<long long>& s) { return CalculatePieceWork(dm, {"20", s}); }},
    };
}

TEST_F(PayrunOperationsTest, APersonFailingLeavesTheWholeMonthAsItWasAndIsNamed)
{
    // A pay line that cannot be written: the sixth person of the two sections.
    const long long failing = pay.people[5];
    co().exec("create function :schema.esec_injectat() returns trigger language plpgsql as $$ begin "
              "if new.idpers = " + std::to_string(failing) + " then raise exception 'scriere refuzata'; end if; "
              "return new; end $$;"
              "create trigger esec_salarizare before insert or update on :schema.salarizare for each row "
              "execute function :schema.esec_injectat();"
              "create trigger esec_prezenta before insert on :schema.prezenta for each row "
              "execute function :schema.esec_injectat();");
    sql("insert into :schema.prezenta (idpers, idsect, luna, anul, minute_1) values ($1, $2, $3, $4, 480)",
        {pay.people[0], pay.sections[0], m, y});
    for (const Command& c : Commands(m)) {
        SCOPED_TRACE(c.name);
        const std::string before = snapshot();
        const auto r = c.run(dm(), pay.sections);
        EXPECT_FALSE(r.done);
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(r.refusal.rfind("Operatia a fost anulata, datele au ramas neschimbate.\nEroare la " + name(failing) +
                                      ": scriere refuzata",
                                  0),
                  0u)
            << r.refusal;
        EXPECT_EQ(dm().db.transactionDepth(), 0);
    }
    // The others still run over the sections without the failing person.
    ASSERT_TRUE(InitialisePenalties(dm(), {"25", "2", true, "15", {pay.sections[0]}}).done);
}

TEST_F(PayrunOperationsTest, TheVisitorIsRefusedEveryCommand)
{
    const bool administers = dm().administrare;
    dm().administrare = false;
    dm().guest = true;
    const std::string before = snapshot();
    for (const Command& c : Commands(m)) {
        const auto r = c.run(dm(), pay.sections);
        EXPECT_FALSE(r.done) << c.name;
        EXPECT_EQ(r.refusal, kNoRightsText) << c.name;
    }
    EXPECT_EQ(snapshot(), before);
    dm().administrare = true;   // a visitor who administers may
    EXPECT_TRUE(Commands(m)[2].run(dm(), pay.sections).done);
    dm().administrare = administers;
}

} // namespace
