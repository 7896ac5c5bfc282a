// The advance menu and the advance entry offscreen over the shared pay company: the menu's six
// buttons and F11, a visitor refused the entry, the entry's list and edit modes with the amount
// computed from the hours and the card part saved into the bank account, and "Ore avans".

#include "payroll/AdvanceRun.h"
#include "payroll/TfActualizareAvans.h"
#include "payroll/TfAvans.h"
#include "payroll/TfOreAvans.h"

#include "ui_TfActualizareAvans.h"
#include "ui_TfOreAvans.h"

#include "controls/TVeskoButton.h"
#include "data/DataModule.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "preview/Report.h"
#include "support/WindowTesting.h"

#include <QApplication>
#include <QTimer>
#include <QtTest/QTest>

// The window's user: a payroll clerk's own login role.
[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

using namespace rr::payroll;
using rr::test::key;
using rr::test::screenshot;
using rr::test::settle;
using rr::test::showInFront;
using rr::test::type;

namespace {

class AdvanceWindowTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        administrare = dm().administrare;
        pay = co().addPayCompany();
        co().exec("update :schema.parametri set zilelucratoare = 21, zileavans = 11");
        co().exec("update :schema.salarizare set tarifar = 3000, avans = 0");
        co().exec("update :schema.personal set orepezi = 8");
        dm().tSectii.refresh();
        dm().tPersonal.refresh();
        dm().tSalarizare.close();
        dm().tSalarizare.open();
        run = std::make_unique<AdvanceRun>(dm(), co().modules().extra_dm());
        run->preview = [this](rr::preview::Report& r) {
            previews.push_back(r.name());
            return 1;
        };
    }
    void TearDown() override
    {
        dm().guest = false;
        dm().administrare = administrare;
        dm().tPersonal.setFiltered(false);
        dm().tPersonal.setFilter({});
        CompanyWindowTest::TearDown();
    }
    std::string payValue(long long idpers, const std::string& column)
    {
        return co().scalar("select " + column + "::text from :schema.salarizare where idpers = $1 and luna = $2 and anul = $3",
                           {idpers, dm().lunaCurenta, dm().anulCurent});
    }

    rr::test::PayCompany pay;
    std::unique_ptr<AdvanceRun> run;
    std::vector<std::string> previews;
    bool administrare = false;
};

TEST_F(AdvanceWindowTest, MenuButtonsHotKeysAndF11)
{
    int entries = 0, f11 = 0;
    TfAvans::Openers o;
    o.meniuPersonal = [&] { ++f11; };
    o.projects = true;
    TfAvans menu(dm(), *run, o);
    showInFront(menu);
    screenshot(menu, "advance_menu");
    const char* captions[] = {"Introducere avans", "Stat avans", "Fluturasi avans", "Centralizator avans",
                              "Stat avans odihna", "Stat avans proiecte"};
    ASSERT_EQ(menu.buttons().size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(menu.buttons()[std::size_t(i)]->caption(), captions[i]);
    // Without the section picker the entry is shown as not built yet.
    EXPECT_FALSE(menu.button("1")->isEnabled());
    EXPECT_TRUE(menu.button("4")->isEnabled());
    QTest::keyClick(&menu, Qt::Key_F11);
    EXPECT_EQ(f11, 1);
    QTest::keyClick(&menu, Qt::Key_4);   // "Centralizator avans"
    EXPECT_EQ(previews, std::vector<std::string>{"qrCentralizatorAvans"});
    (void)entries;
    menu.close();
}

TEST_F(AdvanceWindowTest, VisitorIsRefusedTheEntry)
{
    dm().guest = true;
    dm().administrare = false;
    bool opened = false;
    TfAvans::Openers o;
    o.actualizareAvans = [&] { opened = true; };
    TfAvans menu(dm(), *run, o);
    menu.IntroducereAvans();
    EXPECT_FALSE(opened);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Nu aveti drepturi pentru a accesa aceasta prelucrare !"});
}

TEST_F(AdvanceWindowTest, EntryComputesFromHoursAndSavesTheCardPart)
{
    const long long section = pay.sections[0];
    ASSERT_TRUE(dm().tSectii.locate("id", {section}));
    dm().tPersonal.setFilter("idsectie = '" + std::to_string(section) + "'");
    dm().tPersonal.setFiltered(true);
    dm().tPersonal.first();
    const long long who = pay.people[1];   // an account in BANCA UNU
    ASSERT_TRUE(dm().tPersonal.locate("id", {who}));

    TfActualizareAvans w(dm(), *run);
    showInFront(w);
    EXPECT_FALSE(w.EditMode());
    EXPECT_EQ(w.windowTitle().toStdString(),
              "Avansuri salariati sectia " + co().scalar("select denumire from :schema.sectii where id = $1", {section}));
    screenshot(w, "advance_entry_list");

    w.ui()->dbg->setFocus();
    key(Qt::Key_Return);
    ASSERT_TRUE(w.EditMode());
    EXPECT_EQ(w.windowTitle().toStdString(),
              "Avans pentru : " + dm().tPersonal.field("nume").asString() + " " + dm().tPersonal.field("prenume").asString());
    EXPECT_FALSE(w.ui()->dbg->isEnabled());
    w.ui()->DBEdit4->selectAll();
    type("60");
    key(Qt::Key_Return);   // to the amount: computed from the hours
    EXPECT_EQ(w.ui()->DBEdit2->text().toStdString(), "820");
    screenshot(w, "advance_entry_edit");
    key(Qt::Key_Return);   // to the card part: the whole amount
    EXPECT_EQ(w.ui()->DBEdit3->text().toStdString(), "820");
    key(Qt::Key_Return);   // saved
    EXPECT_FALSE(w.EditMode());
    EXPECT_EQ(payValue(who, "avans"), "820");
    EXPECT_EQ(payValue(who, "oreavans"), "60");
    EXPECT_EQ(co().scalar("select sumaavans::text from :schema.conturilabanci where idpers = $1", {who}), "820");

    w.ui()->j1->click();
    EXPECT_EQ(previews, std::vector<std::string>{"qrStatAvans"});
    w.close();
}

TEST_F(AdvanceWindowTest, OreAvansForTickedPersons)
{
    const long long section = pay.sections[0];
    ASSERT_TRUE(dm().tSectii.locate("id", {section}));
    dm().tPersonal.setFilter("idsectie = '" + std::to_string(section) + "'");
    dm().tPersonal.setFiltered(true);
    TfOreAvans dialog(dm());
    TfActualizareAvans w(dm(), *run);
    w.fOreAvans = &dialog;
    w.choosePersons = [&] { return std::optional<std::vector<long long>>({pay.people[0], pay.people[2]}); };
    showInFront(w);
    dialogs.answer({true});
    bool ran = false;
    QTimer::singleShot(0, [&] {
        settle();
        screenshot(dialog, "advance_hours_dialog");
        dialog.ui()->Edit1->setFocus();
        dialog.ui()->Edit1->selectAll();
        type("x");
        key(Qt::Key_Return);   // not a number: told, stays
        dialog.ui()->Edit1->selectAll();
        type("60");
        key(Qt::Key_Return);
        dialog.ui()->Edit2->selectAll();
        type("2");
        key(Qt::Key_Return);
        dialog.ui()->Edit3->selectAll();
        type("40");
        key(Qt::Key_Return);
        ran = true;
    });
    w.OreAvans();
    ASSERT_TRUE(ran);
    EXPECT_EQ(dialogs.texts().front(), "Valoare erontata !");
    for (long long id : {pay.people[0], pay.people[2]}) {
        EXPECT_EQ(payValue(id, "oreavans"), "60");
        EXPECT_EQ(payValue(id, "avans"), "820");
        EXPECT_EQ(payValue(id, "nrtichete_avans"), "2");
    }
    EXPECT_EQ(payValue(pay.people[1], "oreavans"), "0");
    w.close();
}

} // namespace
