// The bulk commands reached from the special-operations menu ("Procent vechime", "Indexare
// salarii", "Validare sporuri nete"), the indexation's percent prompt and the repair form, as a
// personnel clerk's own login role, offscreen against the test server: the questions asked,
// Cancel changing nothing, the closing message, and the visitor refused every button.

#include "support/TestServer.h"
#include "support/WindowTesting.h"

#include "admin/AdministrationForms.h"
#include "admin/BulkPay.h"
#include "admin/DataRepairs.h"
#include "admin/TfIntegritate.h"
#include "admin/TfOperatiiSpeciale.h"
#include "admin/TfProcentIndexare.h"
#include "controls/TVeskoButton.h"
#include "data/Tdm.h"
#include "reference/ReferenceForms.h"
#include "reference/TfCereSalariat.h"
#include "reference/TfCereSectii.h"
#include "ui_TfCereSalariat.h"
#include "ui_TfCereSectii.h"
#include "ui_TfIntegritate.h"
#include "ui_TfProcentIndexare.h"

#include <QtTest/QTest>

using namespace rr::admin;

namespace {

// Each test presses the real buttons of the operations menu or the repair form while a scripted
// dialog service supplies the answers and records the texts, then reads the outcome back with SQL.
// The fixture first builds one section with three employees, a seniority scale and round salaries,
// so every expected figure can be worked out by hand. Modal windows block the press that opens
// them, so their handlers are registered before the button is executed. The login role is picked
// here, while static variables are initialised, before a test opens the company.
[[maybe_unused]] const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PersonnelClerk);

// Compared as a whole string, so the space before the exclamation mark counts.
const std::string kNoRights = "Nu aveti drepturi pentru a accesa aceasta prelucrare !";

class BulkWindowTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        // The base opens what dm() and co() hand out, so it runs before the rest.
        CompanyWindowTest::SetUp();
        m = dm().lunaCurenta;
        y = dm().anulCurent;
        section = co().addSection("SECTIA W");
        people = co().addEmployees(section, 3);
        // Three brackets of years: 0 to 3 gives 0 percent, 3 to 5 gives 5, and 5 to 100 gives 10.
        co().exec("delete from :schema.transev;"
                  "insert into :schema.transev (dela, panala, procvech) values (0, 3, 0), (3, 5, 5), (5, 100, 10);");
        // The new bonus kind's id is kept because the working month's parameters must point to it,
        // and the bonus rows are later counted by it.
        kind = std::stoll(sql("insert into :schema.sporuri (denumire, modcalcul) values ('Spor vechime', 0) returning id"));
        sql("update :schema.parametri set idsporvechime = $1 where luna = $2 and anul = $3", {kind, m, y});
        // Hired on 1 January six years before the working year, so six full years are reached in
        // whatever month the test runs; six falls in the 10 percent bracket.
        sql("update :schema.personal set dataangajarii = make_date($1::int - 6, 1, 1)", {y});
        sql("update :schema.salarizare set tarifar = 1000, bazaplora = 100");
        // The rows were changed by direct SQL, so the dataset is read again before a window works
        // from it.
        dm().tPersonal.refresh();
    }
    void TearDown() override
    {
        // Tests switch these two role flags on; both go back to false while the data module is
        // still open.
        dm().guest = dm().salarizare = false;
        CompanyWindowTest::TearDown();
    }
    // A single value comes back as text, which is why counts are compared with strings such as
    // "3".
    std::string sql(const std::string& text, const std::vector<rr::data::Value>& params = {}) { return co().scalar(text, params); }
    // Matches a fragment against each recorded text, for messages that arrive among other dialogs
    // or carry more wording than the test cares about.
    bool shown(const std::string& part)
    {
        for (const auto& t : dialogs.texts())
            if (t.find(part) != std::string::npos) return true;
        return false;
    }
    QWidget owner;
    rr::reference::ReferenceForms ref;
    AdministrationForms admin;
    int m = 0, y = 0;
    long long section = 0, kind = 0;
    std::vector<long long> people;
};

TEST_F(BulkWindowTest, ProcentVechimeAsksItsQuestionsAndTellsWhatItChanged)
{
    TfOperatiiSpeciale menu(dm(), ref, admin, {});
    rr::test::showInFront(menu);
    // An assertion, since nothing after it means much if the button is disabled.
    ASSERT_TRUE(menu.button("7")->isEnabled());
    // Cancel to the first phase: the second question is still asked; Cancel there too.
    dialogs.answer({false, false});
    menu.button("7")->ActionExecute();
    // Comparing the whole list also proves that no closing message follows when both phases are
    // declined.
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{kAskSeniority, kAskSeniorityBonus}));
    EXPECT_EQ(sql("select count(*) from :schema.personal where vechime_aa = 6"), "0");
    // Drops the texts of the cancelled run so the later checks read the second run alone.
    dialogs.clear();
    dialogs.answer({true, true, true});
    menu.button("7")->ActionExecute();
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(sql("select count(*) from :schema.personal where vechime_aa = 6"), "3");
    // Six years of service lie between 5 and 100 on the scale, hence 10 percent for each of the
    // three.
    EXPECT_EQ(sql("select count(*) from :schema.persoanesporuri where idspor = $1 and procent = 10", {kind}), "3");
    EXPECT_TRUE(shown("Vechimea a fost recalculata la 3 persoane."));
    // Nobody had a seniority bonus row beforehand, so all three are inserted and none updated.
    EXPECT_TRUE(shown("Sporul de vechime: 0 modificate, 3 adaugate."));
    rr::test::screenshot(menu, "operatii_speciale_bulk");
}

TEST_F(BulkWindowTest, IndexareSalariiThroughThePromptAndTheChoosers)
{
    TfOperatiiSpeciale menu(dm(), ref, admin, {});
    rr::test::showInFront(menu);
    // The prompt: typed "3.3", Enter; Yes to the grid; the section ticked; two persons ticked.
    rr::test::whenShown<TfProcentIndexare>([](TfProcentIndexare& f) {
        // The prompt opens on "0", so the percent has to be typed over it.
        EXPECT_EQ(f.ui()->Edit1->text(), "0");
        EXPECT_EQ(f.ui()->Label1->text(), "Procent indexare salariu:");
        f.ui()->Edit1->setText("3.3");
        rr::test::screenshot(f, "procent_indexare");
        rr::test::key(Qt::Key_Return);
    });
    // A single Yes is enough: the two choosers are windows of their own and are handled below.
    dialogs.answer({true});
    // Checks inside a handler that never runs would pass silently; these flags prove that both
    // choosers really opened.
    bool sectionsShown = false, personsShown = false;
    auto sectionsTimer = rr::test::whenModal(
        [](QWidget* w) { return qobject_cast<rr::reference::TfCereSectii*>(w) != nullptr; },
        [&](QWidget* w) {
            sectionsShown = true;
            auto* f = static_cast<rr::reference::TfCereSectii*>(w);
            // The fixture adds one section, so the list must hold that one alone.
            ASSERT_EQ(f->ui()->jclb->count(), 1);
            f->ui()->jclb->item(0)->setCheckState(Qt::Checked);
            // Ending the dialog releases the blocked button press, which then goes on to the
            // person chooser.
            f->done(QDialog::Accepted);
        });
    auto personsTimer = rr::test::whenModal(
        [](QWidget* w) { return qobject_cast<rr::reference::TfCereSalariat*>(w) != nullptr; },
        [&](QWidget* w) {
            personsShown = true;
            auto* f = static_cast<rr::reference::TfCereSalariat*>(w);
            ASSERT_EQ(f->ui()->jclb->count(), 3);
            // The first and third persons are ticked and the second left out, so the result also
            // shows that an unticked person is not indexed.
            f->ui()->jclb->item(0)->setCheckState(Qt::Checked);
            f->ui()->jclb->item(2)->setCheckState(Qt::Checked);
            rr::test::screenshot(*f, "indexare_persoane");
            f->done(QDialog::Accepted);
        });
    menu.button("D")->ActionExecute();
    EXPECT_TRUE(sectionsShown);
    EXPECT_TRUE(personsShown);
    // 1000 x 1.033 = 1033, while 100 x 1.033 = 103.3 is expected as 104. The cast to int would
    // itself give 103, so the rounding up has to happen in the indexation.
    EXPECT_EQ(sql("select string_agg(tarifar::int || '/' || bazaplora::int, ',' order by idpers) from :schema.salarizare"),
              "1033/104,1000/100,1033/104");
    EXPECT_TRUE(shown("Salarii indexate: 2."));
    // The person dataset must come out of the command without a filter left on it.
    EXPECT_FALSE(dm().tPersonal.filtered());
    // A bad percent ends it after the prompt's message.
    dialogs.clear();
    rr::test::whenShown<TfProcentIndexare>([](TfProcentIndexare& f) {
        f.ui()->Edit1->setText("100.5");
        rr::test::key(Qt::Key_Return);
    });
    menu.button("D")->ActionExecute();
    // The message is the sole text: after a percent above 100 the grid question does not come.
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{kBadIndexPercent}));
    // A payroll clerk is refused before anything is asked.
    dialogs.clear();
    dm().salarizare = true;
    menu.button("D")->ActionExecute();
    // No handler waits for the prompt here, because the refusal must come before it opens.
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{kNoRights}));
}

TEST_F(BulkWindowTest, TheVisitorIsRefusedEveryBulkButton)
{
    TfOperatiiSpeciale menu(dm(), ref, admin, {});
    rr::test::showInFront(menu);
    // Set after the menu has been built and shown, so the refusal is tested at the press of the
    // button and not through the way the menu was laid out.
    dm().guest = true;
    for (const char* k : {"7", "D", "G"}) {
        dialogs.clear();
        menu.button(k)->ActionExecute();
        EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{kNoRights})) << k;
    }
    TfIntegritate repairs(dm(), &owner);
    rr::test::runModal(repairs, [&] {
        // Walks the buttons found in the form, so one added later is covered too. Disabled ones
        // are skipped because click() does nothing on them.
        for (QPushButton* b : repairs.findChildren<QPushButton*>()) {
            if (!b->isEnabled()) continue;
            dialogs.clear();
            b->click();
            EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{kNoRights})) << b->objectName().toStdString();
        }
        // The form is modal, so the callback has to close it for runModal to return.
        repairs.reject();
    });
}

TEST_F(BulkWindowTest, TheRepairFormAsksEachQuestionAndCancelChangesNothing)
{
    TfIntegritate repairs(dm(), &owner);
    // Values that the repairs would visibly change: 2 differs from the normal tasca of 1, and 7.5
    // hours gives an end time with minutes.
    sql("update :schema.personal set tasca = 2, orepezi = 7.5, norma_inegala = false");
    rr::test::runModal(repairs, [&] {
        EXPECT_EQ(repairs.windowTitle(), "Verificare/corectare date");
        EXPECT_FALSE(repairs.ui()->JvXPButton9->isEnabled());
        EXPECT_EQ(repairs.ui()->JvXPButton1->text(), "&Corectare campuri nule salarizare");
        rr::test::screenshot(repairs, "integritate");
        // Cancel at every question changes nothing.
        const std::string tables = "select md5(coalesce((select string_agg(t::text, '|' order by id) from :schema.personal t), '') || "
                                   "coalesce((select string_agg(t::text, '|' order by id) from :schema.salarizare t), '') || "
                                   "coalesce((select string_agg(t::text, '|' order by id) from :schema.causale t), '') || "
                                   "coalesce((select string_agg(t::text, '|' order by id) from :schema.corespondente t), '') || "
                                   "coalesce((select string_agg(t::text, '|' order by id) from public.zilelucratoare t), ''))";
        // One digest covers the rows of five tables, taken in id order. The coalesce on each part
        // matters: an empty table would otherwise turn the whole concatenation, and so the digest,
        // into null.
        const std::string before = sql(tables);
        for (QPushButton* b : repairs.findChildren<QPushButton*>()) {
            if (!b->isEnabled()) continue;
            dialogs.clear();
            dialogs.answer({false});
            b->click();
            EXPECT_TRUE(dialogs.allAnswered()) << b->objectName().toStdString();
            // Exactly one text per button means one question and no closing message after Cancel.
            EXPECT_EQ(dialogs.texts().size(), 1u) << b->objectName().toStdString();
        }
        EXPECT_EQ(sql(tables), before);
        EXPECT_EQ(sql("select count(*) from :schema.personal where tasca = 1"), "0");
        dialogs.answer({true});
        repairs.ui()->JvXPButton10->click();
        EXPECT_EQ(sql("select count(*) from :schema.personal where tasca = 1"), "3");
        EXPECT_TRUE(shown(kTascaDoneText));
        dialogs.answer({true});
        repairs.ui()->JvXPButton7->click();
        // Distinct collapses the three persons into one value: 8:00 plus 7.5 hours is 15:30.
        EXPECT_EQ(sql("select string_agg(distinct s1 || ':' || ms1, ',') from :schema.personal"), "15:30");
        dialogs.clear();
        dialogs.answer({true});
        repairs.ui()->JvXPButton5->click();
        EXPECT_EQ(dialogs.texts().front(), kAskLabels);
        // Four payslip slots of 47 labels each make 188.
        EXPECT_EQ(co().count("corespondente"), 188);
        // A personnel clerk is not an administrator: the empty figures of closed months are not his.
        dialogs.clear();
        dialogs.answer({true});
        repairs.ui()->JvXPButton1->click();
        EXPECT_TRUE(shown(kNoRights));
        rr::test::key(Qt::Key_Escape);
    });
    // Escape was the last key sent, so this confirms that it closes the form.
    EXPECT_FALSE(repairs.isVisible());
}

} // namespace
