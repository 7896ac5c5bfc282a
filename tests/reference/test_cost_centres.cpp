// The cost centres and each employee's periods on them: the colour texts, the day grid of the
// working month (a table of cases), the editor through the modules menu with the colour
// dialog, the periods window through the attendance sheet's menu, the copy to the section and
// to the team (questions declined, a fault half-way, one transaction), the cost-centre picker.
// As a payroll clerk's own login role.

#include "support/RunningProgram.h"
#include "support/WindowTesting.h"

#include "attendance/AttendanceSheetForms.h"
#include "attendance/TfMeniuPrezenta.h"
#include "attendance/TfPontajPrezenta.h"
#include "controls/DbControls.h"
#include "controls/TVeskoButton.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "exchange/ExchangeForms.h"
#include "exchange/TfModule.h"
#include "payroll/OtherStatementsForms.h"
#include "payroll/TfSelProiect.h"
#include "preview/ui/PreviewForms.h"
#include "reference/CostCentres.h"
#include "reference/ReferenceForms.h"
#include "reference/TfActualizareCentreCost.h"
#include "reference/TfRepartizareCentruCost.h"
#include "reference/TfSelSectie.h"
#include "ui_TfActualizareCentreCost.h"
#include "ui_TfMeniuPrezenta.h"
#include "ui_TfPontajPrezenta.h"
#include "ui_TfRepartizareCentruCost.h"

#include <QColorDialog>
#include <QTableWidget>
#include <QtTest/QTest>

using namespace rr::reference;
using rr::data::Date;

namespace {

// Checks the cost centres from the plain functions up to the windows. The colour and day-grid
// tests need no database; the others use a fixture with four people in one section, one person in
// another and a team that crosses both, all in April 2026. Windows are reached through the menus
// by nested handlers, each set before the key or click that opens the next window. What the
// windows did is then read back by SQL, mostly as one text per person that can be compared whole.
// The copy is tested both through its buttons and by direct calls.
[[maybe_unused]] const bool kAsPayrollClerk = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

// Colours are numbers with blue in the high byte and red in the low one: 0x0000FF is red, and
// yellow, red plus green, is 0x00FFFF.
constexpr std::uint32_t kRed = 0x0000FF, kBlue = 0xFF0000, kLime = 0x00FF00, kYellow = 0x00FFFF;

// The grid's marked days and column kinds as text: "1-30" style lists are easier to read.
std::string marked(const DayGrid::Row& r)
{
    std::string s;
    // Day d sits at index d - 1. The loop runs to 31 whatever the month, so a mark past the
    // month's end would show up in the text and fail the comparison.
    for (int d = 1; d <= 31; ++d)
        if (r.marked[std::size_t(d - 1)]) s += (s.empty() ? "" : " ") + std::to_string(d);
    return s;
}
// Reads the columns, not the rows: a day has one kind even when several periods cover it, so this
// shows which of them won.
std::string daysOf(const DayGrid& g, DayColour::Kind kind)
{
    std::string s;
    for (int d = 1; d <= 31; ++d)
        if (g.columns[std::size_t(d - 1)].kind == kind) s += (s.empty() ? "" : " ") + std::to_string(d);
    return s;
}
// Builds the expected text in the same form as marked(): range(8, 10) gives "8 9 10". It is empty
// when from is greater than to.
std::string range(int from, int to)
{
    std::string s;
    for (int d = from; d <= to; ++d) s += (s.empty() ? "" : " ") + std::to_string(d);
    return s;
}

// One number serves as both ids and as the name, so period 1 belongs to centre 1, called "C1".
CostPeriod period(long long id, const char* colour, Date from, Date to)
{
    return CostPeriod{id, id, "C" + std::to_string(id), colour, from, to};
}

TEST(ColourTexts, StandardNamesAndHexValuesConvertAndUnknownTextsAreIgnored)
{
    struct Case {
        const char* text;
        std::optional<std::uint32_t> colour;
    };
    // The cases cover names in any letter case, hex values after "$" and plain decimals: 65535 is
    // 0x00FFFF, yellow. A wrong digit, an unknown name or an empty text gives no colour rather
    // than black, which would be a valid 0.
    const Case cases[] = {
        {"clRed", kRed},        {"$0000FF00", kLime}, {"$000000FF", kRed}, {"clTeal", 0x808000},
        {"clwhite", 0xFFFFFF},  {"65535", kYellow},   {"", std::nullopt},   {"rosu", std::nullopt},
        {"$FF00000F", std::nullopt},   // a system colour: not a plain colour
        {"$12345G", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ColourFromText(c.text), c.colour);
    }
    // A standard colour is written back by its name; others become "$" and eight hex digits.
    EXPECT_EQ(ColourToText(kRed), "clRed");
    EXPECT_EQ(ColourToText(ColourFromRgb(0x12, 0x34, 0x56)), "$00563412");   // blue first
    // The round trip uses three different components, so swapping red and blue in only one
    // direction would be noticed.
    EXPECT_EQ(ColourFromText(ColourToText(ColourFromRgb(1, 2, 3))), ColourFromRgb(1, 2, 3));
}

// BuildDayGrid gets the month, the year, the periods and the holidays as day numbers. Rows carry
// each period's own marks; columns carry the one colour each day is painted with.
TEST(DayGrid, TheTableOfCases)
{
    // April 2026 has 30 days, its 4th and 5th are Saturday and Sunday.
    {
        SCOPED_TRACE("the 1st to the 31st in a 30-day month");
        // The period ends after the month, so its marks stop at the 30th. Index 30 is the 31st, a
        // day April lacks, and stays white.
        const DayGrid g = BuildDayGrid(4, 2026, {period(1, "clLime", {2026, 4, 1}, {2026, 5, 1})}, {});
        ASSERT_EQ(g.rows.size(), 1u);
        EXPECT_EQ(g.days, 30);
        EXPECT_EQ(marked(g.rows[0]), range(1, 30));
        EXPECT_EQ(g.columns[30].kind, DayColour::White);
        EXPECT_EQ(g.columns[0].kind, DayColour::Centre);
        EXPECT_EQ(g.columns[0].bgr, kLime);
    }
    {
        SCOPED_TRACE("start equals end");
        // Both ends belong to the period, so one starting and ending on the 15th marks exactly one
        // day.
        const DayGrid g = BuildDayGrid(4, 2026, {period(1, "clLime", {2026, 4, 15}, {2026, 4, 15})}, {});
        EXPECT_EQ(marked(g.rows[0]), "15");
        EXPECT_EQ(daysOf(g, DayColour::Centre), "15");
    }
    {
        SCOPED_TRACE("two periods on one day: the later one's colour");
        // The periods overlap from the 8th to the 10th. Both rows keep their full marks, but the
        // column of the 8th (index 7) is yellow, while the 7th (index 6) is still lime.
        const DayGrid g = BuildDayGrid(4, 2026,
                                       {period(1, "clLime", {2026, 4, 1}, {2026, 4, 10}),
                                        period(2, "clYellow", {2026, 4, 8}, {2026, 4, 14})},
                                       {});
        ASSERT_EQ(g.rows.size(), 2u);
        EXPECT_EQ(marked(g.rows[0]), range(1, 10));
        EXPECT_EQ(marked(g.rows[1]), range(8, 14));
        EXPECT_EQ(g.columns[7].bgr, kYellow);
        EXPECT_EQ(g.columns[6].bgr, kLime);
    }
    {
        SCOPED_TRACE("a holiday on a Saturday is red, one on a weekday blue");
        // The 4th is both Saturday and holiday and counts as weekend, so the weekend is decided
        // before the holiday. The 13th is a Monday and shows the holiday's blue.
        const DayGrid g = BuildDayGrid(4, 2026, {}, {4, 13});
        EXPECT_EQ(g.columns[3].kind, DayColour::Weekend);
        EXPECT_EQ(g.columns[3].bgr, kRed);
        EXPECT_EQ(g.columns[12].kind, DayColour::Holiday);
        EXPECT_EQ(g.columns[12].bgr, kBlue);
    }
    {
        SCOPED_TRACE("a month whose 1st is a Sunday");
        // With the 1st on a Sunday the first weekend has a single day in the month, which would
        // expose a grid that is off by one weekday.
        const DayGrid g = BuildDayGrid(3, 2026, {}, {});
        EXPECT_EQ(daysOf(g, DayColour::Weekend), "1 7 8 14 15 21 22 28 29");
    }
    {
        SCOPED_TRACE("a period from the 20th of the month before");
        // The first period is cut to the part inside April, the 1st to the 9th. The second ends on
        // 31 March, one day too early, and gets no row at all.
        const DayGrid g = BuildDayGrid(4, 2026,
                                       {period(1, "clLime", {2026, 3, 20}, {2026, 4, 9}),
                                        period(2, "clLime", {2026, 2, 1}, {2026, 3, 31})},   // wholly before
                                       {});
        ASSERT_EQ(g.rows.size(), 1u);
        EXPECT_EQ(marked(g.rows[0]), range(1, 9));
    }
    {
        SCOPED_TRACE("no colour, or one that does not convert, stays white");
        // A period without a usable colour still has its row and marks; only the column colour is
        // left out. The 6th to the 9th are working days, so no weekend red hides the result.
        const DayGrid g = BuildDayGrid(4, 2026,
                                       {period(1, "", {2026, 4, 6}, {2026, 4, 8}), period(2, "rosu", {2026, 4, 9}, {2026, 4, 9})},
                                       {});
        EXPECT_EQ(marked(g.rows[0]), "6 7 8");
        EXPECT_EQ(daysOf(g, DayColour::Centre), "");
        EXPECT_EQ(g.columns[5].kind, DayColour::White);
    }
}

// The windows in these tests come from several modules, and each module registers its own.
// RunningProgram gets this function and needs it before any menu can open them.
void RegisterForms()
{
    rr::attendance::RegisterAttendanceSheetForms();
    rr::preview::RegisterPreviewForms();
    rr::reference::RegisterReferenceForms();
    rr::exchange::RegisterExchangeForms();
    rr::payroll::RegisterOtherStatementsForms();
}

// Gives each test the same people and two coloured centres, and helpers that write periods, read
// them back and reach the periods window.
class CostCentresTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        // The grid and the attendance sheet show the working month, so it is fixed to the month
        // used in the test dates.
        dm().setWorkingMonth(4, 2026);
        // Periods go before the centres they refer to. With the tables empty, the tests can count
        // all rows and not only their own.
        co().exec("delete from :schema.repartizare_centre; delete from :schema.centre_cost; delete from :schema.prezenta");
        section = co().addSection("ATELIER");
        other = co().addSection("BIROU");
        people = co().addEmployees(section, 4);
        outside = co().addEmployees(other, 1).front();
        co().exec("insert into :schema.formatii (id, denumire) values (901, 'ECHIPA A') on conflict (id) do nothing");
        // people[0], people[2] and outside share the team although outside works in another
        // section. That lets the copy to the team be told apart from the copy to the section;
        // people[1] is used as the person without a team.
        co().exec("update :schema.personal set idformatie = 901 where id in (" + std::to_string(people[0]) + ", " +
                  std::to_string(people[2]) + ", " + std::to_string(outside) + ")");
        centreA = std::stoll(co().scalar("insert into :schema.centre_cost (denumire, culoare) values ('MONTAJ', 'clLime') returning id"));
        centreB = std::stoll(co().scalar("insert into :schema.centre_cost (denumire, culoare) values ('VOPSITORIE', '$0000FFFF') returning id"));
        // The sheet opens on attendance rows of the month, so each person of the section needs one
        // to be found there by inPeriodsWindow.
        for (long long p : people)
            co().exec("insert into :schema.prezenta (idpers, luna, anul, idsect, nume, prenume, marca, plecat) select id, 4, 2026, "
                      "idsectie, nume, prenume, marca, false from :schema.personal where id = " + std::to_string(p));
        // The rows above were written by SQL, past the open datasets, which therefore have to be
        // read again.
        dm().extra_dm->tCentreCost.refresh();
        dm().tSectii.refresh();
        dm().tPersonal.refresh();
    }
    // The hours are set to 1 and 2 so that a copy which drops them, or swaps them, differs from
    // its source.
    void addPeriod(long long person, long long centre, const char* from, const char* to)
    {
        co().exec("insert into :schema.repartizare_centre (idpers, idcentru, data_start, data_sfarsit, ore_start, ore_sfarsit) values (" +
                  std::to_string(person) + ", " + std::to_string(centre) + ", '" + from + "', '" + to + "', 1, 2)");
    }
    // Puts a person's periods in one line, for example "7:2026-04-01..2026-04-15:1/2" for centre
    // 7, ordered by start and then id. Missing hours leave their side of the slash blank, and a
    // person without periods gives an empty text, so whole sets can be compared.
    std::string periodsOf(long long person)
    {
        return co().scalar("select coalesce(string_agg(idcentru || ':' || data_start || '..' || data_sfarsit || ':' || coalesce(ore_start::text, '') || "
                           "'/' || coalesce(ore_sfarsit::text, ''), ' ' order by data_start, id), '') from :schema.repartizare_centre where idpers = " +
                           std::to_string(person));
    }
    // The periods window of a person reached as the clerk reaches it: the section picker, the
    // attendance sheet on the person's row, its menu (F11) and "&Setare centre de cost".
    void inPeriodsWindow(long long person, const std::function<void(TfRepartizareCentruCost&)>& steps)
    {
        rr::test::RunningProgram running(co(), RegisterForms);
        dm().tSectii.refresh();
        // Makes the section current before the picker opens, so that Return in the picker chooses
        // it.
        dm().tSectii.locate("id", {section});
        // The steps run inside nested handlers; if a window on the way did not open, their checks
        // would be skipped without a word. The flag makes that a failure.
        bool reached = false;
        rr::test::whenShown<rr::reference::TfSelSectie>([&](rr::reference::TfSelSectie&) {
            rr::test::whenShown<rr::attendance::TfPontajPrezenta>([&](rr::attendance::TfPontajPrezenta& sheet) {
                // The menu's command works for the person on the sheet's current row, so the row
                // is chosen before F11.
                ASSERT_TRUE(dm().extra_dm->tPrezenta.locate("idpers", {person}));
                rr::test::whenShown<rr::attendance::TfMeniuPrezenta>([&](rr::attendance::TfMeniuPrezenta& menu) {
                    EXPECT_TRUE(menu.ui()->JvXPButton12->isEnabled());
                    rr::test::whenShown<TfRepartizareCentruCost>([&](TfRepartizareCentruCost& w) {
                        reached = true;
                        rr::test::settle();
                        steps(w);
                        // Steps that end early leave the window open. Closing it here lets the
                        // click below return and the outer windows close in turn.
                        if (w.isVisible()) w.reject();
                    });
                    menu.ui()->JvXPButton12->click();
                    // The menu closes after the window.
                    EXPECT_FALSE(menu.isVisible());
                    if (menu.isVisible()) menu.reject();
                });
                QTest::keyClick(sheet.ui()->dbg1, Qt::Key_F11);
                // Reached once the menu and the periods window are gone; closing the sheet ends
                // the chain the picker's Return began.
                sheet.reject();
            });
            rr::test::key(Qt::Key_Return);
        });
        rr::attendance::ShowAttendanceSheetForSection(dm(), nullptr);
        rr::test::settle();
        EXPECT_TRUE(reached);
    }

    long long section = 0, other = 0, outside = 0, centreA = 0, centreB = 0;
    std::vector<long long> people;
};

TEST_F(CostCentresTest, TheEditorKeepsTheNameAndTheColourPickedThroughTheModulesMenu)
{
    // The fixture's two centres are removed, so the final text holds just the three typed here.
    co().exec("delete from :schema.centre_cost");
    dm().extra_dm->tCentreCost.refresh();
    rr::test::RunningProgram running(co(), RegisterForms);
    bool reached = false;
    // The handler is set now, but the modules menu opens only at clickMenuButton(9) further down.
    rr::test::whenShown<rr::exchange::TfModule>([&](rr::exchange::TfModule& menu) {
        ASSERT_TRUE(menu.button("I")->isEnabled());
        rr::test::whenShown<TfActualizareCentreCost>([&](TfActualizareCentreCost& editor) {
            reached = true;
            EXPECT_EQ(editor.windowTitle(), "Centre de cost");
            EXPECT_EQ(editor.swatchColour(), QColor(0, 64, 64));
            // The edit panel is locked until Insert starts a new row. The typed letters then go to
            // whichever field has the focus, so the focus is named when this fails.
            EXPECT_FALSE(editor.ui()->panel->isEnabled());
            rr::test::key(Qt::Key_Insert);
            ASSERT_TRUE(editor.ui()->panel->isEnabled()) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
            rr::test::type("MONTAJ");

            rr::test::whenShown<QColorDialog>([](QColorDialog& colour) {
                colour.setCurrentColor(QColor(255, 0, 0));
                rr::test::screenshot(colour, "centre_cost_culoare");
                colour.accept();
            });
            editor.ui()->SpeedButton1->click();
            EXPECT_EQ(editor.swatchColour(), QColor(255, 0, 0));
            // The colour dialog took the activation with it. The window is activated again and the
            // field focused, or the Return that posts the row might not arrive there.
            editor.activateWindow();
            rr::test::settle();
            editor.ui()->DBEdit1->setFocus();
            rr::test::key(Qt::Key_Return);   // from the only field: posted
            // A second one without a colour, then one given an odd colour, then a colour dialog cancelled.
            rr::test::key(Qt::Key_Insert);
            rr::test::type("PAZA");
            rr::test::key(Qt::Key_Return);
            rr::test::key(Qt::Key_Insert);
            rr::test::type("MONTAJ");
            rr::test::whenShown<QColorDialog>([](QColorDialog& colour) {
                colour.setCurrentColor(QColor(0x12, 0x34, 0x56));
                colour.accept();
            });
            editor.ui()->SpeedButton1->click();
            // This second dialog is cancelled, so the swatch must keep the colour from the first
            // one and not fall back to the default.
            rr::test::whenShown<QColorDialog>([](QColorDialog& colour) { colour.reject(); });
            editor.ui()->SpeedButton1->click();
            EXPECT_EQ(editor.swatchColour(), QColor(0x12, 0x34, 0x56));
            editor.activateWindow();
            rr::test::settle();
            editor.ui()->DBEdit1->setFocus();
            rr::test::key(Qt::Key_Return);
            rr::test::screenshot(editor, "centre_cost");
            rr::test::key(Qt::Key_Escape);
        });
        // Runs the menu entry, which returns when the editor is closed; the Escape after it then
        // closes the modules menu.
        menu.button("I")->ActionExecute();
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    running.clickMenuButton(9);
    EXPECT_TRUE(reached);
    // PAZA has no colour stored: the default swatch shown in the editor is not saved as if it had
    // been picked. The odd colour 12, 34, 56 is stored blue first.
    EXPECT_EQ(co().scalar("select string_agg(denumire || '=' || coalesce(culoare, ''), ' ' order by id) from :schema.centre_cost"),
              "MONTAJ=clRed PAZA= MONTAJ=$00563412");   // two of one name are both kept
    // Closed, the centres are read again for the lookups.
    EXPECT_EQ(dm().extra_dm->tCentreCost.recordCount(), 3);
    EXPECT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts());
}

// people[1] has a period running in from March, one starting inside April and overlapping it for
// two days, and one in June that must survive untouched.
TEST_F(CostCentresTest, ThePeriodsWindowShowsTheMonthsGridAndKeepsThePeriods)
{
    addPeriod(people[1], centreA, "2026-03-20", "2026-04-09");
    addPeriod(people[1], centreB, "2026-04-08", "2026-04-30");
    addPeriod(people[1], centreA, "2026-06-01", "2026-06-30");   // another month: not shown
    inPeriodsWindow(people[1], [&](TfRepartizareCentruCost& w) {
        EXPECT_EQ(w.windowTitle(), "Repartizare pentru NUME2 PRENUME2");
        auto* g = w.ui()->dbg;
        ASSERT_EQ(g->rowCount(), 2);
        // Column 0 holds the centre's name and column d the day d. The first period ends on the
        // 9th, hence the blank in column 10.
        EXPECT_EQ(g->item(0, 0)->text(), "MONTAJ");
        EXPECT_EQ(g->item(0, 1)->text(), "X");
        EXPECT_EQ(g->item(0, 10)->text(), "");
        EXPECT_EQ(g->item(1, 8)->text(), "X");
        // The colour belongs to the day's column, so even the lime centre's row is yellow on the
        // 8th. Saturday the 4th is red although the period covers it: weekends win over centres.
        EXPECT_EQ(g->item(0, 8)->background().color(), QColor(255, 255, 0));   // the later period's yellow
        EXPECT_EQ(g->item(0, 4)->background().color(), QColor(255, 0, 0));     // Saturday
        EXPECT_EQ(g->item(0, 1)->background().color(), QColor(0, 255, 0));
        EXPECT_EQ(g->item(0, 31)->background().color(), QColor(Qt::white));
        EXPECT_TRUE(w.ui()->Panel1->isVisible());
        EXPECT_FALSE(w.ui()->Panel1->isEnabled());
        EXPECT_FALSE(w.ui()->JvXPButton3->isEnabled()) << "no team";
        rr::test::screenshot(w, "repartizare_centre");
        // A new period: refused without a centre and with its dates the wrong way round.
        rr::test::key(Qt::Key_Insert);
        ASSERT_TRUE(w.editing());
        EXPECT_EQ(QApplication::focusWidget(), w.ui()->data_start);
        rr::test::screenshot(w, "repartizare_centre_editare");
        w.ui()->data_start->setDate(QDate(2026, 4, 20));
        w.ui()->data_sfarsit->setDate(QDate(2026, 4, 21));
        // No centre is chosen yet, so the save is refused with the first message and the panel
        // stays in editing.
        w.ui()->JvXPButton1->click();
        EXPECT_TRUE(w.editing());
        w.ui()->DBLookupComboBox1->setCurrentIndex(w.ui()->DBLookupComboBox1->findText("MONTAJ"));
        w.ui()->data_sfarsit->setDate(QDate(2026, 4, 19));
        // The end, the 19th, is before the start, the 20th. This is the second refusal, and it
        // also sends the focus to the start date.
        w.ui()->JvXPButton1->click();
        EXPECT_TRUE(w.editing());
        EXPECT_EQ(QApplication::focusWidget(), w.ui()->data_start);
        w.ui()->data_sfarsit->setDate(QDate(2026, 4, 20));   // start equals end
        w.ui()->JvXPButton1->click();
        EXPECT_FALSE(w.editing());
        ASSERT_EQ(g->rowCount(), 3);
        // Index 19 is the 20th. The new row stands last, as its start is the latest of the three
        // in this month.
        EXPECT_EQ(w.grid().rows[2].marked[19], true);
        // Changed through Enter in the grid: the last row to a whole month.
        g->setCurrentCell(2, 0);
        g->setFocus();
        rr::test::key(Qt::Key_Return);
        ASSERT_TRUE(w.editing());
        // Only the start moves, so this row becomes 1 to 20 April, as the stored text below shows.
        // It is now second by start, and row 0 is still the period from March.
        w.ui()->data_start->setDate(QDate(2026, 4, 1));
        w.ui()->JvXPButton1->click();
        // Esc in the panel gives a change up.
        g->setCurrentCell(0, 0);
        g->setFocus();
        rr::test::key(Qt::Key_Return);
        // Escape gives the change up when it is pressed inside the panel, so the focus is put
        // there first.
        w.ui()->data_start->setFocus();
        rr::test::key(Qt::Key_Escape);
        EXPECT_FALSE(w.editing());
        // The delete asks twice; a declined question keeps the row.
        g->setCurrentCell(0, 0);
        // One answer for each of the two questions: yes, then no. The row goes only when both are
        // yes.
        dialogs.answer({true, false});
        w.ui()->b3->click();
        EXPECT_EQ(g->rowCount(), 3);
        dialogs.answer({true, true});
        w.ui()->b3->click();
        EXPECT_EQ(g->rowCount(), 2);
    });
    // The March period is gone. The one entered in the window has blank hours, as none were typed,
    // while those added by SQL keep 1/2.
    EXPECT_EQ(periodsOf(people[1]), std::to_string(centreA) + ":2026-04-01..2026-04-20:/ " + std::to_string(centreB) +
                                        ":2026-04-08..2026-04-30:1/2 " + std::to_string(centreA) + ":2026-06-01..2026-06-30:1/2");
    const auto texts = dialogs.texts();
    // Two refused saves, then two questions for each of the two delete attempts, make six; Esc and
    // the accepted saves add no text.
    ASSERT_EQ(texts.size(), 6u) << ::testing::PrintToString(texts);
    EXPECT_EQ(texts[0], "Alegeti centrul de cost!");
    EXPECT_EQ(texts[1], "Data start trebuie sa fie mai inaintea celei de sfarsit!");
    EXPECT_EQ(texts[2], "Doriti stergerea inregistrarii curente?");
    EXPECT_EQ(texts[3], "SIGUR ?");
}

TEST_F(CostCentresTest, APersonWithoutPeriodsShowsAnEmptyGridAndEnterAdds)
{
    inPeriodsWindow(people[0], [&](TfRepartizareCentruCost& w) {
        EXPECT_EQ(w.ui()->dbg->rowCount(), 0);
        EXPECT_FALSE(w.ui()->Panel1->isVisible());
        EXPECT_TRUE(w.ui()->JvXPButton3->isEnabled()) << "in a team";
        // With no row to work on, change and delete do nothing and ask nothing; the check for no
        // texts at the end covers both.
        w.ui()->b2->click();
        EXPECT_FALSE(w.editing());
        w.ui()->b3->click();
        w.ui()->dbg->setFocus();
        // On an empty grid Return has no row to change and starts a new one instead, which also
        // brings up the panel that was hidden.
        rr::test::key(Qt::Key_Return);
        EXPECT_TRUE(w.editing());
        EXPECT_TRUE(w.ui()->Panel1->isVisible());
        // Ins in the centre list: the cost-centres editor, and the new centre is in the list after it.
        bool editorShown = false;
        // The editor is opened from the middle of an unfinished period, so its handler has to be
        // ready before Insert is pressed in the list.
        rr::test::whenShown<TfActualizareCentreCost>([&](TfActualizareCentreCost& e) {
            editorShown = true;
            rr::test::key(Qt::Key_Insert);
            rr::test::type("AMBALARE");
            rr::test::key(Qt::Key_Return);
            e.reject();
        });
        w.ui()->DBLookupComboBox1->setFocus();
        rr::test::key(Qt::Key_Insert);
        EXPECT_TRUE(editorShown);
        // The list must have been read again after the editor closed, while the period is still
        // being entered.
        EXPECT_GE(w.ui()->DBLookupComboBox1->findText("AMBALARE"), 0);
        w.ui()->data_start->setFocus();
        rr::test::key(Qt::Key_Escape);
    });
    EXPECT_TRUE(dialogs.texts().empty());
}

// The source has two periods in two months. people[1] and outside start with other ones, so the
// test sees whether old periods are replaced or merely added to.
TEST_F(CostCentresTest, TheCopyToTheSectionAndToTheTeam)
{
    addPeriod(people[0], centreA, "2026-04-01", "2026-04-15");
    addPeriod(people[0], centreB, "2026-05-01", "2026-05-31");
    addPeriod(people[1], centreB, "2026-01-01", "2026-12-31");
    addPeriod(outside, centreB, "2026-02-01", "2026-02-28");
    // The texts are taken before the copies, as the later comparisons need the original state.
    const std::string copied = periodsOf(people[0]);
    const std::string before1 = periodsOf(people[1]), beforeOutside = periodsOf(outside);
    inPeriodsWindow(people[0], [&](TfRepartizareCentruCost& w) {
        // Either question declined: nothing changes.
        for (auto answers : {std::vector<bool>{false}, std::vector<bool>{true, false}}) {
            // Cleared on each round, so the texts compared after the loop come from the second
            // round alone, where both questions were asked.
            dialogs.clear();
            for (bool a : answers) dialogs.answer({a});
            w.ui()->JvXPButton2->click();
            EXPECT_EQ(periodsOf(people[1]), before1);
        }
        EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{
                                       "Doriti repartizarea lui NUME1 PRENUME1 pentru toti salatiatii din sectia ATELIER ?",
                                       "SIGUR ?"}));
        // A fault half-way, at the third person: all as it was.
        co().exec("create or replace function :schema.test_refuza() returns trigger language plpgsql as $$ begin "
                  "if new.idpers = " + std::to_string(people[3]) + " then raise exception 'refuzat'; end if; return new; end $$");
        // The trigger refuses inserts for people[3] only. Whatever was already deleted or written
        // for the other two has to be undone with it, which holds only if the whole copy is one
        // transaction.
        co().exec("create trigger test_refuza before insert on :schema.repartizare_centre for each row execute function "
                  ":schema.test_refuza()");
        dialogs.clear();
        dialogs.answer({true, true});
        w.ui()->JvXPButton2->click();
        EXPECT_EQ(periodsOf(people[1]), before1);
        EXPECT_EQ(co().count("repartizare_centre", "idpers = " + std::to_string(people[2])), 0);
        // Two questions and then the database's own error, which must reach the clerk with the
        // text raised by the trigger.
        ASSERT_EQ(dialogs.texts().size(), 3u);
        EXPECT_NE(dialogs.texts()[2].find("refuzat"), std::string::npos);
        // Without this the next copy would fail at the same person.
        co().exec("drop trigger test_refuza on :schema.repartizare_centre");
        // Copied: every other person of the section has the person's periods, hours included.
        dialogs.clear();
        dialogs.answer({true, true});
        w.ui()->JvXPButton2->click();
        // Equal texts mean the same centres, dates and hours, including the May period outside the
        // working month. The year-long period of people[1] is gone: the copy replaces what was
        // there.
        for (long long p : {people[1], people[2], people[3]}) EXPECT_EQ(periodsOf(p), copied);
        EXPECT_EQ(periodsOf(outside), beforeOutside);
        // The team: the person's team mates in any section.
        dialogs.clear();
        dialogs.answer({true, true});
        // Now outside is reached, through the team and across the section border, and its February
        // period is replaced too.
        w.ui()->JvXPButton3->click();
        EXPECT_EQ(dialogs.texts().front(), "Doriti repartizarea lui NUME1 PRENUME1 pentru toti salatiatii din formatia ECHIPA A ?");
        EXPECT_EQ(periodsOf(outside), copied);
    });
    // The person copied from is no target of either copy and keeps the periods unchanged.
    EXPECT_EQ(periodsOf(people[0]), copied);
}

TEST_F(CostCentresTest, TheCopyOfAPersonAloneOrWithoutPeriods)
{
    // Without periods: the others lose theirs and get none.
    addPeriod(people[1], centreB, "2026-04-01", "2026-04-30");
    // The targets' periods are deleted even when there is nothing to put in their place. The
    // result is 0 although people[1] lost a period, so it does not tell of deletions.
    EXPECT_EQ(CopyPeriods(dm().db, dm().prefixSchema, people[0], CopyScope::Section), 0);
    EXPECT_EQ(co().count("repartizare_centre"), 0);
    // Alone in the section: nothing deleted or added.
    addPeriod(outside, centreA, "2026-04-01", "2026-04-30");
    // outside is the only one in BIROU, and a person is not a target of their own copy. The list
    // is empty and the period just added must still be there.
    EXPECT_TRUE(CopyTargets(dm().db, dm().prefixSchema, outside, CopyScope::Section).empty());
    EXPECT_EQ(CopyPeriods(dm().db, dm().prefixSchema, outside, CopyScope::Section), 0);
    EXPECT_EQ(co().count("repartizare_centre"), 1);
    // Without a team: no one.
    EXPECT_TRUE(CopyTargets(dm().db, dm().prefixSchema, people[1], CopyScope::Team).empty());
}

// Covers the picker by keyboard alone, with the centres MONTAJ and VOPSITORIE from the fixture.
TEST_F(CostCentresTest, ThePickerChoosesACentreAndInsertOpensTheEditor)
{
    rr::test::RunningProgram running(co(), RegisterForms);
    // The picker exists only after RunningProgram has registered the forms, so it is fetched after
    // that line.
    auto* picker = rr::payroll::otherStatementsForms().fSelCentreCost;
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->windowTitle(), "Selectare centru de cost");
    bool editorShown = false;
    const int result = rr::test::runModal(*picker, [&] {
        rr::test::screenshot(*picker, "sel_centru_cost");
        rr::test::whenShown<TfActualizareCentreCost>([&](TfActualizareCentreCost& e) {
            // The editor is closed with nothing changed; the point is that the picker remains open
            // and takes keys afterwards.
            editorShown = true;
            e.reject();
        });
        rr::test::key(Qt::Key_Insert);
        EXPECT_TRUE(picker->isVisible()) << "stays open after the editor";
        // Down moves from MONTAJ to VOPSITORIE and Return accepts it.
        rr::test::key(Qt::Key_Down);
        rr::test::key(Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(editorShown);
    EXPECT_EQ(picker->chosenName(), "VOPSITORIE");
    // The choice is also left as the current row of tCentreCost, from which the id can be read
    // after the picker has closed.
    EXPECT_EQ(dm().extra_dm->tCentreCost.field("id").asLargeInt(), centreB);
    // Esc: Cancel.
    EXPECT_EQ(rr::test::runModal(*picker, [] { rr::test::key(Qt::Key_Escape); }), QDialog::Rejected);
}

} // namespace
