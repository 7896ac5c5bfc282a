// The timesheet: the pay-line field rules as a table of cases on the real server, the edit
// session (confirm writes the line and its log row, cancel leaves the stored line as it was,
// also after a rule that saved it for a computation), the visitor refused, and the window
// opened for a section and for one person.

#include "support/WindowTesting.h"

#include "attendance/AttendanceForms.h"
#include "attendance/PayCalculationTrial.h"
#include "attendance/TfEsalonareCo.h"
#include "personnel/TfOreSporuri.h"
#include "attendance/PayLineFieldRules.h"
#include "attendance/TfPontajSalarizare.h"
#include "controls/DbControls.h"
#include "controls/VeskoGrid.h"
#include "ui_TfPontajSalarizare.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

using namespace rr::attendance;
using rr::data::Value;

namespace {

// The timesheet is a payroll clerk's: the company is opened as the login role of one.
[[maybe_unused]] const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

// Fixture for the pay-line tests: one section, one person, and that person's line open in edit.
// set() and get() work on the line as typed, stored() on what the database holds, and the
// difference between the two is what many tests check. The members are public because the rule
// table arranges its cases through free functions and lambdas outside the class.
class TimesheetTest : public rr::test::CompanyWindowTest {
public:
    using CompanyWindowTest::co;
    using CompanyWindowTest::dm;

    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        // Month, year and the administrator switch are remembered before a test changes them;
        // TearDown puts them back from these members.
        luna = dm().lunaCurenta;
        anul = dm().anulCurent;
        section = co().addSection("PRODUCTIE");
        person = co().addEmployees(section, 1).front();
        // Eight hours a day and a pay of 3000 are the base of the amounts worked out in the cases
        // below.
        co().exec("update :schema.personal set orepezi = 8 where id = " + std::to_string(person));
        co().exec("update :schema.salarizare set tarifar = 3000 where idpers = " + std::to_string(person));
        // The month parameters stay from test to test: set every switch the rules read.
        month(luna, anul, "zilelucratoare = 21, tipsalarizare = 0, vacantaautomat = false, trec_co_pe_avans = false");
        administrare = dm().administrare;
        // Last, because the query has to read the person and pay values written above. It leaves
        // the line in edit, which the rules expect.
        openLine();
    }
    void TearDown() override
    {
        // A test may end with the line still in edit. The typed values are dropped before the
        // query is closed, so nothing of them is carried on.
        if (dm().qSalarizare.isEditing()) dm().qSalarizare.cancel();
        dm().qSalarizare.close();
        dm().setWorkingMonth(luna, anul);
        dm().guest = false;
        dm().administrare = administrare;
        dm().Corvela = false;
        CompanyWindowTest::TearDown();
    }

    // The month parameters of a month (made when missing) with the columns set.
    void month(int l, int a, const std::string& set)
    {
        const std::string where = " where luna = " + std::to_string(l) + " and anul = " + std::to_string(a);
        // The row is made first when it is missing, since the update below would otherwise match
        // nothing and the test would run on other values.
        if (co().count("parametri", "luna = $1 and anul = $2", {l, a}) == 0)
            co().exec("insert into :schema.parametri (luna, anul) values (" + std::to_string(l) + ", " + std::to_string(a) + ")");
        co().exec("update :schema.parametri set " + set + where);
        // Reopened so that the rules see the new values; the open table would still show the old
        // ones.
        dm().tParametrii.close();
        dm().tParametrii.open();
    }
    // The rules' view of the working month (the pay line read stays that of the company's month).
    void work(int l, int a, const std::string& set)
    {
        month(l, a, set);
        // Moves the month the rules look at without reading the pay line again. luna and anul keep
        // the month of the line, and stored() and calc() go on using them.
        dm().setWorkingMonth(l, a);
    }
    void openLine()
    {
        auto& q = dm().qSalarizare;
        // Closed before the parameter is changed, so that opening runs the query for this section
        // and reads fresh rows.
        q.close();
        q.paramByName("idsectie") = section;
        q.open();
        // locate() must find the person before edit(), or the rules would work on somebody else's
        // line.
        ASSERT_TRUE(q.locate("idpers", {person}));
        q.edit();
    }
    void set(const std::string& column, const Value& v) { dm().qSalarizare.field(column) = v; }
    std::string get(const std::string& column) { return dm().qSalarizare.field(column).asString(); }
    std::string stored(const std::string& column)
    {
        // Asks the database directly, past the open query, so values that are typed but not saved
        // do not show here.
        return co().scalar("select " + column + "::text from :schema.salarizare where idpers = $1 and luna = $2 and anul = $3",
                           {person, luna, anul});
    }
    std::string calc(const std::string& column)
    {
        // The same pay calculation run on the stored line. Compared with typedCalc(), it shows
        // whether a result came from the typed values or from the saved ones.
        return co().scalar("select " + column + "::text from :schema.calcul_stat(-1, $1, $2, $3, 0, 1)", {luna, anul, person});
    }

    int luna = 0, anul = 0;
    bool administrare = false;
    long long section = 0, person = 0;
    // The calculation of the line as typed (what the rules read; nothing stored).
    std::string typedCalc(const std::string& column)
    {
        auto& q = dm().qSalarizare;
        // The key names the stored line, and the pending values are laid over it for the
        // calculation. Without a result row the text returned is empty.
        const auto key = ReadPayLineKey(dm(), *CurrentPayLineId(dm(), q));
        const auto row = CalculateWithPayLine(dm(), *key, PendingPayLineValues(dm(), q));
        return row ? row->at(column) : std::string();
    }
    // Nothing is held open between the clerk's keys: no transaction, no lock on the line.
    bool nothingHeldOpen() { return dm().db.transactionDepth() == 0 && !dm().db.inTransaction(); }

    // Both are built together with the fixture, before SetUp() runs, so they may hold on to the
    // data module but must not need an open pay line at that point.
    PayLineEditSession session{dm()};
    PayLineFieldRules rules{dm()};
};

// ---------------------------------------------------------------- rules 1, 4, 5, 6, 7, 8

struct RuleCase {
    // A case of the rule table: arrange prepares the line, act calls one rule, and then one column
    // and the message are checked. A rule that sets two columns therefore takes two cases. The
    // texts are plain pointers, so what they point to must outlive the test run.
    const char* name;
    std::function<void(TimesheetTest&)> arrange;   // the pay line is in edit
    std::function<void(PayLineFieldRules&)> act;
    const char* column;
    const char* expected;                          // the column's value afterwards
    const char* message;                           // the message shown, "" for none
};

class RuleTable : public TimesheetTest, public ::testing::WithParamInterface<RuleCase> {};

// Numbers compared as numbers, switches as "t" / "f".
std::string norm(const std::string& s)
{
    // Both the expected and the actual value go through here, so "true" matches "t" and
    // differences in how a number is written do not matter. Other text is compared as it stands.
    if (s == "true") return "t";
    if (s == "false") return "f";
    if (auto d = rr::Decimal::parse(s)) return d->toString();
    return s;
}

TEST_P(RuleTable, writesThePayLine)
{
    const RuleCase& c = GetParam();
    // Arranging may cancel and reopen the line, but it has to end with the line in edit, because
    // the rule writes into it.
    c.arrange(*this);
    c.act(rules);
    EXPECT_EQ(norm(get(c.column)), norm(c.expected)) << c.name;
    // With a message expected, the last one shown is compared; with none expected, any dialog at
    // all is a failure.
    if (*c.message) {
        ASSERT_FALSE(dialogs.texts().empty()) << c.name;
        EXPECT_EQ(dialogs.texts().back(), c.message) << c.name;
    } else {
        EXPECT_TRUE(dialogs.texts().empty()) << c.name << ": " << (dialogs.texts().empty() ? "" : dialogs.texts().back());
    }
    // No rule saves the line.
    EXPECT_TRUE(dm().qSalarizare.isEditing());
    EXPECT_TRUE(nothingHeldOpen());
}

// The 77 in sumaacord is a marker. A case that still expects 77 proves the rule left the amount
// alone. The percent is passed as text, just as the cases write it.
void percent(TimesheetTest& t, const char* pct)
{
    t.set("orelucrate", 84);
    t.set("procrealizari", Value(std::string(pct)));
    t.set("sumaacord", 77);
}
void pieceWork(TimesheetTest& t, int l, int a, const char* randament, bool preschool = false, bool doubled = false)
{
    // work() moves the rules to the period under test, while the line itself stays in the
    // company's month. That is why the value of a minute is set in both months: the bonus steps
    // follow one, the amount S comes from the other.
    t.work(l, a, "zilelucratoare = 20, valoare_minut_acord = 1, prag_randament = 50");
    // the pay calculation of the line's own month values the minutes
    t.month(t.luna, t.anul, "valoare_minut_acord = 1");
    t.co().exec(std::string("update :schema.personal set normaprescolar = ") + (preschool ? "1" : "0") +
                ", bonus_dublu = " + (doubled ? "true" : "false"));
    // The person's columns come with the pay line, so the line is read again after the update.
    // This has to happen before the values are typed, since cancel() would discard them.
    t.dm().qSalarizare.cancel();
    t.dm().qSalarizare.refresh();
    t.dm().qSalarizare.edit();
    t.set("min_acord", 1000);   // A = 1000, no time-work or pause minutes: S = 1000
    t.set("min_regie", 0);
    t.set("min_pauza", 0);
    // The marker for this rule: a case that ends with 7 got no bonus.
    t.set("bonus", 7);
    t.set("randament", Value(std::string(randament)));
}
void allowance(TimesheetTest& t, int a, int tarifar)
{
    // The average of 5000 serves as the cap on the base, so a pay of 6000 or 8000 counts as 5000
    // where the cap applies, and 4000 counts in full.
    t.work(t.dm().lunaCurenta, a, "zilelucratoare = 20, salmediu = 5000");
    t.set("tarifar", tarifar);
    // The 11 here and below is a marker for "not touched". The two flags start as false, so a case
    // that finds one true knows the rule set it.
    t.set("suma_st", 11);
    t.set("cs_st", false);
    t.set("imp_st", false);
    t.set("suma_lg192020", 11);
}

// The cases keep a bare pointer to this text, so it has to live as long as the program; a
// temporary string would be gone by the time the tests run.
const std::string notWhole = NotWholeNumberMessage("2.5");

// Allowances are 75 % of the base by day: 5 x 5000 x 0.75 / 20 = 937.5, so 938 with the cap, and 5
// x 6000 x 0.75 / 20 = 1125 without it. Three days for closed schools give 450 on 4000 and 562.5,
// so 563, when capped. Bonuses are a share of S = 1000, so 150 means 15 %. Cases that change the
// person re-read the line first and type their values after it.
INSTANTIATE_TEST_SUITE_P(
    Rules, RuleTable,
    ::testing::Values(
        // 1. 84 h x 3000 x 10% / (8 h x 21 days x 100) = 150
        RuleCase{"percent", [](TimesheetTest& t) { percent(t, "10"); }, [](PayLineFieldRules& r) { r.AchievementPercent(); }, "sumaacord", "150", ""},
        RuleCase{"percent 0", [](TimesheetTest& t) { percent(t, "0"); }, [](PayLineFieldRules& r) { r.AchievementPercent(); }, "sumaacord", "77", ""},
        RuleCase{"percent negative", [](TimesheetTest& t) { percent(t, "-5"); }, [](PayLineFieldRules& r) { r.AchievementPercent(); }, "sumaacord", "77", ""},
        RuleCase{"bonus percent under regime 2", [](TimesheetTest& t) { percent(t, "10"); t.month(t.dm().lunaCurenta, t.dm().anulCurent, "tipsalarizare = 2"); },
                 [](PayLineFieldRules& r) { r.AchievementPercent(); }, "sumaacord", "77", ""},
        RuleCase{"percent without working days", [](TimesheetTest& t) { percent(t, "10"); t.month(t.dm().lunaCurenta, t.dm().anulCurent, "zilelucratoare = 0"); },
                 [](PayLineFieldRules& r) { r.AchievementPercent(); }, "sumaacord", "77", kNoWorkingDaysMessage},
        RuleCase{"percent without hours a day", [](TimesheetTest& t) { percent(t, "10"); t.co().exec("update :schema.personal set orepezi = 0"); t.dm().qSalarizare.cancel(); t.dm().qSalarizare.refresh(); t.dm().qSalarizare.edit(); percent(t, "10"); },
                 [](PayLineFieldRules& r) { r.AchievementPercent(); }, "sumaacord", "77", kNoHoursPerDayMessage},
        // 4. (168 - 160) x 20 / 8 = 20 pause minutes
        RuleCase{"pause minutes", [](TimesheetTest& t) { t.dm().Corvela = true; t.co().exec("update :schema.personal set inacord = true"); t.dm().qSalarizare.cancel(); t.dm().qSalarizare.refresh(); t.dm().qSalarizare.edit(); t.set("orelucrate", 168); t.set("orelucrate_regie", 160); t.set("min_pauza", 3); },
                 [](PayLineFieldRules& r) { r.PauseMinutes(); }, "min_pauza", "20", ""},
        RuleCase{"pause minutes without the switch", [](TimesheetTest& t) { t.co().exec("update :schema.personal set inacord = true"); t.dm().qSalarizare.cancel(); t.dm().qSalarizare.refresh(); t.dm().qSalarizare.edit(); t.set("orelucrate", 168); t.set("orelucrate_regie", 160); t.set("min_pauza", 3); },
                 [](PayLineFieldRules& r) { r.PauseMinutes(); }, "min_pauza", "3", ""},
        RuleCase{"pause minutes without hours a day", [](TimesheetTest& t) { t.dm().Corvela = true; t.co().exec("update :schema.personal set inacord = true, orepezi = 0"); t.dm().qSalarizare.cancel(); t.dm().qSalarizare.refresh(); t.dm().qSalarizare.edit(); t.set("orelucrate", 168); t.set("min_pauza", 3); },
                 [](PayLineFieldRules& r) { r.PauseMinutes(); }, "min_pauza", "3", kNoHoursPerDayMessage},
        // 5. the output bonus on S = 1000 by period
        RuleCase{"output 2009 at threshold", [](TimesheetTest& t) { pieceWork(t, 5, 2009, "50"); }, [](PayLineFieldRules& r) { r.OutputBonus(); }, "bonus", "100", ""},
        RuleCase{"output 2009 doubled", [](TimesheetTest& t) { pieceWork(t, 5, 2009, "60", false, true); }, [](PayLineFieldRules& r) { r.OutputBonus(); }, "bonus", "200", ""},
        RuleCase{"output 2009 below threshold", [](TimesheetTest& t) { pieceWork(t, 5, 2009, "49"); }, [](PayLineFieldRules& r) { r.OutputBonus(); }, "bonus", "7", ""},
        RuleCase{"output 2015 at 80", [](TimesheetTest& t) { pieceWork(t, 3, 2015, "80"); }, [](PayLineFieldRules& r) { r.OutputBonus(); }, "bonus", "100", ""},
        RuleCase{"output 2015 at 90", [](TimesheetTest& t) { pieceWork(t, 3, 2015, "90"); }, [](PayLineFieldRules& r) { r.OutputBonus(); }, "bonus", "200", ""},
        RuleCase{"output 2015 at 100", [](TimesheetTest& t) { pieceWork(t, 3, 2015, "100"); }, [](PayLineFieldRules& r) { r.OutputBonus(); }, "bonus", "300", ""},
        RuleCase{"output 2015 preschool at 90", [](TimesheetTest& t) { pieceWork(t, 3, 2015, "90", true); }, [](PayLineFieldRules& r) { r.OutputBonus(); }, "bonus", "150", ""},
        RuleCase{"output 2015 preschool at 100", [](TimesheetTest& t) { pieceWork(t, 3, 2015, "100", true); }, [](PayLineFieldRules& r) { r.OutputBonus(); }, "bonus", "200", ""},
        RuleCase{"output 2015 below 80", [](TimesheetTest& t) { pieceWork(t, 3, 2015, "79.9"); }, [](PayLineFieldRules& r) { r.OutputBonus(); }, "bonus", "7", ""},
        RuleCase{"output 2018 at 90", [](TimesheetTest& t) { pieceWork(t, 3, 2018, "90"); }, [](PayLineFieldRules& r) { r.OutputBonus(); }, "bonus", "100", ""},
        RuleCase{"output 2018 at 100", [](TimesheetTest& t) { pieceWork(t, 3, 2018, "100"); }, [](PayLineFieldRules& r) { r.OutputBonus(); }, "bonus", "150", ""},
        RuleCase{"output 2018 at 85", [](TimesheetTest& t) { pieceWork(t, 3, 2018, "85"); }, [](PayLineFieldRules& r) { r.OutputBonus(); }, "bonus", "7", ""},
        RuleCase{"output without working days", [](TimesheetTest& t) { pieceWork(t, 3, 2018, "100"); t.month(3, 2018, "zilelucratoare = 0"); }, [](PayLineFieldRules& r) { r.OutputBonus(); }, "bonus", "7", kNoWorkingDaysMessage},
        // 6. 5 days of technical unemployment in 20 working days, base 6000, average 5000
        RuleCase{"technical unemployment 2020 capped", [](TimesheetTest& t) { allowance(t, 2020, 6000); }, [](PayLineFieldRules& r) { r.TechnicalUnemployment("5"); }, "suma_st", "938", ""},
        RuleCase{"technical unemployment 2020 flags", [](TimesheetTest& t) { allowance(t, 2020, 6000); }, [](PayLineFieldRules& r) { r.TechnicalUnemployment("5"); }, "imp_st", "t", ""},
        RuleCase{"technical unemployment 2019 uncapped", [](TimesheetTest& t) { allowance(t, 2019, 6000); }, [](PayLineFieldRules& r) { r.TechnicalUnemployment("5"); }, "suma_st", "1125", ""},
        RuleCase{"technical unemployment 2019 no flags", [](TimesheetTest& t) { allowance(t, 2019, 6000); }, [](PayLineFieldRules& r) { r.TechnicalUnemployment("5"); }, "cs_st", "f", ""},
        RuleCase{"technical unemployment emptied 2020", [](TimesheetTest& t) { allowance(t, 2020, 6000); t.set("cs_st", true); }, [](PayLineFieldRules& r) { r.TechnicalUnemployment(""); }, "suma_st", "0", ""},
        RuleCase{"technical unemployment emptied 2019", [](TimesheetTest& t) { allowance(t, 2019, 6000); }, [](PayLineFieldRules& r) { r.TechnicalUnemployment("0"); }, "suma_st", "11", ""},
        RuleCase{"technical unemployment decimal refused", [](TimesheetTest& t) { allowance(t, 2020, 6000); }, [](PayLineFieldRules& r) { r.TechnicalUnemployment("2.5"); }, "suma_st", "11", notWhole.c_str()},
        RuleCase{"technical unemployment without working days", [](TimesheetTest& t) { allowance(t, 2020, 6000); t.month(t.dm().lunaCurenta, 2020, "zilelucratoare = 0"); }, [](PayLineFieldRules& r) { r.TechnicalUnemployment("5"); }, "suma_st", "11", kNoWorkingDaysMessage},
        // 7. 3 parental-leave days, base 4000 under the average
        RuleCase{"closed schools", [](TimesheetTest& t) { allowance(t, 2021, 4000); }, [](PayLineFieldRules& r) { r.ParentalLeaveDays("3"); }, "suma_lg192020", "450", ""},
        RuleCase{"closed schools capped", [](TimesheetTest& t) { allowance(t, 2021, 8000); }, [](PayLineFieldRules& r) { r.ParentalLeaveDays("3"); }, "suma_lg192020", "563", ""},
        RuleCase{"closed schools none", [](TimesheetTest& t) { allowance(t, 2021, 4000); }, [](PayLineFieldRules& r) { r.ParentalLeaveDays(""); }, "suma_lg192020", "0", ""},
        RuleCase{"closed schools decimal refused", [](TimesheetTest& t) { allowance(t, 2021, 4000); }, [](PayLineFieldRules& r) { r.ParentalLeaveDays("2.5"); }, "suma_lg192020", "11", notWhole.c_str()},
        // 8. the short-time scheme
        RuleCase{"short time ticked", [](TimesheetTest& t) { t.work(t.dm().lunaCurenta, 2020, "zilelucratoare = 20"); t.set("cususpendare", false); }, [](PayLineFieldRules& r) { r.ShortTimeCheckBox(true, "8"); }, "cususpendare", "t", kOug132DecisionMessage},
        RuleCase{"short time unticked", [](TimesheetTest& t) { t.work(t.dm().lunaCurenta, 2020, "zilelucratoare = 20"); t.set("cususpendare", true); }, [](PayLineFieldRules& r) { r.ShortTimeCheckBox(false, "8"); }, "cususpendare", "f", ""},
        RuleCase{"short time without stop hours", [](TimesheetTest& t) { t.work(t.dm().lunaCurenta, 2020, "zilelucratoare = 20"); t.set("cususpendare", false); }, [](PayLineFieldRules& r) { r.ShortTimeCheckBox(true, "0"); }, "cususpendare", "f", ""},
        RuleCase{"short time before 2020", [](TimesheetTest& t) { t.work(t.dm().lunaCurenta, 2019, "zilelucratoare = 20"); t.set("cususpendare", false); }, [](PayLineFieldRules& r) { r.ShortTimeCheckBox(true, "8"); }, "cususpendare", "f", ""},
        RuleCase{"short time stop hours not whole", [](TimesheetTest& t) { t.work(t.dm().lunaCurenta, 2020, "zilelucratoare = 20"); t.set("cususpendare", false); }, [](PayLineFieldRules& r) { r.ShortTimeCheckBox(true, "2.5"); }, "cususpendare", "f", notWhole.c_str()},
        RuleCase{"stop hours emptied", [](TimesheetTest& t) { t.work(t.dm().lunaCurenta, 2020, "zilelucratoare = 20"); t.set("cususpendare", true); t.set("iforesp_oug132", true); }, [](PayLineFieldRules& r) { r.CorrelateOug132(""); }, "iforesp_oug132", "f", ""},
        RuleCase{"stop hours emptied clears suspension", [](TimesheetTest& t) { t.work(t.dm().lunaCurenta, 2020, "zilelucratoare = 20"); t.set("cususpendare", true); t.set("iforesp_oug132", true); }, [](PayLineFieldRules& r) { r.CorrelateOug132(""); }, "cususpendare", "f", ""},
        RuleCase{"stop hours kept", [](TimesheetTest& t) { t.work(t.dm().lunaCurenta, 2020, "zilelucratoare = 20"); t.set("cususpendare", true); t.set("iforesp_oug132", true); }, [](PayLineFieldRules& r) { r.CorrelateOug132("4"); }, "cususpendare", "t", ""}),
    [](const ::testing::TestParamInfo<RuleCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in a name, so "percent 0"
        // becomes percent_0. Two cases must not end up with the same name after this, so their
        // names have to differ in more than punctuation.
        std::string n;
        // The cast matters because isalnum() is undefined for negative values, which a plain char
        // can hold.
        for (const char* p = info.param.name; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return n;
    });

// ---------------------------------------------------------------- rules 2 and 3: computed on the line as typed

TEST_F(TimesheetTest, leaveDaysAboveTheWorkingDaysAreKeptWithTheMessage)
{
    set("zileco", 25);
    // 25 days against the month's 21: the rule warns, but the clerk's number stays in the line.
    rules.AnnualLeaveDays();
    EXPECT_EQ(norm(get("zileco")), norm("25"));
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(dialogs.texts()[0], kTooManyLeaveDaysMessage);
    EXPECT_TRUE(nothingHeldOpen());
}

// The bonus is computed from what the clerk has typed, without saving it. The stored line is
// checked right after the rule and again after Cancel(), and both times it must hold zeros.
TEST_F(TimesheetTest, holidayBonusFromTheCalculationAndCancelLeavesTheStoredLine)
{
    month(luna, anul, "vacantaautomat = true, zilelucratoare = 20");
    set("zileco", 5);
    set("orelucrate", 120);
    // The answer is queued before the rule is called, because the rule asks its question while it
    // runs.
    dialogs.answer({true});
    rules.HolidayBonus();
    EXPECT_TRUE(nothingHeldOpen());
    EXPECT_TRUE(dm().qSalarizare.isEditing());
    EXPECT_EQ(norm(stored("orelucrate")), norm("0")) << "nothing stored by the computation";
    // The computation saw the line as typed: whole(5 x salbaza / 20).
    const rr::Decimal salbaza = *rr::Decimal::parse(typedCalc("salbaza"));
    // A base of zero would make the check on the bonus pass with zero on both sides, so the base
    // is required to be positive first.
    EXPECT_GT(salbaza, rr::Decimal());
    // If both calculations gave the same base, the test could not tell typed hours from stored
    // ones.
    EXPECT_NE(typedCalc("salbaza"), calc("salbaza")) << "the stored line has no hours";
    // The share for the leave days, taken to whole units: a base of 2000 would give 2000 x 5 / 20
    // = 500.
    EXPECT_EQ(dm().qSalarizare.field("primavacanta").asDecimal(), Whole(salbaza * rr::Decimal::fromInt(5) / rr::Decimal::fromInt(20)));

    session.Cancel();
    EXPECT_TRUE(nothingHeldOpen());
    EXPECT_EQ(norm(stored("zileco")), norm("0"));
    EXPECT_EQ(norm(stored("orelucrate")), norm("0"));
    EXPECT_EQ(norm(stored("primavacanta")), norm("0"));
    EXPECT_EQ(norm(get("zileco")), norm("0"));
    // The log row belongs to a confirmed line, so a cancelled one must leave none behind.
    EXPECT_EQ(co().count("log", "acces = 'lichidare'"), 0);
}

// Two ways to get no bonus: the clerk says no, or the month does not have the switch.
TEST_F(TimesheetTest, holidayBonusDeclinedOrWithoutTheSwitchDoesNothing)
{
    month(luna, anul, "vacantaautomat = true, zilelucratoare = 20");
    set("zileco", 5);
    dialogs.answer({false});
    rules.HolidayBonus();
    EXPECT_EQ(norm(get("primavacanta")), norm("0"));
    // No second answer is queued. With the switch off, the rule must return without asking
    // anything.
    month(luna, anul, "vacantaautomat = false");
    rules.HolidayBonus();
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_TRUE(nothingHeldOpen());
}

TEST_F(TimesheetTest, holidayPayUnderTheAttendanceSwitchThenConfirmWritesTheLineAndItsLog)
{
    // With this switch on, AnnualLeaveDays() also fills in the holiday pay and its surplus, which
    // are compared with the calculation below.
    dm().Corvela = true;
    set("zileco", 3);
    set("sumaco", 0);
    rules.AnnualLeaveDays();
    EXPECT_TRUE(nothingHeldOpen());
    const std::string sumaco = typedCalc("sumaco");
    // Rules out a match of zero with zero in the next check, as sumaco was typed as 0 before the
    // rule ran.
    EXPECT_NE(rr::Decimal::parse(sumaco), rr::Decimal());
    EXPECT_EQ(dm().qSalarizare.field("sumaco").asDecimal(), *rr::Decimal::parse(sumaco));
    EXPECT_EQ(dm().qSalarizare.field("surplus_co").asDecimal(), *rr::Decimal::parse(typedCalc("surplus_co")));

    set("orelucrate", 144);
    bool compensated = false;
    // The function passed in must be run as part of a successful confirm; the flag shows that it
    // was.
    ASSERT_TRUE(session.Confirm([&] { compensated = true; }));
    EXPECT_TRUE(compensated);
    EXPECT_TRUE(nothingHeldOpen());
    EXPECT_EQ(norm(stored("zileco")), norm("3"));
    EXPECT_EQ(norm(stored("orelucrate")), norm("144"));
    // The pattern looks for the person's id somewhere after "idpers" in the logged record. Exactly
    // one row is allowed, so a confirm that logged twice would fail.
    EXPECT_EQ(co().count("log", "acces = 'lichidare' and tip = 'post' and myjson::text like $1",
                         {"%\"idpers\"%" + std::to_string(person) + "%"}), 1);
}

TEST_F(TimesheetTest, educationHolidayAdvanceInJulyOnly)
{
    // Only holiday pay in the month: the whole gross is holiday pay, the advance is the net.
    work(7, anul, "tipsalarizare = 1, trec_co_pe_avans = true, zilelucratoare = 21");
    set("zileco", 21);
    set("sumaco", 0);
    set("avansco", 0);
    // Read before the rule runs, because the rule writes into the same line and a later
    // calculation would start from changed values.
    const std::string salbrut = typedCalc("salbrut"), sumaco = typedCalc("sumaco"), salnet = typedCalc("salnet");
    rules.AnnualLeaveDays();
    // The comparison with the net holds only when the gross is holiday pay and nothing else, so
    // this is made certain before the advance is checked.
    ASSERT_EQ(salbrut, sumaco);
    EXPECT_GT(*rr::Decimal::parse(salnet), rr::Decimal());
    EXPECT_EQ(dm().qSalarizare.field("avansco").asDecimal(), *rr::Decimal::parse(salnet));
    EXPECT_TRUE(nothingHeldOpen());
    // Drops the July values, so the June part starts from the stored line with the advance at
    // zero.
    session.Cancel();
    EXPECT_EQ(norm(stored("zileco")), norm("0"));

    work(6, anul, "tipsalarizare = 1, trec_co_pe_avans = true, zilelucratoare = 21");
    // Cancel() ended the edit, so the line is opened for editing again before anything is typed.
    dm().qSalarizare.edit();
    set("zileco", 5);
    rules.AnnualLeaveDays();
    EXPECT_EQ(norm(get("avansco")), norm("0"));
}

// The plain case, where no rule has run: typed hours vanish from the line, the database keeps its
// zero and the log stays empty.
TEST_F(TimesheetTest, cancelWithoutAComputationWritesNothing)
{
    set("orelucrate", 99);
    session.Cancel();
    EXPECT_EQ(norm(stored("orelucrate")), norm("0"));
    EXPECT_EQ(norm(get("orelucrate")), norm("0"));
    EXPECT_EQ(co().count("log", "acces = 'lichidare'"), 0);
}

// Confirming corrects the line on the way: with cs_st set, imp_st is stored as true although it
// was typed as false.
TEST_F(TimesheetTest, confirmSetsTheIncomeTaxOfTechnicalUnemployment)
{
    set("cs_st", true);
    set("imp_st", false);
    ASSERT_TRUE(session.Confirm());
    EXPECT_EQ(norm(stored("imp_st")), norm("true"));
}

TEST_F(TimesheetTest, aVisitorIsRefused)
{
    // Both values are needed for a visitor here: the guest flag on and the administrator switch
    // off. TearDown() restores them.
    dm().guest = true;
    dm().administrare = false;
    month(luna, anul, "vacantaautomat = true, zilelucratoare = 20");
    set("zileco", 5);
    dialogs.answer({true});
    rules.HolidayBonus();
    EXPECT_TRUE(nothingHeldOpen());
    // A refused confirm returns false, and the checks after it show that neither the line nor the
    // log was written.
    EXPECT_FALSE(session.Confirm());
    EXPECT_EQ(norm(stored("zileco")), norm("0"));
    EXPECT_EQ(co().count("log", "acces = 'lichidare'"), 0);
    const auto texts = dialogs.texts();
    // Two attempts were made, the bonus and the confirm, and together they must show the refusal
    // twice.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string(kRightsMessage)), 2);
}

// ---------------------------------------------------------------- the window

class TimesheetWindowTest : public TimesheetTest {
public:
    // Adds two people to the section and builds the window on a list of three, browsed and not in
    // edit. person comes first, then others[0] and others[1], and the tests that press Down depend
    // on this order.
    void SetUp() override
    {
        TimesheetTest::SetUp();
        // The base set-up leaves the line in edit. It is cancelled here because the people added
        // next require the list to be read again.
        dm().qSalarizare.cancel();
        others = co().addEmployees(section, 2);
        // The list's order (the company's setting: by "ordine") kept apart for every person.
        co().exec("update :schema.personal set ordine = marca::int");
        // The window names the current section in its title, so the new section has to be loaded
        // and current before the window is shown.
        dm().tSectii.refresh();
        ASSERT_TRUE(dm().tSectii.locate("id", {section}));
        // Reads the list again with the three people in it. The edit it starts is cancelled on the
        // next line, since the window opens in browse mode.
        openLine();
        dm().qSalarizare.cancel();
        dm().qSalarizare.first();
        // The window as the program makes it: its checks, searches and dialogs wired.
        window = std::make_unique<TfPontajSalarizare>(dm());
        spread = std::make_unique<TfEsalonareCo>(dm());
        bonusHours = std::make_unique<rr::personnel::TfOreSporuri>(dm());
        // The two dialogs are handed over as bare pointers, so they must live at least as long as
        // the window uses them.
        WireTimesheet(*window, dm(), spread.get(), bonusHours.get());
    }
    void TearDown() override
    {
        // The window goes first, because it was wired to the other two. All three are gone before
        // the base closes the pay query they work on.
        window.reset();
        spread.reset();
        bonusHours.reset();
        TimesheetTest::TearDown();
    }
    // Like stored(), but for any person of the section.
    std::string storedOf(long long who, const std::string& column)
    {
        return co().scalar("select " + column + "::text from :schema.salarizare where idpers = $1 and luna = $2 and anul = $3",
                           {who, luna, anul});
    }
    std::vector<long long> others;
    std::unique_ptr<TfPontajSalarizare> window;
    std::unique_ptr<TfEsalonareCo> spread;
    std::unique_ptr<rr::personnel::TfOreSporuri> bonusHours;
};

TEST_F(TimesheetWindowTest, aSectionWalkedConfirmedAndCancelled)
{
    auto* ui = window->ui();
    rr::test::runModal(*window, [&] {
        EXPECT_FALSE(window->EditMode());
        EXPECT_EQ(window->windowTitle(), "Pontaj personal din sectia : PRODUCTIE");
        EXPECT_FALSE(ui->BitBtn1->isVisible());
        // isEnabledTo() leaves the panel's own state out of the question: it tells whether the
        // button would be usable once the panel is enabled. isEnabled() would be false here for as
        // long as the panel is off.
        EXPECT_TRUE(ui->BitBtn3->isEnabledTo(ui->panel));    // "Ore sporuri", wired
        EXPECT_TRUE(ui->BitBtn4->isEnabledTo(ui->panel));    // "Esalonare CO", wired
        EXPECT_EQ(dm().qSalarizare.field("idpers").asLargeInt(), person);

        ui->dbg->setFocus();
        // Return on the list starts the edit of the current person. Title, buttons, list and focus
        // are checked together because they all change with the mode.
        rr::test::key(Qt::Key_Return);
        ASSERT_TRUE(window->EditMode());
        EXPECT_EQ(window->windowTitle(), "Pontaj lichidare pentru : NUME1 PRENUME1");
        EXPECT_TRUE(ui->BitBtn1->isVisible());
        // The list is disabled during an edit, so the clerk cannot move to another person with a
        // line half typed.
        EXPECT_FALSE(ui->dbg->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), ui->DBEdit_orelucrate);
        ui->DBEdit_orelucrate->selectAll();
        rr::test::type("160");
        rr::test::key(Qt::Key_Return);
        // Lets pending events run, so that the focus has reached the next field before it is
        // checked.
        rr::test::settle();
        EXPECT_EQ(QApplication::focusWidget(), ui->DBEdit_orenoapte);
        rr::test::type("8");
        ui->DBEdit_zileco->setFocus();
        ui->DBEdit_zileco->selectAll();
        rr::test::type("1");
        ui->DBEdit_procrealizari->setFocus();   // leaving "Zile CO in luna": no message for 1 day
        ui->DBEdit_procrealizari->selectAll();
        rr::test::type("10");
        ui->DBEdit_diferente->setFocus();       // leaving the percent: 160 x 3000 x 10 / (8 x 21 x 100)
        // The quotient is 285.7, which the rule writes as the whole number 286.
        EXPECT_EQ(dm().qSalarizare.field("sumaacord").asString(), "286");
        rr::test::screenshot(*window, "timesheet_filled");

        ui->BitBtn1->click();
        EXPECT_FALSE(window->EditMode());
        EXPECT_EQ(storedOf(person, "orelucrate"), "160");
        EXPECT_EQ(storedOf(person, "orenoapte"), "8");
        // One confirm, one log row. The count is checked again after the cancelled edit and must
        // not have grown.
        EXPECT_EQ(co().count("log", "acces = 'lichidare' and tip = 'post'"), 1);
        // The list stays on the same person.
        EXPECT_EQ(dm().qSalarizare.field("idpers").asLargeInt(), person);

        // The next person: typed, then Esc in a field discards it.
        ui->dbg->setFocus();
        rr::test::key(Qt::Key_Down);
        ASSERT_EQ(dm().qSalarizare.field("idpers").asLargeInt(), others[0]);
        rr::test::key(Qt::Key_Return);
        ASSERT_TRUE(window->EditMode());
        ui->DBEdit_orelucrate->selectAll();
        rr::test::type("77");
        rr::test::key(Qt::Key_Escape);
        EXPECT_FALSE(window->EditMode());
        // Esc inside a field only ends the edit. The same key on the list closes the window, as
        // the end of this test shows.
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(storedOf(others[0], "orelucrate"), "0");
        EXPECT_EQ(dm().qSalarizare.field("orelucrate").asString(), "0");
        EXPECT_FALSE(dm().qSalarizare.isEditing());
        EXPECT_EQ(co().count("log", "acces = 'lichidare' and tip = 'post'"), 1);

        // Confirmed on the second person, Down reaches the third.
        ui->dbg->setFocus();
        rr::test::key(Qt::Key_Return);
        ui->DBEdit_orelucrate->selectAll();
        rr::test::type("100");
        ui->BitBtn1->click();
        EXPECT_EQ(storedOf(others[0], "orelucrate"), "100");
        ui->dbg->setFocus();
        rr::test::key(Qt::Key_Down);
        EXPECT_EQ(dm().qSalarizare.field("idpers").asLargeInt(), others[1]);

        // Esc on the list closes the window.
        ui->dbg->setFocus();
        // Also ends the modal run, so nothing after this line in the function could act on an open
        // window.
        rr::test::key(Qt::Key_Escape);
    });
    EXPECT_FALSE(window->isVisible());
}

TEST_F(TimesheetWindowTest, cancelAfterARuleThatSavedLeavesTheStoredLine)
{
    auto* ui = window->ui();
    // Set before the window is shown, so the bonus switch is already on when the fields are left.
    month(luna, anul, "vacantaautomat = true, zilelucratoare = 20");
    rr::test::runModal(*window, [&] {
        ui->dbg->setFocus();
        rr::test::key(Qt::Key_Return);
        ASSERT_TRUE(window->EditMode());
        ui->DBEdit_orelucrate->selectAll();
        rr::test::type("120");
        ui->DBEdit_zileco->setFocus();
        ui->DBEdit_zileco->selectAll();
        rr::test::type("5");
        ui->DBEdit_sumaco->setFocus();
        // Queued just before the focus leaves sumaco, since that is the moment the rule asks its
        // question.
        dialogs.answer({true});
        ui->DBEdit_avansco->setFocus();          // leaving "Suma bruta": the holiday bonus computed
        EXPECT_NE(dm().qSalarizare.field("primavacanta").asString(), "0");
        // The calculation is over at this point and must have left no transaction open while the
        // clerk goes on typing.
        EXPECT_EQ(dm().db.transactionDepth(), 0);
        EXPECT_TRUE(window->EditMode());
        // The cancel button has to take back the typed values and the computed bonus alike, so all
        // three columns are compared with the stored zeros.
        ui->BitBtn2->click();
        EXPECT_FALSE(window->EditMode());
        EXPECT_EQ(storedOf(person, "orelucrate"), "0");
        EXPECT_EQ(storedOf(person, "zileco"), "0");
        EXPECT_EQ(storedOf(person, "primavacanta"), "0");
        EXPECT_EQ(dm().db.transactionDepth(), 0);
        window->done(QDialog::Rejected);
    });
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(TimesheetWindowTest, openedForOnePerson)
{
    auto* ui = window->ui();
    bool ran = false;
    // ShowForPerson() does not return until the window closes, so the checks are queued beforehand
    // and run inside its event loop. The window is the timer's context, so the call is dropped if
    // the window goes away first.
    QTimer::singleShot(0, window.get(), [&] {
        rr::test::settle();
        // Without this flag the test would pass even if the queued checks had never run.
        ran = true;
        EXPECT_TRUE(window->EditMode());
        EXPECT_EQ(window->windowTitle(), "Pontaj lichidare pentru : NUME3 PRENUME3");
        EXPECT_FALSE(ui->dbg->isEnabled());
        EXPECT_TRUE(ui->BitBtn1->isVisible());
        ui->DBEdit_orelucrate->setFocus();
        ui->DBEdit_orelucrate->selectAll();
        rr::test::type("40");
        ui->BitBtn1->click();
        // If confirming leaves the window open, it is closed here; otherwise ShowForPerson() would
        // keep waiting.
        if (window->isVisible()) window->done(QDialog::Rejected);
    });
    window->ShowForPerson(others[1]);
    EXPECT_TRUE(ran);
    EXPECT_EQ(storedOf(others[1], "orelucrate"), "40");
    // The first person of the list must stay as it was, which shows that the line opened was the
    // one asked for and not the current one.
    EXPECT_EQ(storedOf(person, "orelucrate"), "0");
}

TEST_F(TimesheetWindowTest, aVisitorCannotOpenAPayLine)
{
    dm().guest = true;
    dm().administrare = false;
    rr::test::runModal(*window, [&] {
        // The visitor may see the list; it is opening a line that is refused, with a single
        // message and no edit started.
        window->ui()->dbg->setFocus();
        rr::test::key(Qt::Key_Return);
        EXPECT_FALSE(window->EditMode());
        EXPECT_FALSE(dm().qSalarizare.isEditing());
        window->done(QDialog::Rejected);
    });
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(dialogs.texts()[0], kRightsMessage);
}

// The page is not simply the regime's number: regime 4 uses page 3. The caption differs for regime
// 2, and under regime 4 two of the fields are switched off.
TEST_F(TimesheetWindowTest, theRegimeChoosesThePage)
{
    struct Case { int regime; int page; const char* caption28; };
    for (const Case c : {Case{0, 0, "Procent realizari"}, Case{1, 1, "Procent realizari"}, Case{2, 2, "Precent prime"}, Case{4, 3, "Procent realizari"}}) {
        // The regime is changed between two showings of the same window, so the window has to read
        // it each time it is shown and not just when it is built.
        month(luna, anul, "tipsalarizare = " + std::to_string(c.regime));
        rr::test::runModal(*window, [&] {
            EXPECT_EQ(window->ui()->PageControl1->currentIndex(), c.page) << c.regime;
            EXPECT_EQ(window->ui()->Label_procrealizari->text(), c.caption28) << c.regime;
            EXPECT_EQ(window->ui()->DBEdit_sumaacord->isEnabledTo(window->ui()->panel), c.regime != 4) << c.regime;
            EXPECT_EQ(window->ui()->Edit1->isEnabledTo(window->ui()->panel), c.regime != 4) << c.regime;
            window->done(QDialog::Rejected);
        });
    }
}

} // namespace
