// The pay-run menu and its three questions, offscreen over the test company: the buttons built
// and those left for later, the captions that follow the sector type, the hot keys and F11, the
// visitor refused the commands that write, the section picker's filter, the busy overlay gone
// after a failing statement, and the questions' choices and keys.

#include "payroll/PayRun.h"
#include "payroll/PayrollForms.h"
#include "payroll/ChoiceGroup.h"
#include "payroll/TfIntrebare.h"
#include "payroll/TfIntrebareStat.h"
#include "payroll/TfLichidare.h"
#include "payroll/TfTipPersonal.h"

#include "controls/TVeskoButton.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "preview/Report.h"
#include "preview/ui/PreviewForms.h"
#include "preview/ui/TfVeskoPreview.h"
#include "preview/ui/Tfofo.h"
#include "reference/TNav.h"
#include "reference/TfCereSalariat.h"
#include "reference/TfCereSectii.h"
#include "reference/TfSelSectie.h"
#include "ground/ui/FormRegistry.h"
#include "support/WindowTesting.h"
#include "ui_TfIntrebare.h"
#include "ui_TfIntrebareStat.h"
#include "ui_TfTipPersonal.h"

#include <QRadioButton>
#include <QTimer>
#include <QtTest/QTest>

// The window's user: a payroll clerk's own login role.
[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

using namespace rr::payroll;
using rr::TVeskoButton;
using rr::test::key;
using rr::test::settle;

namespace {

class PayRunMenuTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        pay = co().addPayCompany({2, 2});
        dm().tSectii.refresh();
        dm().tPersonal.refresh();
        selSectie = std::make_unique<rr::reference::TfSelSectie>(dm());
        cereSectii = std::make_unique<rr::reference::TfCereSectii>(dm());
        cereSalariat = std::make_unique<rr::reference::TfCereSalariat>(dm());
        run = std::make_unique<PayRun>(dm(), co().modules().extra_dm(), &co().modules().dmFluturas());
        TfLichidare::Openers o;
        o.fSelSectie = selSectie.get();
        o.pontajSalarizare = [this] { opened("pontaj"); };
        o.persoanaRetineri = [this] { opened("retineri"); };
        o.prime = [this] { opened("prime"); };
        o.meniuPersonal = [this] { opened("meniu"); };
        menu = std::make_unique<TfLichidare>(dm(), *run, o);
    }
    void TearDown() override
    {
        menu.reset();
        dm().guest = dm().administrare = false;
        setRegime(0);
        CompanyWindowTest::TearDown();
    }
    void opened(const std::string& what)
    {
        log.push_back(what + (dm().tPersonal.filtered() ? " " + dm().tPersonal.filter() : std::string()));
    }
    void setRegime(int regime)
    {
        co().exec("update :schema.parametri set tipsalarizare = " + std::to_string(regime));
    }
    static std::string states(rr::MenuForm& m)
    {
        std::string s;
        for (TVeskoButton* b : m.buttons()) s += b->firstCaption().toStdString() + (b->isEnabled() ? "+ " : "- ");
        return s;
    }
    // Answers the section picker when it shows: the section chosen, or Esc.
    void pickSection(long long id)
    {
        QTimer::singleShot(0, [this, id] {
            settle();
            if (!selSectie->isVisible()) return;
            if (id && dm().tSectii.locate("id", {rr::data::Value(id)})) key(Qt::Key_Return);
            else key(Qt::Key_Escape);
            if (selSectie->isVisible()) selSectie->reject();
        });
    }

    rr::test::PayCompany pay;
    std::unique_ptr<rr::reference::TfSelSectie> selSectie;
    std::unique_ptr<rr::reference::TfCereSectii> cereSectii;
    std::unique_ptr<rr::reference::TfCereSalariat> cereSalariat;
    std::unique_ptr<PayRun> run;
    std::unique_ptr<TfLichidare> menu;
    std::vector<std::string> log;
};

TEST_F(PayRunMenuTest, TheMenuOffersTheBuiltCommandsAndItsCaptionsFollowTheSectorType)
{
    rr::test::showInFront(*menu);
    rr::test::screenshot(*menu, "lichidare");
    EXPECT_EQ(menu->windowTitle(), "Lichidare");
    EXPECT_EQ(states(*menu), "1+ 2+ 3+ 4+ 5+ 6- 7- 8- 9- 0- A+ B- C- D- E- F- G- I- J- ");
    EXPECT_EQ(menu->button("7")->toolTip(), rr::MenuForm::kNotBuilt);
    EXPECT_TRUE(selSectie->ActiveOnly);
    // Row 5 keeps its second place empty: I and J stand under E and F.
    EXPECT_EQ(menu->button("I")->x(), menu->button("E")->x());
    EXPECT_EQ(menu->button("J")->x(), menu->button("F")->x());
    EXPECT_EQ(menu->button("I")->y(), menu->button("G")->y());
    EXPECT_GT(menu->button("G")->y(), menu->button("C")->y());
    menu->hide();

    struct Case {
        int regime, luna, anul;
        const char* b6;
        const char* bC;
        bool b6Enabled;
    };
    const int luna = dm().lunaCurenta, anul = dm().anulCurent;
    co().exec("insert into :schema.parametri (luna, anul, zilelucratoare) select m, 2011, 21 from unnest(array[5, 6]) as m");
    for (const Case& c : {Case{3, luna, anul, "Plata cu ora/Cumul", "Stat plata cu ora/Cumul", false},
                          Case{1, 5, 2011, "Stat luna mai", "Stimulente", true},
                          Case{1, 6, 2011, "Operatii acord", "Stimulente", false},
                          Case{2, 5, 2011, "Operatii acord", "Stimulente", false},
                          Case{0, luna, anul, "Operatii acord", "Stimulente", false}}) {
        setRegime(c.regime);
        dm().setWorkingMonth(c.luna, c.anul);
        rr::test::showInFront(*menu);
        EXPECT_EQ(menu->button("6")->caption(), c.b6) << c.regime << " " << c.luna;
        EXPECT_EQ(menu->button("C")->caption(), c.bC) << c.regime;
        EXPECT_EQ(menu->button("6")->isEnabled(), c.b6Enabled) << c.regime << " " << c.luna;
        menu->hide();
    }
    co().exec("delete from :schema.parametri where anul = 2011");
    dm().setWorkingMonth(luna, anul);
}

TEST_F(PayRunMenuTest, HotKeysRunTheCommandsF11ShowsTheEmployeeWindowAndEscCloses)
{
    std::vector<std::string> asked;
    run->prompts.statementKind = [&] { asked.push_back("stat"); return std::optional<int>(); };
    run->prompts.sections = [&] { asked.push_back("sectii"); return std::optional<std::vector<long long>>(); };
    run->prompts.summaryKind = [&](bool) { asked.push_back("centralizator"); return std::optional<int>(); };
    rr::test::showInFront(*menu);
    ASSERT_TRUE(QTest::qWaitForWindowActive(menu.get()));
    for (Qt::Key k : {Qt::Key_3, Qt::Key_4, Qt::Key_5}) QTest::keyClick(menu.get(), k);
    EXPECT_EQ(asked, (std::vector<std::string>{"stat", "sectii", "centralizator"}));
    QTest::keyClick(menu.get(), Qt::Key_F11);
    EXPECT_EQ(log, std::vector<std::string>{"meniu"});
    QTest::keyClick(menu.get(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(PayRunMenuTest, TheSectionOpenersFilterThePeopleWhileTheirWindowIsOpenAndAVisitorIsRefused)
{
    rr::test::showInFront(*menu);
    // Chosen: the window opens over the section's people; afterwards no filter is left.
    for (const auto& [hotKey, window] : std::vector<std::pair<QString, std::string>>{{"1", "pontaj"}, {"2", "retineri"}}) {
        log.clear();
        pickSection(pay.sections[1]);
        menu->button(hotKey)->ActionExecute();
        EXPECT_EQ(log, std::vector<std::string>{window + " idsectie = '" + std::to_string(pay.sections[1]) + "'"});
        EXPECT_FALSE(dm().tPersonal.filtered());
        EXPECT_EQ(dm().tPersonal.filter(), "");
        // Cancelled: nothing opens and no filter stays.
        log.clear();
        pickSection(0);
        menu->button(hotKey)->ActionExecute();
        EXPECT_TRUE(log.empty());
        EXPECT_FALSE(dm().tPersonal.filtered());
        EXPECT_EQ(dm().tPersonal.filter(), "");
    }
    log.clear();
    pickSection(pay.sections[0]);
    menu->button("A")->ActionExecute();
    EXPECT_EQ(log, std::vector<std::string>{"prime"});

    // A visitor: each writing command is refused on its own, before any picker.
    dm().guest = true;
    log.clear();
    for (const char* hotKey : {"1", "2", "A"}) {
        dialogs.clear();
        menu->button(hotKey)->ActionExecute();
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{rr::reference::kNoRightsMessage}) << hotKey;
    }
    EXPECT_TRUE(log.empty());
    // ...the administration right lifts it; the previews stay open to him.
    dm().administrare = true;
    dialogs.clear();
    pickSection(0);
    menu->button("1")->ActionExecute();
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(PayRunMenuTest, AStatementThatFailsToOpenLeavesNoOverlayAndAnEmptySectionPreviewsNothing)
{
    ConnectPayRun(*run, {nullptr, nullptr, nullptr, cereSectii.get(), cereSalariat.get()}, [this] { return menu.get(); });
    run->prompts.statementKind = [] { return std::optional<int>(0); };
    std::vector<long long> ticked = {pay.sections[0]};
    run->prompts.sections = [&] { return std::optional<std::vector<long long>>(ticked); };
    rr::test::showInFront(*menu);
    auto& q = co().modules().extra_dm().qCalcul;
    const std::string bound = q.sql();
    q.setSql("select * from " + co().prefix() + "calcul_stat_absent(:idsectie, :ordonare)");
    menu->button("3")->ActionExecute();
    settle();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, rr::DialogKind::Error);
    EXPECT_FALSE(rr::preview::Overlay().isVisible());
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_LT(rr::preview::FormTag(menu.get()), 100);
    EXPECT_EQ(q.sql(), bound);   // the query has its bound text again
    EXPECT_FALSE(q.active());

    // A section without people: the preview closes at once, nothing stays on screen.
    ticked = {co().addSection("SECTIE GOALA")};
    dm().tSectii.refresh();
    dialogs.clear();
    QTimer guard;
    bool stuck = false;
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (rr::preview::fVeskoPreview && rr::preview::fVeskoPreview->isVisible()) {
            stuck = true;
            rr::preview::fVeskoPreview->reject();
        }
    });
    guard.start(2000);
    menu->button("3")->ActionExecute();
    guard.stop();
    EXPECT_FALSE(stuck);
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_FALSE(rr::preview::fVeskoPreview && rr::preview::fVeskoPreview->isVisible());
}

TEST_F(PayRunMenuTest, TheQuestionsOfferTheirChoicesAndAnswerByKeys)
{
    // The summary kind: five kinds, or the first three; the first selected at every show.
    TfIntrebare intrebare;
    for (bool basic : {false, true}) {
        intrebare.BasicChoicesOnly = basic;
        const int result = rr::test::runModal(intrebare, [&] {
            EXPECT_EQ(intrebare.rg1().count(), basic ? 3 : 5);
            EXPECT_EQ(intrebare.itemIndex(), 0);
            if (!basic) rr::test::screenshot(intrebare, "intrebare");
            intrebare.rg1().setItemIndex(2);
            key(Qt::Key_Return);
        });
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_EQ(intrebare.itemIndex(), 2);
    }
    EXPECT_EQ(intrebare.rg1().item(3), nullptr);
    EXPECT_EQ(TfIntrebare::Choices(false).at(3), "Centralizator pe pun&cte de lucru/surse de finantare");
    EXPECT_EQ(rr::test::runModal(intrebare, [] { key(Qt::Key_Escape); }), QDialog::Rejected);

    // The statement kind: the pay register only, the other kinds disabled with the hint.
    TfIntrebareStat stat;
    for (int k : {1, 2, 3}) stat.setKindAvailable(k, false);
    const int result = rr::test::runModal(stat, [&] {
        rr::test::screenshot(stat, "intrebare_stat");
        EXPECT_EQ(stat.rg1().count(), 4);
        EXPECT_EQ(stat.rg1().item(0)->text(), "&Stat plata lichidare");
        EXPECT_EQ(stat.rg1().item(3)->text(), "Stat &cercetare");
        EXPECT_FALSE(stat.rg1().item(1)->isEnabled());
        EXPECT_EQ(stat.rg1().item(2)->toolTip(), rr::MenuForm::kNotBuilt);
        key(Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(stat.itemIndex(), 0);
    EXPECT_EQ(rr::test::runModal(stat, [&] { stat.ui()->j2->click(); }), QDialog::Rejected);

    // The staff type: "Necler" read back as 2.
    TfTipPersonal tip;
    EXPECT_EQ(tip.windowTitle(), "Tip");
    EXPECT_EQ(tip.ui()->rg1->title(), "Tip personal ");
    const int chosen = rr::test::runModal(tip, [&] {
        rr::test::screenshot(tip, "tip_personal");
        tip.rg1().item(2)->click();
        tip.ui()->j1->click();
    });
    EXPECT_EQ(chosen, QDialog::Accepted);
    EXPECT_EQ(tip.itemIndex(), 2);
}

TEST(PayrollRegistration, TheMenuStandsBehindTheMainWindowsSecondButton)
{
    RegisterPayrollForms();
    EXPECT_TRUE(bool(rr::MainMenu(2)));
    for (const char* form : {"TfIntrebare", "TfIntrebareStat", "TfTipPersonal", "TfLichidare"})
        EXPECT_TRUE(rr::IsRegistered(form)) << form;
}

} // namespace
