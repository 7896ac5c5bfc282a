// The beneficiaries of the redirected income tax at a payroll clerk's workstation: the editor
// opened from the modules menu, a new row's defaults and its two pages, the share kept within
// (0, 3.5], a beneficiary with allocations kept, the CNP check only a warning; the picker's
// choice (qe4 on it, its id) and its refusal of an empty list.

#include "support/WindowTesting.h"

#include "controls/DbControls.h"
#include "controls/TVeskoButton.h"
#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "exchange/TfModule.h"
#include "personnel/TfE4.h"
#include "reference/TNav.h"
#include "ui_TfE4.h"
#include "ui_TfSelE4.h"

#include <QDateEdit>
#include <QStackedWidget>

using namespace rr::personnel;
using rr::data::DatasetState;
using rr::reference::TNav;
using rr::test::key;
using rr::test::type;

namespace {

[[maybe_unused]] const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

QWidget* focus() { return QApplication::focusWidget(); }

class BeneficiariesTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        editor = std::make_unique<TfE4>(dm());
        picker = std::make_unique<TfSelE4>(dm());
    }
    void TearDown() override
    {
        if (editor->isVisible()) editor->done(0);
        editor.reset();
        picker.reset();
        CompanyWindowTest::TearDown();
    }
    long long addBeneficiary(const std::string& ident, bool contract, double share = 2.0)
    {
        const std::string id = co().scalar(
            "insert into :schema.asigurat_e4 (identificator, este_ctr, cota, cnp_ctr, den, cui) "
            "values ($1, $2, $3, $4, $5, $6) returning id",
            {ident, contract, share, contract ? rr::data::Value("1800101221144") : rr::data::Value(),
             contract ? rr::data::Value() : rr::data::Value("ASOCIATIA " + ident),
             contract ? rr::data::Value() : rr::data::Value("RO123")});
        return std::stoll(id);
    }
    void reread() { dm().qe4.active() ? dm().qe4.refresh() : dm().qe4.open(); }
    void setShare(const QString& text)
    {
        editor->ui()->cota->setFocus();
        editor->ui()->cota->selectAll();
        type(text);
    }

    std::unique_ptr<TfE4> editor;
    std::unique_ptr<TfSelE4> picker;
};

TEST_F(BeneficiariesTest, TheModulesMenuOpensTheEditor)
{
    rr::exchange::TfModule menu(dm(), {});
    EXPECT_FALSE(menu.button("4")->isEnabled());
    menu.setBeneficiariOpener([this] { rr::test::runModal(*editor, [this] {
        rr::test::screenshot(*editor, "TfE4");
        EXPECT_EQ(editor->windowTitle(), "Actualizare E4");
        key(Qt::Key_Escape);
    }); });
    EXPECT_TRUE(menu.button("4")->isEnabled());
    EXPECT_EQ(menu.button("4")->caption(), "Beneficiari sume din impozit");
    bool shown = false;
    rr::test::runModal(menu, [&] {
        menu.button("4")->ActionExecute();
        shown = true;
        menu.reject();
    });
    EXPECT_TRUE(shown);
}

TEST_F(BeneficiariesTest, ANewRowStartsAsAnEntityAndTheBoxSwitchesItsPage)
{
    rr::test::showInFront(*editor);
    EXPECT_FALSE(editor->ui()->panel->isEnabled());
    EXPECT_EQ(focus(), editor->ui()->dbg);
    key(Qt::Key_Insert);
    auto& q = dm().qe4;
    ASSERT_EQ(q.state(), DatasetState::Insert);
    EXPECT_TRUE(editor->ui()->panel->isEnabled());
    EXPECT_FALSE(editor->ui()->dbg->isEnabled());
    EXPECT_EQ(focus(), editor->ui()->identificator);
    EXPECT_EQ(q.field("identificator").asString(), "");
    EXPECT_DOUBLE_EQ(q.field("cota").asFloat(), 3.5);
    EXPECT_FALSE(q.field("este_ctr").asBoolean());
    const auto first = q.field("data_ctr").asDate();
    EXPECT_EQ(first, (rr::data::Date{dm().anulCurent, dm().lunaCurenta, 1}));
    EXPECT_FALSE(editor->ScholarshipPageShown());
    EXPECT_EQ(editor->ui()->cota->text(), "3.5");
    // An entity's fields, then the box: the scholarship page, the entity's fields emptied.
    type("FUNDATIA A");
    editor->ui()->den->setFocus();
    type("FUNDATIA A");
    editor->ui()->cui->setFocus();
    type("RO99");
    editor->ui()->este_ctr->click();
    EXPECT_TRUE(editor->ScholarshipPageShown());
    EXPECT_TRUE(q.field("den").isNull());
    EXPECT_TRUE(q.field("cui").isNull());
    EXPECT_EQ(editor->ui()->data_ctr->date(), QDate(dm().anulCurent, dm().lunaCurenta, 1));
    rr::test::screenshot(*editor, "TfE4-bursa");
    // A 13-digit code with a wrong check digit is told and the focus moves on.
    editor->ui()->cnp_ctr->setFocus();
    type("1800101221145");
    key(Qt::Key_Return);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"CNP eronat !!!"});
    EXPECT_EQ(focus(), editor->ui()->nr_ctr);
    EXPECT_EQ(editor->ui()->cnp_ctr->text(), "1800101221145");
    type("c12");
    EXPECT_EQ(editor->ui()->nr_ctr->text(), "C12");
    // Unticked again: the contract's fields emptied, the date back to the month's first day.
    editor->ui()->data_ctr->setDate(QDate(2020, 5, 5));
    editor->ui()->este_ctr->click();
    EXPECT_FALSE(editor->ScholarshipPageShown());
    EXPECT_TRUE(q.field("cnp_ctr").isNull());
    EXPECT_TRUE(q.field("nr_ctr").isNull());
    EXPECT_EQ(q.field("data_ctr").asDate(), first);
    editor->ui()->este_ctr->click();
    editor->ui()->cnp_ctr->setFocus();
    type("1800101221144");
    key(Qt::Key_Return);
    EXPECT_EQ(dialogs.texts().size(), 1u);   // a right code is not told
    editor->nav().PressButton(TNav::DeAcord);
    EXPECT_EQ(co().scalar("select identificator || '/' || este_ctr || '/' || cota || '/' || cnp_ctr || '/' || "
                          "coalesce(den, '-') || '/' || data_ctr from :schema.asigurat_e4"),
              "FUNDATIA A/true/3.5/1800101221144/-/" +
                  QDate(dm().anulCurent, dm().lunaCurenta, 1).toString("yyyy-MM-dd").toStdString());
    EXPECT_FALSE(editor->ui()->panel->isEnabled());
    EXPECT_EQ(focus(), editor->ui()->dbg);
}

TEST_F(BeneficiariesTest, ModifyingKeepsTheOtherKindsFieldsAndMovingSwitchesThePage)
{
    addBeneficiary("A BURSA", true);
    addBeneficiary("B CULT", false);
    reread();
    rr::test::showInFront(*editor);
    auto& q = dm().qe4;
    q.first();
    EXPECT_TRUE(editor->ScholarshipPageShown());
    q.next();
    EXPECT_FALSE(editor->ScholarshipPageShown());
    q.first();
    EXPECT_TRUE(editor->ScholarshipPageShown());
    // Modify the scholarship into an entity: nothing emptied, only the page changes.
    key(Qt::Key_Return);
    ASSERT_EQ(q.state(), DatasetState::Edit);
    editor->ui()->este_ctr->click();
    EXPECT_FALSE(editor->ScholarshipPageShown());
    EXPECT_EQ(q.field("cnp_ctr").asString(), "1800101221144");
    editor->nav().PressButton(TNav::Renunta);
    EXPECT_TRUE(editor->ScholarshipPageShown());
}

TEST_F(BeneficiariesTest, TheShareIsSavedAboveZeroUpToTheLawsTotal)
{
    struct Case {
        QString typed;
        bool saved;
    };
    rr::test::showInFront(*editor);
    int n = 0;
    for (const Case& c : {Case{"0", false}, Case{"3.6", false}, Case{"-1", false}, Case{"3.5", true}, Case{"0.5", true}}) {
        SCOPED_TRACE(c.typed.toStdString());
        dialogs.clear();
        editor->nav().PressButton(TNav::Adauga);
        type("BEN" + QString::number(++n));
        setShare(c.typed);
        editor->nav().PressButton(TNav::DeAcord);
        if (c.saved) {
            EXPECT_TRUE(dialogs.texts().empty());
            EXPECT_EQ(co().count("asigurat_e4", "identificator = $1", {("BEN" + QString::number(n)).toStdString()}), 1);
        } else {
            EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kShareOutOfRange});
            // The row stays in insert, the panel open, the focus in the identifier.
            EXPECT_EQ(dm().qe4.state(), DatasetState::Insert);
            EXPECT_TRUE(editor->ui()->panel->isEnabled());
            EXPECT_EQ(focus(), editor->ui()->identificator);
            editor->nav().PressButton(TNav::Renunta);
        }
    }
    EXPECT_EQ(co().count("asigurat_e4"), 2);
}

TEST_F(BeneficiariesTest, ABeneficiaryWithAllocationsIsNotDeleted)
{
    const long long given = addBeneficiary("A DAT", false);
    addBeneficiary("B LIBER", false);
    co().exec("insert into :schema.asigurat_e4_leg (cnppers, ide4, luna, anul) values ('1800101221144', " +
              std::to_string(given) + ", 1, 2021)");
    reread();
    rr::test::showInFront(*editor);
    auto& q = dm().qe4;
    q.first();
    key(Qt::Key_Delete);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kBeneficiaryAllocated});
    EXPECT_EQ(dialogs.unanswered(), 0);
    EXPECT_EQ(co().count("asigurat_e4"), 2);
    // The other one goes after the navigator's two questions.
    dialogs.clear();
    q.next();
    dialogs.answer({true, true});
    key(Qt::Key_Delete);
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(co().count("asigurat_e4"), 1);
    EXPECT_EQ(co().scalar("select identificator from :schema.asigurat_e4"), "A DAT");
}

TEST_F(BeneficiariesTest, ThePickerLeavesQe4OnTheChoiceAndGivesItsId)
{
    addBeneficiary("ALFA", false);
    const long long beta = addBeneficiary("BETA", true);
    reread();
    dm().qe4.last();
    const int result = rr::test::runModal(*picker, [&] {
        rr::test::screenshot(*picker, "TfSelE4");
        EXPECT_EQ(picker->windowTitle(), "Selectare E4");
        // Shown on the first row.
        EXPECT_EQ(dm().qe4.field("identificator").asString(), "ALFA");
        dm().qe4.next();
        key(Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(picker->chosenId(), beta);
    EXPECT_EQ(dm().qe4.field("id").asLargeInt(), beta);
    EXPECT_EQ(rr::test::runModal(*picker, [] { key(Qt::Key_Escape); }), QDialog::Rejected);
    EXPECT_EQ(picker->chosenId(), 0);
}

TEST_F(BeneficiariesTest, ThePickerOnAnEmptyListCancelsOnEnter)
{
    reread();
    EXPECT_EQ(rr::test::runModal(*picker, [] { key(Qt::Key_Return); }), QDialog::Rejected);
    EXPECT_EQ(picker->chosenId(), 0);
}

} // namespace
