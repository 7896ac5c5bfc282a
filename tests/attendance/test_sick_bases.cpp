// The sick-pay and holiday-pay bases: the figures of one slot, the base row made once, and the
// two windows offscreen over a company of the test server (the take-over from the saved pay
// lines, confirming and cancelling, the window opened for one certificate's employee), with
// the maintenance menu's two buttons.

#include "attendance/LeaveBases.h"
#include "attendance/TfBazaCm.h"
#include "attendance/TfBazaCo.h"
#include "reference/ReferenceForms.h"
#include "reference/TfOperatiiBancaDate.h"
#include "controls/TVeskoButton.h"
#include "ui_TfBazaCm.h"
#include "ui_TfBazaCo.h"

#include "support/WindowTesting.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using rr::Decimal;
using rr::attendance::ComputeSickBaseSlot;
using rr::attendance::SickBaseInputs;
using rr::attendance::SickBaseSlot;
using rr::attendance::TfBazaCm;
using rr::attendance::TfBazaCo;
using rr::attendance::YearMonth;
using rr::test::key;
using rr::test::runModal;
using rr::test::screenshot;

namespace {

// The sick-pay bases are a payroll clerk's: the company is opened as the login role of one.
[[maybe_unused]] const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

// The result is dereferenced without a check, so the text must be a number that parses.
Decimal dec(const char* t) { return *Decimal::parse(t); }

// ---------------------------------------------------------------- one slot, by hand

struct SlotCase {
    // Used as the trace text, so a failure in the shared loop names its case.
    const char* name;
    SickBaseInputs in;
    SickBaseSlot expected;
};

// Sets the figures common to the cases, with the minimum wage fixed at 2230. The
// technical-unemployment and incentive fields keep their defaults, and a case that needs them sets
// them afterwards.
SickBaseInputs inputs(YearMonth slot, int workingYear, const char* hours, const char* orepezi, long long days, long long W,
                      long long brut)
{
    SickBaseInputs in;
    in.slot = slot;
    in.workingYear = workingYear;
    in.hours = dec(hours);
    in.orepezi = dec(orepezi);
    in.dayCounts = days;
    in.workingDays = W;
    in.salbrut = brut;
    in.salminim = 2230;
    return in;
}

std::vector<SlotCase> slotCases()
{
    // The expected triple is the days counted, the working days of the month and the base in lei,
    // which the window shows as zc, zl and bazacm.
    std::vector<SlotCase> cases;
    // 100 / 8 = 12.5 gives 13 days, with 10 more 23, limited to the month's 21
    cases.push_back({"capped at the month's days", inputs({12, 2020}, 2021, "100", "8", 10, 21, 3000), {21, 21, 3000}});
    {
        // 5 x 2230 / 21 = 530.95: 531 lei of the minimum wage for the technical-unemployment days
        SickBaseInputs in = inputs({12, 2020}, 2021, "80", "8", 5, 21, 3000);
        // The days are 80 / 8 = 10 and 5 more, 15 in all, below the limit of 21. The base is 3000
        // + 200 + 531 = 3731.
        in.zileSt = 5;
        in.incentives = 200;
        cases.push_back({"technical unemployment share", in, {15, 21, 3000 + 200 + 531}});
    }
    {
        // working year 2020, slot December 2019: the sum of technical unemployment comes out of
        // the gross, and with cs_st no minimum-wage share is added
        SickBaseInputs in = inputs({12, 2019}, 2020, "120", "8", 3, 22, 3000);
        // The days are 120 / 8 = 15 and 3 more, 18 in all; the base is 3000 - 400 = 2600.
        in.zileSt = 3;
        in.incasatSt = true;
        in.csSt = true;
        in.sumaSt = 400;
        cases.push_back({"before 2020 with cs_st", in, {18, 22, 2600}});
    }
    {
        // The same hours and days as the case above, but nothing is taken out of the gross and the
        // share of 304 is added, giving 3304.
        SickBaseInputs in = inputs({12, 2019}, 2020, "120", "8", 3, 22, 3000);
        in.zileSt = 3;
        in.csSt = false;   // 3 x 2230 / 22 = 304.09
        cases.push_back({"before 2020 without cs_st", in, {18, 22, 3304}});
    }
    // no hours a day: the hours count no days (no division by zero)
    cases.push_back({"no hours a day", inputs({5, 2021}, 2021, "160", "0", 4, 21, 1000), {4, 21, 1000}});
    {
        // a month without working days: not capped, no share
        SickBaseInputs in = inputs({5, 2021}, 2021, "200", "8", 0, 0, 1000);
        // 200 / 8 = 25 days stand, since a limit of 0 working days is not applied; the share would
        // divide by those 0 days, so the base stays 1000.
        in.zileSt = 2;
        cases.push_back({"no working days", in, {25, 0, 1000}});
    }
    return cases;
}

TEST(SickBaseSlot, FiguresOfOneSlot)
{
    for (const SlotCase& c : slotCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ComputeSickBaseSlot(c.in), c.expected);
    }
}

TEST(SickBaseSlot, IncentivesFromTheTableFromMarch2020)
{
    using rr::attendance::IncentivesFromTable;
    // The limit includes March 2020, and the year must weigh more than the month: January 2021 is
    // after it despite the smaller month, December 2019 before it despite the larger one.
    EXPECT_FALSE(IncentivesFromTable({2, 2020}));
    EXPECT_TRUE(IncentivesFromTable({3, 2020}));
    EXPECT_TRUE(IncentivesFromTable({1, 2021}));
    EXPECT_FALSE(IncentivesFromTable({12, 2019}));
    // The month before January is December of the previous year; the take-over for January 2021
    // needs this step for its first slot.
    EXPECT_EQ(rr::attendance::MonthBefore({1, 2021}), (YearMonth{12, 2020}));
    EXPECT_EQ(rr::attendance::MonthBefore({12, 2020}), (YearMonth{11, 2020}));
}

// ---------------------------------------------------------------- over the company

class SickBaseTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        // The bases are read from pay lines of earlier months: the company works from before
        // them (as an administrator moves its month back), so the closed-month guard lets the
        // test write them.
        co().setupDb().execParams("update public.scheme_salarii set luna = 1, anul = 2000 where id = $1", {dm().idFirma});
    }
    // An update changes only rows that exist, so the function for the month's parameters is called
    // first, and then the working days and the minimum wage are set to the test's figures.
    void month(int luna, int anul, int zile, int salminim)
    {
        co().scalar("select 1 from :schema.parametri_implicite($1, $2)", {luna, anul});
        co().dm().db.execParams("update " + co().prefix() + "parametri set zilelucratoare = $3, salminim = $4 "
                                                         "where luna = $1 and anul = $2",
                                {luna, anul, zile, salminim});
    }
    // Inserts the bare key of the line and then sets only the columns the test names. The fragment
    // goes into the SQL as it is, so it must be a valid list of assignments.
    void payLine(long long who, int luna, int anul, const std::string& set)
    {
        co().dm().db.execParams("insert into " + co().prefix() + "salarizare (idpers, luna, anul) values ($1, $2, $3)",
                                {who, luna, anul});
        co().dm().db.execParams("update " + co().prefix() + "salarizare set " + set +
                                    " where idpers = $1 and luna = $2 and anul = $3",
                                {who, luna, anul});
    }
    long long base(long long who, const std::string& column)
    {
        // A null column reads as -1, which keeps an unfilled slot apart from a base of 0 and gives
        // stoll a number to parse.
        return std::stoll(co().scalar("select coalesce(" + column + ", -1) from :schema.bazacalcul where idpers = $1", {who}));
    }
    // Called after the employees and pay lines are inserted, because it reads the tables again. It
    // limits the employees to one section and stops on the first, where the tests begin.
    void openPeople(long long section)
    {
        auto& p = dm().tPersonal;
        p.refresh();
        p.setFilter("idsectie = '" + std::to_string(section) + "'");
        p.setFiltered(true);
        p.first();
        dm().tBazaCm.refresh();
    }
    void TearDown() override
    {
        dm().tPersonal.setFiltered(false);
        dm().tPersonal.setFilter({});
        // A test that stops halfway can leave the base row in edit; the edit is dropped before the
        // base class cleans up.
        if (dm().tBazaCm.isEditing()) dm().tBazaCm.cancel();
        CompanyWindowTest::TearDown();
    }
};

TEST_F(SickBaseTest, BaseRowIsMadeOnceAndKept)
{
    const long long section = co().addSection("Sectia B");
    const long long who = co().addEmployees(section, 1)[0];
    EXPECT_EQ(co().count("bazacalcul", "idpers = " + std::to_string(who)), 0);
    rr::attendance::EnsureBaseRow(dm(), who);
    // A marker value between the two calls: the second must neither add a row nor reset this one.
    co().exec("update :schema.bazacalcul set bazacm1 = 1234 where idpers = " + std::to_string(who));
    rr::attendance::EnsureBaseRow(dm(), who);
    EXPECT_EQ(co().count("bazacalcul", "idpers = " + std::to_string(who)), 1);
    EXPECT_EQ(base(who, "bazacm1"), 1234);
}

// Working month January 2021: slot 1 is December 2020, slot 2 November 2020; October has no pay
// line and keeps its slot; an employee hired in December 2020 gets only slot 1.
TEST_F(SickBaseTest, TakeOverJanuary2021InTheWindow)
{
    dm().setWorkingMonth(1, 2021);
    // The minimum wage of January differs on purpose: the December slot must use 2230. With 2300
    // the share would be 5 x 2300 / 21 = 547.62, not 530.95.
    month(1, 2021, 20, 2300);
    month(12, 2020, 21, 2230);
    month(11, 2020, 21, 2230);
    month(10, 2020, 22, 2230);
    month(9, 2020, 22, 2230);
    const long long section = co().addSection("Sectia A");
    const auto people = co().addEmployees(section, 2);
    const long long a = people[0], hired = people[1];
    co().exec("update :schema.personal set orepezi = 8, dataangajarii = date '2019-05-10' where id = " + std::to_string(a));
    co().exec("update :schema.personal set orepezi = 8, dataangajarii = date '2020-12-03' where id = " + std::to_string(hired));
    // December 2020: 100 hours, 5 days of holiday and 5 of technical unemployment, incentives
    payLine(a, 12, 2020, "orelucrate = 100, zileco = 5, zile_st = 5, salbrut = 3000, incasat_st = false, cs_st = false");
    // Of the two incentive rows only the one with plata_cam true counts: 200 goes into the base of
    // 3731, and the 999 does not.
    co().exec("insert into :schema.stimulente (idpers, luna, anul, suma_bruta, plata_cam) values (" + std::to_string(a) +
              ", 12, 2020, 200, true), (" + std::to_string(a) + ", 12, 2020, 999, false)");
    // November 2020 takes its incentives from the table, where it has none, so the 77 on the pay
    // line must not be added and the base stays 2500.
    payLine(a, 11, 2020, "orelucrate = 160, salbrut = 2500, stimulente = 77");
    payLine(a, 9, 2020, "orelucrate = 168, salbrut = 2800");
    payLine(hired, 12, 2020, "orelucrate = 120, salbrut = 1800");
    // This line exists so that slot 2 could be filled; it must still be passed over, because the
    // person was hired only in December.
    payLine(hired, 11, 2020, "orelucrate = 160, salbrut = 2000");
    // Old values put in slot 3 beforehand: October has no pay line, so July and 999 must still be
    // there after the take-over.
    co().exec("insert into :schema.bazacalcul (idpers, luna3, anul3, bazacm3, zc3, zl3) values (" + std::to_string(a) +
              ", 7, 2019, 999, 9, 9)");
    // The 555 in slot 2 plays the same part for the second employee and shows where the take-over
    // stopped.
    co().exec("insert into :schema.bazacalcul (idpers, luna2, anul2, bazacm2) values (" + std::to_string(hired) +
              ", 5, 2019, 555)");
    openPeople(section);

    TfBazaCm w(dm());
    // Set before the window is shown, since it decides whether the grid of employees appears.
    w.pentruCertificat = false;
    auto* ui = w.ui();
    runModal(w, [&] {
        EXPECT_TRUE(ui->dbg->isVisible());
        EXPECT_TRUE(ui->cotizare->isVisible());
        EXPECT_EQ(ui->jvt->text(), "Stagiul de cotizare");
        EXPECT_FALSE(ui->panel->isEnabled());
        EXPECT_EQ(w.windowTitle(), "Baza calcul concedii medicale");
        ASSERT_EQ(dm().tPersonal.field("id").asLargeInt(), a);
        ui->dbg->setFocus();
        key(Qt::Key_Return);
        ASSERT_TRUE(w.editing());
        EXPECT_EQ(w.windowTitle(), "Baza medicale pentru : NUME1 PRENUME1");
        EXPECT_FALSE(ui->cotizare->isEnabled());
        // Queued before the click, because the take-over asks its question during the click.
        dialogs.answer({true});
        ui->JvXPButton1->click();
        EXPECT_EQ(ui->JvDBComboBox1->currentText(), "Decembrie");
        EXPECT_EQ(ui->anul1->text(), "2020");
        // 100 / 8 = 12.5 gives 13 days, and 5 of holiday with 5 of technical unemployment make 23,
        // limited to the 21 working days.
        EXPECT_EQ(ui->zc1->text(), "21");
        EXPECT_EQ(ui->zl1->text(), "21");
        EXPECT_EQ(ui->bazacm1->text(), "3731");   // 3000 + 200 + 531
        EXPECT_EQ(ui->JvDBComboBox2->currentText(), "Noiembrie");
        // 160 / 8 = 20 days, under the month's 21, so no limit applies.
        EXPECT_EQ(ui->zc2->text(), "20");
        EXPECT_EQ(ui->bazacm2->text(), "2500");   // the table's incentives: none
        EXPECT_EQ(ui->JvDBComboBox3->currentText(), "Iulie");   // October: no pay line
        EXPECT_EQ(ui->bazacm3->text(), "999");
        // An empty October doesn't end the take-over: September still goes into slot 4, not into
        // slot 3.
        EXPECT_EQ(ui->bazacm4->text(), "2800");
        EXPECT_EQ(ui->zl4->text(), "22");
        screenshot(w, "TfBazaCm_edit");
        // Return in the last base field confirms the edit, so the focus is set there first.
        ui->bazacm12->setFocus();
        key(Qt::Key_Return);   // De acord
        EXPECT_FALSE(w.editing());
        EXPECT_EQ(w.windowTitle(), "Baza calcul concedii medicale");

        // the employee hired in December 2020
        dm().tPersonal.next();
        // The window follows the move to the next employee before the edit starts; otherwise the
        // edit could still concern the first one.
        rr::test::settle();
        ASSERT_EQ(dm().tPersonal.field("id").asLargeInt(), hired);
        w.EnterEdit();
        dialogs.answer({true});
        ui->JvXPButton1->click();
        w.DeAcord();
        // The edit is already confirmed, so here Esc closes the window and lets runModal return.
        key(Qt::Key_Escape);
    });
    EXPECT_TRUE(dialogs.allAnswered());
    // Read from the table after the window has closed, so these checks cover what was saved and
    // not just what the fields showed.
    EXPECT_EQ(base(a, "luna1"), 12);
    EXPECT_EQ(base(a, "anul1"), 2020);
    EXPECT_EQ(base(a, "zc1"), 21);
    EXPECT_EQ(base(a, "bazacm1"), 3731);
    EXPECT_EQ(base(a, "luna2"), 11);
    EXPECT_EQ(base(a, "bazacm3"), 999);
    EXPECT_EQ(base(a, "luna4"), 9);
    EXPECT_EQ(base(hired, "bazacm1"), 1800);
    EXPECT_EQ(base(hired, "zc1"), 15);
    EXPECT_EQ(base(hired, "bazacm2"), 555);   // the take-over ended with the month of hiring
    EXPECT_EQ(base(hired, "luna2"), 5);
    // One row each: the rows inserted beforehand were used again, not doubled.
    EXPECT_EQ(co().count("bazacalcul"), 2);
}

TEST_F(SickBaseTest, CancelAndRefusedTakeOverLeaveTheRow)
{
    dm().setWorkingMonth(1, 2021);
    month(12, 2020, 21, 2230);
    const long long section = co().addSection("Sectia C");
    const long long a = co().addEmployees(section, 1)[0];
    co().exec("update :schema.personal set orepezi = 8 where id = " + std::to_string(a));
    payLine(a, 12, 2020, "orelucrate = 168, salbrut = 4000");
    openPeople(section);
    TfBazaCm w(dm());
    runModal(w, [&] {
        // the row is made on showing
        EXPECT_EQ(co().count("bazacalcul", "idpers = " + std::to_string(a)), 1);
        w.EnterEdit();
        // A refused question must leave the fields as they were, here still empty.
        dialogs.answer({false});
        w.ui()->JvXPButton1->click();
        EXPECT_EQ(w.ui()->bazacm1->text(), "");
        dialogs.answer({true});
        w.ui()->JvXPButton1->click();
        EXPECT_EQ(w.ui()->bazacm1->text(), "4000");
        w.ui()->zc3->setFocus();
        // Esc in a field gives up the edit and leaves the window open, so it is closed separately
        // below.
        key(Qt::Key_Escape);   // Renunta
        EXPECT_FALSE(w.editing());
        w.reject();
    });
    // The accepted take-over had filled only the fields; after the cancel the row exists, but its
    // column is still null, read as -1.
    EXPECT_EQ(base(a, "bazacm1"), -1);
}

TEST_F(SickBaseTest, OpenedForACertificateEditsOnlyThatEmployee)
{
    dm().setWorkingMonth(1, 2021);
    month(12, 2020, 21, 2230);
    const long long section = co().addSection("Sectia D");
    const auto people = co().addEmployees(section, 2);
    // Has no condition, so every employee of the company gets 8 hours a day, including the one the
    // certificate is for.
    co().exec("update :schema.personal set orepezi = 8");
    payLine(people[1], 12, 2020, "orelucrate = 84, salbrut = 1500");
    openPeople(section);
    // The window works on the current employee, so the second one is chosen before it is built.
    ASSERT_TRUE(dm().tPersonal.locate("id", {people[1]}));
    TfBazaCm w(dm());
    w.pentruCertificat = true;
    const int result = runModal(w, [&] {
        EXPECT_FALSE(w.ui()->dbg->isVisible());
        EXPECT_FALSE(w.ui()->cotizare->isVisible());
        // In this mode the edit starts on opening, without Enter or EnterEdit.
        EXPECT_TRUE(w.editing());
        EXPECT_EQ(w.ui()->jvt->text(), "Stagiul de cotizare pentru NUME2 PRENUME2");
        EXPECT_EQ(dm().tBazaCm.field("idpers").asLargeInt(), people[1]);
        dialogs.answer({true});
        w.ui()->JvXPButton1->click();
        screenshot(w, "TfBazaCm_certificate");
        // Confirming here also closes the window, and the Accepted result tells the caller that
        // the base was saved.
        w.ui()->j4->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(base(people[1], "bazacm1"), 1500);
    EXPECT_EQ(base(people[1], "zc1"), 11);   // 84 / 8 = 10.5 gives 11
    // The other employee of the section gets no base row, since only the certificate's employee is
    // touched.
    EXPECT_EQ(co().count("bazacalcul", "idpers = " + std::to_string(people[0])), 0);
}

TEST_F(SickBaseTest, VisitorIsRefusedTheEditState)
{
    const long long section = co().addSection("Sectia E");
    co().addEmployees(section, 1);
    openPeople(section);
    // The rights are plain fields of the shared data module, so the administrator flag is kept and
    // put back after the window closes; otherwise later steps would run as a visitor.
    const bool admin = dm().administrare;
    dm().guest = true;
    dm().administrare = false;
    TfBazaCm w(dm());
    runModal(w, [&] {
        w.EnterEdit();
        EXPECT_FALSE(w.editing());
        w.reject();
    });
    dm().guest = false;
    dm().administrare = admin;
    EXPECT_EQ(dialogs.texts().back(), "Nu aveti drepturi pentru a accesa aceasta prelucrare !");
}

// Working month February 2024: the rows are January, December and November; without a pay line
// in December 2023 slot 2 keeps its values.
TEST_F(SickBaseTest, HolidayBaseFebruary2024)
{
    dm().setWorkingMonth(2, 2024);
    // The working days differ for each month, so a slot filled from the wrong month would show in
    // its zco field.
    month(1, 2024, 22, 3300);
    month(12, 2023, 19, 3300);
    month(11, 2023, 21, 3300);
    const long long section = co().addSection("Sectia F");
    const long long a = co().addEmployees(section, 1)[0];
    payLine(a, 1, 2024, "bazaco = 5100");
    payLine(a, 11, 2023, "bazaco = 4900");
    // Marker values for slot 2: there is no pay line for December 2023, so both 7 and 777 must
    // survive the take-over.
    co().exec("insert into :schema.bazacalcul (idpers, zco2, bazaco2) values (" + std::to_string(a) + ", 7, 777)");
    openPeople(section);
    // The months step back across the new year: working month 1 gives 12, 11 and 10.
    EXPECT_EQ(TfBazaCo::SlotMonths(1), (std::array<int, 3>{12, 11, 10}));
    TfBazaCo w(dm());
    auto* ui = w.ui();
    runModal(w, [&] {
        EXPECT_EQ(ui->Label1->text(), "Ianuarie");
        EXPECT_EQ(ui->Label2->text(), "Decembrie");
        EXPECT_EQ(ui->Label4->text(), "Noiembrie");
        ui->dbg->setFocus();
        key(Qt::Key_Return);
        ASSERT_TRUE(w.editing());
        EXPECT_EQ(w.windowTitle(), "Baza concediu de odihna pentru : NUME1 PRENUME1");
        dialogs.answer({true});
        ui->JvXPButton1->click();
        // The days are January's working days and the base is the pay line's bazaco, taken as it
        // is.
        EXPECT_EQ(ui->zco1->text(), "22");
        EXPECT_EQ(ui->bazaco1->text(), "5100");
        EXPECT_EQ(ui->zco2->text(), "7");
        EXPECT_EQ(ui->bazaco2->text(), "777");
        // The gap in December doesn't stop the take-over; November still fills slot 3.
        EXPECT_EQ(ui->zco3->text(), "21");
        EXPECT_EQ(ui->bazaco3->text(), "4900");
        screenshot(w, "TfBazaCo_edit");
        ui->bazaco3->setFocus();
        key(Qt::Key_Return);   // De acord
        EXPECT_FALSE(w.editing());
        EXPECT_EQ(w.windowTitle(), "Baza calcul concedii de odihna");
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(base(a, "bazaco1"), 5100);
    EXPECT_EQ(base(a, "zco1"), 22);
    EXPECT_EQ(base(a, "bazaco2"), 777);
    EXPECT_EQ(base(a, "bazaco3"), 4900);
}

TEST_F(SickBaseTest, MaintenanceMenuButtonsOpenTheBases)
{
    rr::reference::ReferenceForms forms;
    rr::reference::TfOperatiiBancaDate menu(dm(), forms);
    // Both buttons stay disabled until setBaseWindows hands over the functions that open the
    // windows.
    EXPECT_FALSE(menu.button("8")->isEnabled());
    EXPECT_FALSE(menu.button("9")->isEnabled());
    int opened = 0;
    // Both functions raise the same counter, so 0 at the end means that neither was called.
    menu.setBaseWindows([&] { ++opened; }, [&] { ++opened; });
    EXPECT_TRUE(menu.button("8")->isEnabled());
    EXPECT_TRUE(menu.button("9")->isEnabled());
    // without a section picker nothing opens and the employees are not left filtered
    dm().tPersonal.setFilter("idsectie = '1'");
    // A filter left on beforehand, so that the last check can show the click takes it off even
    // when nothing opens.
    dm().tPersonal.setFiltered(true);
    emit menu.button("8")->clicked();
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(dm().tPersonal.filtered());
}

} // namespace
