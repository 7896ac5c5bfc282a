// The daily attendance sheet, its options menu and the person picker, offscreen on the test
// server as a payroll clerk's own login role, the sheet opened as the pay-run menu's "Pontaj
// prezenta" opens it and its menu by F11: the day colours of a month that begins on a Saturday, F11 to the menu, the
// initialisation chosen in the choice dialog, the take-over asked and run from the menu, the
// visitor refused, the buttons without a command disabled, the box kept in app.ini, and the
// picker's keys and result.

#include "attendance/AttendanceSheet.h"
#include "attendance/AttendanceSheetForms.h"
#include "attendance/AttendanceSheetTools.h"
#include "attendance/TfCerePersoane.h"
#include "attendance/TfMeniuPrezenta.h"
#include "attendance/TfPontajPrezenta.h"
#include "data/Settings.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "preview/ui/TfAltaIntrebare.h"
#include "reference/ReferenceForms.h"
#include "reference/TfSelPersoane2.h"
#include "reference/TfSelSectie.h"
#include "ui_TfSelPersoane2.h"
#include "support/WindowTesting.h"
#include "ui_TfCerePersoane.h"
#include "ui_TfMeniuPrezenta.h"
#include "ui_TfPontajPrezenta.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <memory>
#include <optional>

using namespace rr::attendance;
using rr::test::key;
using rr::test::runModal;
using rr::test::screenshot;

namespace {

// The windows are used as a payroll clerk's own login role of the server.
[[maybe_unused]] const bool kAsPayrollClerk = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

// A key pressed in the widget (given the focus first): the window in front may not yet have
// passed its focus on, offscreen, when one modal window follows another.
void keyIn(QWidget& w, int k)
{
    w.setFocus();
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(&w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
    QApplication::sendEvent(&w, &release);
    rr::test::settle();
}

class SheetWindowTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        ASSERT_FALSE(co().role().empty()) << "a clerk's login role";
        // June 2024 begins on a Saturday and has 30 days; a holiday on Wednesday the 5th and on
        // Saturday the 15th, and a calendar row on the 12th that is not a holiday.
        dm().setWorkingMonth(6, 2024);
        co().exec("delete from public.zile_sarbatori where data between '2024-06-01' and '2024-06-30'");
        co().exec("insert into public.zile_sarbatori (data, sarbatoare) values ('2024-06-05', true), "
                  "('2024-06-15', true), ('2024-06-12', false)");
        section = co().addSection("PRODUCTIE");
        people = co().addEmployees(section, 3);
        dm().tSectii.refresh();
        dm().tSectii.locate("id", {section});
        // The forms as their registration makes and wires them: the sheet, its menu (F11)
        // and the section picker of the pay-run menu's "Pontaj prezenta".
        sheet = std::make_unique<TfPontajPrezenta>(dm());
        menu = std::make_unique<TfMeniuPrezenta>(dm(), sheet.get());
        question = std::make_unique<rr::preview::TfAltaIntrebare>();
        sectionPicker = std::make_unique<rr::reference::TfSelSectie>(dm());
        menu->sheet = sheet.get();
        menu->question = question.get();
        sheet->openMenu = [this] {
            if (!menu->isVisible()) menu->exec();
        };
        attendanceSheetForms().fPontajPrezenta = sheet.get();
        attendanceSheetForms().fMeniuPrezenta = menu.get();
        rr::reference::referenceForms().fSelSectie = sectionPicker.get();
    }
    void TearDown() override
    {
        rr::reference::referenceForms().fSelSectie = nullptr;
        attendanceSheetForms() = {};
        menu.reset();
        sheet.reset();
        sectionPicker.reset();
        if (rows().active()) {
            rows().setFiltered(false);
            rows().setFilter({});
            rows().close();
        }
        co().exec("delete from public.zile_sarbatori where data between '2024-06-01' and '2024-06-30'");
        dm().guest = false;
        CompanyWindowTest::TearDown();
    }
    rr::data::Dataset& rows() { return dm().extra_dm->tPrezenta; }

    // The sheet as the pay-run menu's "Pontaj prezenta" opens it: the section picker, on the
    // current section, answered with Enter; then the sheet of the section's rows of the month,
    // where the steps run.
    void openSheet(const std::function<void()>& steps)
    {
        bool ran = false;
        rr::test::whenShown<rr::reference::TfSelSectie>([&](rr::reference::TfSelSectie&) {
            rr::test::whenShown<TfPontajPrezenta>([&](TfPontajPrezenta&) {
                steps();
                ran = true;
            });
            key(Qt::Key_Return);
        });
        ShowAttendanceSheetForSection(dm(), nullptr);
        EXPECT_TRUE(ran);
    }

    // Answers the choice dialog with option `index` (0 blank, 1 filled) once it shows.
    void answerChoice(int index)
    {
        QTimer::singleShot(50, question.get(), [this, index] {
            if (!question->isVisible()) return;
            question->setItemIndex(index);
            screenshot(*question, "attendance_init_choice");
            question->j1Click();
        });
    }

    long long section = 0;
    std::vector<long long> people;
    std::unique_ptr<rr::reference::TfSelSectie> sectionPicker;
    std::unique_ptr<TfPontajPrezenta> sheet;
    std::unique_ptr<TfMeniuPrezenta> menu;
    std::unique_ptr<rr::preview::TfAltaIntrebare> question;
};

TEST_F(SheetWindowTest, AMonthStartingOnSaturdayColoursItsDays)
{
    InitialiseSheet(dm(), section, true, false);
    openSheet([&] {
        const QColor red(Qt::red), blue(Qt::blue);
        for (int d : {1, 2, 8, 9, 15, 16, 22, 23, 29, 30}) EXPECT_EQ(sheet->DayColour(d), red) << "weekend day " << d;
        EXPECT_EQ(sheet->DayColour(5), blue) << "a holiday on a Wednesday";
        EXPECT_EQ(sheet->DayColour(15), red) << "a holiday on a Saturday shows red";
        EXPECT_FALSE(sheet->DayColour(12).isValid()) << "a calendar row that is no holiday";
        EXPECT_FALSE(sheet->DayColour(3).isValid());
        EXPECT_FALSE(sheet->DayColour(31).isValid()) << "a day past the month keeps its designed colour";
        EXPECT_EQ(sheet->ui()->dbg1->model()->rowCount(), 3);
        screenshot(*sheet, "attendance_sheet");
        key(Qt::Key_Escape);
    });
}

TEST_F(SheetWindowTest, F11OpensTheMenuWhoseInitialisationRebuildsTheSheet)
{
    bool menuShown = false;
    openSheet([&] {
        // The current cell on day 3's hours: grid column 7 in the rules' numbering.
        auto* grid = sheet->ui()->dbg1;
        grid->setFocus();
        QTimer::singleShot(0, menu.get(), [&] {
            menuShown = menu->isVisible();
            EXPECT_EQ(menu->windowTitle(), "Meniu");
            EXPECT_TRUE(menu->ui()->JvXPButton1->isEnabled());
            EXPECT_TRUE(menu->ui()->JvXPButton4->isEnabled());
            EXPECT_FALSE(menu->ui()->JvXPButton13->isEnabled()) << "no command given";
            EXPECT_FALSE(menu->ui()->JvXPButton9->isEnabled()) << "only with the Corvela switch";
            EXPECT_EQ(menu->ui()->JvXPButton4->text(), "Preia prezenta in ponta&j");
            screenshot(*menu, "attendance_menu");
            answerChoice(1);
            menu->ui()->JvXPButton1->click();
        });
        key(Qt::Key_F11);
        EXPECT_FALSE(menu->isVisible()) << "the initialisation closes the menu";
        EXPECT_EQ(grid->model()->rowCount(), 3);
        EXPECT_TRUE(sheet->RecalcAllowed);
        screenshot(*sheet, "attendance_sheet_initialised");
        sheet->activateWindow();
        grid->setFocus();
        rr::test::settle();
        key(Qt::Key_Escape);
    });
    EXPECT_TRUE(menuShown);
    EXPECT_EQ(question->items(), QStringList({"Initializare formular necompletat", "Initializare formular completat"}));
    EXPECT_EQ(co().count("prezenta", "idsect = $1 and causal_3 = 'LUC' and minute_3 = 8", {section}), 3);
    EXPECT_EQ(co().count("prezenta", "idsect = $1 and causal_5 = 'SL'", {section}), 3);
    EXPECT_EQ(co().count("justificari"), 3 * 19);   // 20 weekdays less the holiday of the 5th
}

TEST_F(SheetWindowTest, TakeOverIsAskedAndFillsThePayLines)
{
    InitialiseSheet(dm(), section, true, false);
    dialogs.answer({false, true});
    openSheet([&] {
        rr::test::whenShown<TfMeniuPrezenta>([&](TfMeniuPrezenta& m) {
            m.ui()->JvXPButton4->click();
            EXPECT_EQ(co().count("salarizare", "orelucrate > 0"), 0) << "No leaves the pay lines";
            if (m.isVisible()) m.ui()->JvXPButton4->click();
            if (m.isVisible()) keyIn(m, Qt::Key_Escape);
        });
        keyIn(*sheet->ui()->dbg1, Qt::Key_F11);
        keyIn(*sheet->ui()->dbg1, Qt::Key_Escape);
    });
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>({"Preluati fisa de prezenta?", "Preluati fisa de prezenta?"}));
    EXPECT_EQ(co().count("salarizare", "orelucrate = 19 * 8"), 3);
}

TEST_F(SheetWindowTest, AVisitorIsRefusedEveryWrite)
{
    const bool admin = dm().administrare;
    dm().guest = true;
    dm().administrare = false;
    menu->InitialiseSheet(true);
    menu->TakeOver();
    menu->CountTickets();
    dm().administrare = admin;
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>(3, "Nu aveti drepturi pentru a accesa aceasta prelucrare !"));
    EXPECT_EQ(co().count("prezenta"), 0);
}

TEST_F(SheetWindowTest, TheBoxIsKeptInAppIni)
{
    openSheet([&] {
        EXPECT_FALSE(sheet->ui()->CheckBox1->isChecked());
        sheet->ui()->CheckBox1->click();
        key(Qt::Key_Escape);
    });
    rr::data::IniFile ini(dm().installationFolder + "/app.ini");
    EXPECT_EQ(ini.readString("Configurari", "RecalcurareTotaluri", ""), "1");
    openSheet([&] {
        EXPECT_TRUE(sheet->ui()->CheckBox1->isChecked());
        sheet->ui()->CheckBox1->click();
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(rr::data::IniFile(dm().installationFolder + "/app.ini").readString("Configurari", "RecalcurareTotaluri", ""), "0");
}

TEST_F(SheetWindowTest, ThePersonPickerTicksAndReturnsTheChoice)
{
    InitialiseSheet(dm(), section, true, false);
    // "Completare pe intervale" of the menu, wired as the registration wires it: the person
    // picker's choice filled into the sheet.
    TfCerePersoane picker(dm());
    std::vector<std::optional<IntervalFill>> chosen;
    menu->openers.intervals = [&] {
        FillByIntervals(dm(), menu.get(), [&] {
            chosen.push_back(picker.Choose());
            return chosen.back();
        });
    };
    menu->UpdateButtons();
    auto fill = [&](TfMeniuPrezenta& m, std::function<void(TfCerePersoane&)> steps) {
        rr::test::whenShown<TfCerePersoane>(std::move(steps));
        m.ui()->JvXPButton13->click();
    };
    openSheet([&] {
        rr::test::whenShown<TfMeniuPrezenta>([&](TfMeniuPrezenta& m) {
            fill(m, [&](TfCerePersoane& p) {
                p.ui()->jclb->setFocus();
                auto* list = p.ui()->jclb;
                EXPECT_EQ(list->count(), 3);
                EXPECT_EQ(list->item(0)->text(), "NUME1 PRENUME1");
                EXPECT_EQ(p.ui()->data1->date(), QDate(2024, 6, 1));
                EXPECT_TRUE(p.ui()->rb0->isChecked());
                key(Qt::Key_Return);
                EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
                key(Qt::Key_Return);
                EXPECT_EQ(list->item(0)->checkState(), Qt::Checked) << "Enter never removes a tick";
                key(Qt::Key_Asterisk, "*", Qt::KeypadModifier);
                EXPECT_EQ(list->item(2)->checkState(), Qt::Checked);
                key(Qt::Key_Minus, "-", Qt::KeypadModifier);
                EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
                list->item(1)->setCheckState(Qt::Checked);
                p.ui()->rb1->setChecked(true);
                p.ui()->data1->setDate(QDate(2024, 6, 3));
                p.ui()->data2->setDate(QDate(2024, 6, 7));
                screenshot(p, "attendance_person_picker");
                p.ui()->jb1->click();
            });
            // Shown again: no tick, the first code, both dates on the 1st.
            fill(m, [&](TfCerePersoane& p) {
                EXPECT_EQ(p.ui()->jclb->item(1)->checkState(), Qt::Unchecked);
                EXPECT_TRUE(p.ui()->rb0->isChecked());
                EXPECT_EQ(p.ui()->data2->date(), QDate(2024, 6, 1));
                p.ui()->jb2->click();
            });
            // No rows: "De acord" cancels.
            rows().setFilter("idsect = '-5'");
            fill(m, [&](TfCerePersoane& p) { p.ui()->jb1->click(); });
            keyIn(m, Qt::Key_Escape);
        });
        keyIn(*sheet->ui()->dbg1, Qt::Key_F11);
        keyIn(*sheet->ui()->dbg1, Qt::Key_Escape);
    });
    ASSERT_EQ(chosen.size(), 3u);
    ASSERT_TRUE(chosen[0]);
    EXPECT_EQ(chosen[0]->code, "CO");
    EXPECT_EQ(chosen[0]->first, (rr::data::Date{2024, 6, 3}));
    EXPECT_EQ(chosen[0]->last, (rr::data::Date{2024, 6, 7}));
    EXPECT_EQ(chosen[0]->ticked, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(chosen[1]);
    EXPECT_FALSE(chosen[2]);
    // the clerk's fill stored: the second person's Monday to Friday in holiday leave (the 5th a
    // holiday), the others as they were
    EXPECT_EQ(co().scalar("select causal_3 || causal_4 || causal_5 || causal_6 || causal_7 || ' ' || co::int "
                          "from :schema.prezenta where idpers = $1",
                          {people[1]}),
              "COCOSLCOCO 32");
    EXPECT_EQ(co().count("prezenta", "causal_3 = 'CO'"), 1);
}

} // namespace

namespace {

// The cause codes the open drop-down editor of the current cell offers.
QComboBox* openCauseEditor(TfPontajPrezenta& sheet, int row, int day)
{
    auto* grid = sheet.ui()->dbg1;
    const QModelIndex at = grid->model()->index(row, 2 * day + 1);
    grid->setFocus();
    grid->setCurrentIndex(at);
    grid->edit(at);
    rr::test::settle();
    return grid->findChild<QComboBox*>("causeCodes");
}

} // namespace

// The sheet as the clerk works in it: a day's cause cell offers the attendance codes of
// `causale` in a drop-down list and stores the one picked; Ctrl+Delete deletes the current
// row after a confirmation (No keeps it); the names stay in view while the days scroll.
TEST_F(SheetWindowTest, TheCellsOfferTheCodesAndARowIsDeletedWithCtrlDelete)
{
    ASSERT_GT(co().count("causale"), 20) << "the attendance codes are seeded";
    InitialiseSheet(dm(), section, true, false);
    openSheet([&] {
        auto* grid = sheet->ui()->dbg1;
        EXPECT_TRUE(sheet->FrozenColumnsShown());
        QComboBox* box = openCauseEditor(*sheet, 0, 3);
        ASSERT_NE(box, nullptr);
        QStringList offered;
        for (int i = 0; i < box->count(); ++i) offered << box->itemText(i);
        EXPECT_EQ(offered.front(), "") << "a day not filled in";
        for (const char* code : {"LUC", "CO", "BO", "CFS", "ST", "FC", "SL", "NL", "DET", "L19"})
            EXPECT_TRUE(offered.contains(code)) << code;
        EXPECT_EQ(box->currentText(), "LUC");
        box->setCurrentIndex(box->findText("CO"));
        box->setFocus();
        key(Qt::Key_Return);
        auto& t = rows();
        if (t.isEditing()) t.post();
        EXPECT_EQ(co().scalar("select causal_3 from :schema.prezenta where idpers = $1", {people[0]}), "CO");

        // the names in view with the last days of the month
        grid->scrollTo(grid->model()->index(0, 2 * 30));
        rr::test::settle();
        EXPECT_TRUE(sheet->FrozenColumnsShown());
        screenshot(*sheet, "attendance_sheet_scrolled");

        // Ctrl+Delete on the second row: No keeps it, Yes deletes it
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(1, 0));
        dialogs.answer({false});
        key(Qt::Key_Delete, {}, Qt::ControlModifier);
        EXPECT_EQ(co().count("prezenta", "idsect = $1", {section}), 3);
        dialogs.answer({true});
        key(Qt::Key_Delete, {}, Qt::ControlModifier);
        EXPECT_EQ(co().count("prezenta", "idsect = $1", {section}), 2);
        EXPECT_EQ(co().count("prezenta", "idpers = $1", {people[1]}), 0);
        EXPECT_EQ(grid->model()->rowCount(), 2);
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>(2, "Doriti stergerea inregistrarii curente?"));
}

// The fill by intervals leaves the menu open, for the next command.
TEST_F(SheetWindowTest, TheMenuStaysOpenAfterAFillByIntervals)
{
    int filled = 0;
    menu->openers.intervals = [&] { ++filled; };
    menu->UpdateButtons();
    openSheet([&] {
        rr::test::whenShown<TfMeniuPrezenta>([&](TfMeniuPrezenta& m) {
            m.ui()->JvXPButton13->click();
            EXPECT_EQ(filled, 1);
            EXPECT_TRUE(m.isVisible());
            keyIn(m, Qt::Key_Escape);
        });
        keyIn(*sheet->ui()->dbg1, Qt::Key_F11);
        keyIn(*sheet->ui()->dbg1, Qt::Key_Escape);
    });
    EXPECT_EQ(filled, 1);
}

// "Selectare persoana": opens on the person where the caller left qPersonal; Enter gives OK
// with the chosen person current, Esc Cancel.
TEST_F(SheetWindowTest, ThePersonPickerOfAListPicksOnePerson)
{
    auto& q = dm().qPersonal;
    q.close();
    q.setSql("select id, nume || ' ' || prenume as denumire, functia as functie, marca from " + co().prefix() +
             "personal where idsectie = " + std::to_string(section) + " order by nume, id");
    q.open();
    ASSERT_TRUE(q.locate("id", {people[1]}));
    rr::reference::TfSelPersoane2 picker(dm());
    const int ok = runModal(picker, [&] {
        EXPECT_EQ(picker.windowTitle(), "Selectare persoana");
        EXPECT_EQ(picker.ui()->persoane->currentIndex().row(), 1) << "opens where the caller left the list";
        EXPECT_EQ(picker.ui()->persoane->model()->headerData(0, Qt::Horizontal).toString(), "Nume si prenume");
        screenshot(picker, "TfSelPersoane2");
        key(Qt::Key_Down);
        key(Qt::Key_Return);
    });
    EXPECT_EQ(ok, QDialog::Accepted);
    EXPECT_EQ(q.field("id").asLargeInt(), people[2]);
    const int cancelled = runModal(picker, [&] { key(Qt::Key_Escape); });
    EXPECT_EQ(cancelled, QDialog::Rejected);
    q.close();
}
