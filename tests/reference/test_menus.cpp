// The database-maintenance menu and the modules menu: which commands are there (enabled) and
// which wait for their windows (disabled, with the hint), the captions that follow the pay
// regime and the Corvela switch, the rights test, a hot key opening its editor, and the two
// menus registered behind the main window's buttons.

#include "support/WindowTesting.h"

#include "controls/TVeskoButton.h"
#include "data/Tdm.h"
#include "exchange/ExchangeForms.h"
#include "exchange/TfModule.h"
#include "reference/ReferenceForms.h"
#include "reference/TfActualizareLocalitati.h"
#include "reference/TfActualizareOperatii.h"
#include "reference/TfActualizarePuncteLucru.h"
#include "reference/TfActualizareRetineriForm.h"
#include "reference/TfActualizareSectii.h"
#include "reference/TfActualizareSporuri.h"
#include "reference/TfBazeCalcul.h"
#include "reference/TfCereSalariat.h"
#include "reference/TfCereSectii.h"
#include "reference/TfFunctii.h"
#include "reference/TfGrila.h"
#include "reference/TfOperatiiBancaDate.h"
#include "reference/TfSelSectie.h"
#include "reference/TfSelSporuri.h"
#include "reference/TfTrepteIerarhice.h"
#include "ground/ui/FormRegistry.h"

#include <QTimer>
#include <QtTest/QTest>

using namespace rr::reference;
using rr::TVeskoButton;

namespace {

[[maybe_unused]] const bool kAsPersonnelClerk = rr::test::UseCompanyAs(rr::test::UserKind::PersonnelClerk);


class MenusTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        auto& d = dm();
        f.fActualizareSectii = new TfActualizareSectii(d, &owner);
        f.fSelSectie = new TfSelSectie(d, &owner);
        f.fCereSectii = new TfCereSectii(d, &owner);
        f.fCereSalariat = new TfCereSalariat(d, nullptr, &owner);
        f.fGrila = new TfGrila(d, &owner);
        f.fActualizareOperatii = new TfActualizareOperatii(d, &owner);
        f.fActualizarePuncteLucru = new TfActualizarePuncteLucru(d, &owner);
        f.fActualizareSporuri = new TfActualizareSporuri(d, &owner);
        f.fActualizareRetineriForm = new TfActualizareRetineriForm(d, &owner);
        f.fBazeCalcul = new TfBazeCalcul(d, &owner);
        f.fSelSporuri = new TfSelSporuri(d, &owner);
        menu = std::make_unique<TfOperatiiBancaDate>(d, f, nullptr);
    }
    void TearDown() override
    {
        menu.reset();
        dm().salarizare = false;
        setRegime(0);
        CompanyWindowTest::TearDown();
    }
    void setRegime(int regime)
    {
        co().exec("update :schema.parametri set tipsalarizare = " + std::to_string(regime));
        dm().tParametrii.refresh();
    }
    // "1+ 2- ...": each button's hot key and whether it is enabled.
    static std::string states(rr::MenuForm& m)
    {
        std::string s;
        for (TVeskoButton* b : m.buttons()) s += b->firstCaption().toStdString() + (b->isEnabled() ? "+ " : "- ");
        return s;
    }

    QWidget owner;
    ReferenceForms f;
    std::unique_ptr<TfOperatiiBancaDate> menu;
};

TEST_F(MenusTest, TheMaintenanceMenuEnablesTheBuiltCommandsAndFollowsThePayRegime)
{
    rr::test::showInFront(*menu);
    rr::test::screenshot(*menu, "operatii_banca_date");
    EXPECT_TRUE(menu->windowState() & Qt::WindowMaximized) << "a menu opens maximised";
    EXPECT_EQ(states(*menu), "1+ 2- 3+ 4+ 5- 6+ 7+ 8- 9- A- B+ C+ ");
    EXPECT_EQ(menu->button("2")->toolTip(), rr::MenuForm::kNotBuilt);
    EXPECT_EQ(menu->button("6")->caption(), "Operatii acord");
    EXPECT_EQ(menu->button("A")->caption(), "Schema organizatorica");
    menu->hide();
    setRegime(3);
    rr::test::showInFront(*menu);
    EXPECT_EQ(menu->button("6")->caption(), "Grila salarizare");
    EXPECT_EQ(menu->button("A")->caption(), "-");
    EXPECT_FALSE(menu->button("A")->isEnabled());
    menu->hide();
    setRegime(0);
    rr::test::showInFront(*menu);
    EXPECT_EQ(menu->button("6")->caption(), "Operatii acord");
    EXPECT_EQ(menu->button("A")->caption(), "Schema organizatorica");
}

TEST_F(MenusTest, AHotKeyOpensItsEditorAndThePayrollClerkIsRefusedTheReferenceButtons)
{
    rr::test::showInFront(*menu);
    ASSERT_TRUE(QTest::qWaitForWindowActive(menu.get()));
    bool shown = false;
    QTimer::singleShot(0, [&] {
        shown = f.fActualizareSectii->isVisible();
        f.fActualizareSectii->reject();
    });
    QTest::keyClick(menu.get(), Qt::Key_1);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(dialogs.texts().empty());

    dm().salarizare = true;
    for (const char* hotKey : {"1", "3", "4", "7"}) {
        dialogs.clear();
        menu->button(hotKey)->ActionExecute();
        EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{kNoRightsMessage})) << hotKey;
    }
    // The work points are open to every role.
    dialogs.clear();
    shown = false;
    QTimer::singleShot(0, [&] {
        shown = f.fActualizarePuncteLucru->isVisible();
        f.fActualizarePuncteLucru->reject();
    });
    menu->button("C")->ActionExecute();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(MenusTest, TheModulesMenuOpensTheJobsLocalitiesAndStepsAndFollowsItsSwitches)
{
    TfFunctii functii(dm(), &owner);
    TfActualizareLocalitati localitati(dm(), &owner);
    TfTrepteIerarhice trepte(dm(), &owner);
    std::string opened;
    rr::exchange::TfModule::Openers o;
    o.functii = [&] { opened = "functii"; };
    o.grila = [&] { opened = "grila"; };
    o.localitati = [&] { opened = "localitati"; };
    o.trepteIerarhice = [&] { opened = "trepte"; };
    rr::exchange::TfModule module(dm(), o);
    rr::test::showInFront(module);
    rr::test::screenshot(module, "module");
    // the three text exports and the import form are the menu's own; the fund's file waits for its
    // deduction picker
    EXPECT_EQ(states(module), "1- 2- 3+ 4- 5+ 6- 7- 8+ 9- A+ B+ C+ D+ E- F- G- H- I- K+ ");
    module.setDeductionPicker([] { return std::optional<long long>(); });
    EXPECT_EQ(states(module), "1- 2- 3+ 4- 5+ 6- 7- 8+ 9- A+ B+ C+ D+ E- F- G+ H+ I- K+ ");
    EXPECT_EQ(module.button("B")->caption(), "Tipuri personal");
    struct Case {
        int regime;
        const char* opens;
    };
    for (const Case& c : {Case{0, "functii"}, Case{1, "grila"}, Case{2, "grila"}, Case{3, "functii"}, Case{6, "grila"}}) {
        setRegime(c.regime);
        opened.clear();
        module.button("8")->ActionExecute();
        EXPECT_EQ(opened, c.opens) << c.regime;
    }
    module.button("C")->ActionExecute();
    EXPECT_EQ(opened, "localitati");
    module.button("B")->ActionExecute();
    EXPECT_EQ(opened, "trepte");
    // With the Corvela switch buttons 9 and B carry the takeovers from the time system.
    module.hide();
    dm().Corvela = true;
    rr::test::showInFront(module);
    EXPECT_EQ(module.button("B")->caption(), "Preluare prezenta");
    EXPECT_EQ(module.button("9")->caption(), "Preluare min.dbf");
    EXPECT_TRUE(module.button("B")->isEnabled());
    EXPECT_TRUE(module.button("9")->isEnabled());
    dm().Corvela = false;
}

TEST(MenusRegistration, BothMenusStandBehindTheirMainWindowButtons)
{
    RegisterReferenceForms();
    rr::exchange::RegisterExchangeForms();
    EXPECT_TRUE(bool(rr::MainMenu(5)));
    EXPECT_TRUE(bool(rr::MainMenu(9)));
    EXPECT_FALSE(bool(rr::MainMenu(1)));
    for (const char* form : {"TfActualizareSectii", "TfSelSectie", "TfCereSectii", "TfFunctii", "TfGrila",
                             "TfOperatiiBancaDate", "TfModule", "TfActualizareSporuri", "TfCataCor"})
        EXPECT_TRUE(rr::IsRegistered(form)) << form;
}

} // namespace
