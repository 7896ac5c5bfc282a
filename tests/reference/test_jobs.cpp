// The jobs (functii) in their two editors, the plain jobs editor and the salary grid, over the
// one table; and the hierarchy steps they name: the defaults given at the post, the studies the
// plain editor blanks, a duplicate name refused in either editor whatever its letter case, a
// step typed in the step lookup and added through the steps editor, the grid's step label by
// the pay regime, and the add mode of the employee record's job lookup.

#include "support/WindowTesting.h"

#include "controls/DbControls.h"
#include "controls/TODBAutoCompletitionEdit.h"
#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "reference/TfFunctii.h"
#include "reference/TfGrila.h"
#include "reference/TfTrepteIerarhice.h"
#include "ui_TfFunctii.h"
#include "ui_TfGrila.h"
#include "ui_TfTrepteIerarhice.h"

#include <QLabel>
#include <QPushButton>

// The window's user: a personnel clerk's own login role.
[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PersonnelClerk);

using namespace rr::reference;
using rr::controls::TODBAutoCompletitionEdit;
using rr::data::DatasetState;
using rr::test::key;
using rr::test::type;

namespace {

enum class Editor { Functii, Grila };

const char* editorName(Editor e) { return e == Editor::Functii ? "jobs editor" : "salary grid"; }

class JobsTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        // The steps a company is given stay between the tests: these start from a known list.
        co().exec("truncate table :schema.trepte_ierarhice restart identity;"
                  "insert into :schema.trepte_ierarhice (denumire) values ('DEBUTANT'), ('MUNCITOR'), ('EXPERT')");
        dm().tTrepteIerarhice.refresh();
        dm().tFunctii.refresh();
        renew();
    }
    // New editors for each case of a table: a window hidden and shown again is not activated
    // again by the offscreen platform.
    void renew()
    {
        functii.reset();
        grila.reset();
        steps = std::make_unique<TfTrepteIerarhice>(dm());
        functii = std::make_unique<TfFunctii>(dm());
        grila = std::make_unique<TfGrila>(dm());
    }
    void TearDown() override
    {
        functii.reset();
        grila.reset();
        steps.reset();
        CompanyWindowTest::TearDown();
    }

    ReferenceEditor& editor(Editor e) { return e == Editor::Functii ? static_cast<ReferenceEditor&>(*functii) : *grila; }
    template <class W = QWidget>
    W* control(Editor e, const char* name)
    {
        W* w = editor(e).findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    TODBAutoCompletitionEdit* stepEdit(Editor e) { return control<TODBAutoCompletitionEdit>(e, "ODBAutoCompletitionEdit1"); }
    void giveSteps(Editor e)
    {
        if (e == Editor::Functii) functii->setStepsEditor(steps.get());
        else grila->setStepsEditor(steps.get());
    }
    // Enter from field to field until the row is confirmed (at most n presses).
    void enterUntilPosted(int n = 15)
    {
        for (int i = 0; i < n && dm().tFunctii.isEditing(); ++i) key(Qt::Key_Return);
    }
    std::string job(const std::string& name, const std::string& columns)
    {
        return co().scalar("select " + columns + " from :schema.functii where denumire = $1", {name});
    }
    QWidget* focus() { return QApplication::focusWidget(); }
    std::unique_ptr<TfTrepteIerarhice> steps;
    std::unique_ptr<TfFunctii> functii;
    std::unique_ptr<TfGrila> grila;
};

TEST_F(JobsTest, ThePostGivesTheDefaultsOfEachEditor)
{
    struct Case {
        Editor editor;
        const char* stored;   // studii, id_treapta of the job before ("" for a new job)
        const char* expected; // studii|id_treapta after the post
    };
    const Case cases[] = {
        // A new job: one blank for the studies and step 1 in both editors.
        {Editor::Functii, "", " |1"},
        {Editor::Grila, "", " |1"},
        // The plain editor blanks the studies of every job it posts and fills only a missing step.
        {Editor::Functii, "'SUPERIOARE', 3", " |3"},
        {Editor::Functii, "null, 0", " |0"},
        // The grid keeps the studies given and replaces a step that is 0 or negative.
        {Editor::Grila, "'SUPERIOARE', 3", "SUPERIOARE|3"},
        {Editor::Grila, "'', 0", " |1"},
        {Editor::Grila, "null, -2", " |1"},
        {Editor::Grila, "null, null", " |1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(editorName(c.editor)) + " with " + (*c.stored ? c.stored : "a new job"));
        renew();
        co().exec("truncate table :schema.functii restart identity");
        dm().tFunctii.refresh();
        if (*c.stored) {
            co().exec(std::string("insert into :schema.functii (denumire, studii, id_treapta) values ('SOFER', ") + c.stored + ")");
            dm().tFunctii.refresh();
        }
        rr::test::showInFront(editor(c.editor));
        if (*c.stored) {
            key(Qt::Key_Return);   // Modifica
            ASSERT_EQ(dm().tFunctii.state(), DatasetState::Edit);
        } else {
            key(Qt::Key_Insert);
            ASSERT_EQ(dm().tFunctii.state(), DatasetState::Insert);
            type("sofer");
        }
        enterUntilPosted();
        EXPECT_EQ(dm().tFunctii.state(), DatasetState::Browse);
        EXPECT_EQ(job("SOFER", "studii || '|' || coalesce(id_treapta::text, 'null')"), c.expected);
        EXPECT_EQ(co().count("functii"), 1);
        EXPECT_TRUE(dialogs.texts().empty()) << dialogs.texts().front();
    }
}

TEST_F(JobsTest, TheGridStoresEveryColumnOfTheJob)
{
    rr::test::showInFront(*grila);
    key(Qt::Key_Insert);
    type("profesor");
    key(Qt::Key_Return);
    EXPECT_EQ(focus(), grila->ui()->ODBAutoCompletitionEdit1);
    type("mu");   // completes to MUNCITOR
    EXPECT_EQ(grila->ui()->ODBAutoCompletitionEdit1->text(), "MUNCITOR");
    key(Qt::Key_Return);
    EXPECT_EQ(focus(), grila->ui()->DBCheckBox1);
    key(Qt::Key_Space);
    key(Qt::Key_Return);
    type("superioare");
    key(Qt::Key_Return);
    EXPECT_EQ(focus(), grila->ui()->jdbc2);
    grila->ui()->jdbc2->setCurrentIndex(1);
    emit grila->ui()->jdbc2->activated(1);
    key(Qt::Key_Return);
    // Norm hours, the lowest and highest coefficient and amount, the reference salary, the order.
    const char* values[] = {"18", "1.25", "2.5", "3000", "4500.75", "3500", "7"};
    for (const char* v : values) {
        for (QChar ch : QString(v)) {
            if (ch == '.') key(Qt::Key_Period, ".");
            else type(ch);
        }
        key(Qt::Key_Return);
    }
    EXPECT_EQ(dm().tFunctii.state(), DatasetState::Browse);
    EXPECT_EQ(co().scalar("select t.denumire || '|' || f.conducere || '|' || f.studii || '|' || f.tip || '|' || f.orenorma "
                          "|| '|' || f.coef_min || '|' || f.coef_max || '|' || f.sum_min || '|' || f.sum_max || '|' || "
                          "f.sal_ref || '|' || f.ordine from :schema.functii f join :schema.trepte_ierarhice t on "
                          "t.id = f.id_treapta where f.denumire = 'PROFESOR'"),
              "MUNCITOR|true|SUPERIOARE|2|18|1.25|2.5|3000|4500.75|3500|7");
    rr::test::screenshot(*grila, "grila");
}

TEST_F(JobsTest, ANewJobNamedLikeAnExistingOneInOtherLetterCaseIsRefusedInEitherEditor)
{
    struct Case {
        Editor editor;
        const char* typed;
        const char* field;    // where Enter is pressed
        bool refused;
    };
    const Case cases[] = {
        {Editor::Functii, "sofer", "DBEdit1", true},
        {Editor::Functii, "sofer", "ODBAutoCompletitionEdit1", true},   // Enter in any field tests the name again
        {Editor::Functii, "sofer", "DBEdit4", true},
        {Editor::Grila, "sofer", "DBEdit1", true},   // the job was made by the plain editor: the same table
        {Editor::Grila, "sofer", "DBEdit9", true},
        {Editor::Grila, "sofer", "jdbc2", true},
        // A name that exists only among the steps is free.
        {Editor::Functii, "muncitor", "DBEdit1", false},
        {Editor::Grila, "expert", "DBEdit1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(editorName(c.editor)) + " " + c.typed + " Enter in " + c.field);
        co().exec("truncate table :schema.functii restart identity; insert into :schema.functii (denumire) values ('Sofer')");
        dm().tFunctii.refresh();
        dialogs.clear();
        renew();
        ReferenceEditor& e = editor(c.editor);
        rr::test::showInFront(e);
        key(Qt::Key_Insert);
        type(c.typed);
        QWidget* name = control(c.editor, "DBEdit1");
        if (QWidget* w = control(c.editor, c.field); w != name) {
            // A later field reached with the mouse: Enter there tests the name too.
            w->setFocus(Qt::MouseFocusReason);
            rr::test::settle();
        }
        key(Qt::Key_Return);
        if (c.refused) {
            EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Valoarea introdusa mai exista !!!"}));
            EXPECT_EQ(dm().tFunctii.state(), DatasetState::Insert);
            EXPECT_EQ(focus(), name);
            e.nav().PressButton(TNav::Renunta);
            EXPECT_EQ(co().count("functii"), 1);
        } else {
            EXPECT_TRUE(dialogs.texts().empty());
            EXPECT_NE(focus(), name);
            enterUntilPosted();
            EXPECT_EQ(co().count("functii"), 2);
        }
    }
    // Renaming an existing job is not tested.
    co().exec("insert into :schema.functii (denumire) values ('PAZNIC')");
    dm().tFunctii.refresh();
    dialogs.clear();
    rr::test::showInFront(*functii);
    ASSERT_TRUE(dm().tFunctii.locate("denumire", {std::string("PAZNIC")}));
    key(Qt::Key_Return);
    functii->ui()->DBEdit1->clear();
    type("sofer");
    enterUntilPosted();
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_EQ(co().count("functii", "upper(denumire) = 'SOFER'"), 2);
}

TEST_F(JobsTest, AStepMissingFromTheLookupIsAddedThroughTheStepsEditor)
{
    struct Case {
        Editor editor;
        bool confirm;           // De acord in the steps editor, else Renunta
        const char* typed;      // into the step lookup; its last character matches no step
        const char* added;      // typed into the steps editor after the text handed in
        const char* shown;      // the lookup's text after the steps editor closed
        const char* stored;     // the job's step after the post
    };
    const Case cases[] = {
        {Editor::Functii, true, "z", "ilier", "ZILIER", "ZILIER"},
        {Editor::Grila, true, "z", "ilier", "ZILIER", "ZILIER"},
        // Renunta takes the last typed character back: the rest completes again.
        {Editor::Functii, false, "mx", "", "MUNCITOR", "MUNCITOR"},
        {Editor::Grila, false, "mx", "", "MUNCITOR", "MUNCITOR"},
        {Editor::Functii, false, "q", "", "", "DEBUTANT"},   // nothing left: step 1
        {Editor::Grila, false, "q", "", "", "DEBUTANT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(editorName(c.editor)) + (c.confirm ? " De acord " : " Renunta ") + c.typed);
        co().exec("truncate table :schema.functii restart identity; delete from :schema.trepte_ierarhice where id > 3");
        dm().tFunctii.refresh();
        dm().tTrepteIerarhice.refresh();
        renew();
        giveSteps(c.editor);
        ReferenceEditor& e = editor(c.editor);
        rr::test::showInFront(e);
        key(Qt::Key_Insert);
        type("lacatus");
        key(Qt::Key_Return);
        ASSERT_EQ(focus(), stepEdit(c.editor));
        const QString typed = QString(c.typed).toUpper();
        type(QString(c.typed).left(int(typed.size()) - 1));
        bool opened = false;
        QTimer::singleShot(0, [&] {
            rr::test::settle();
            opened = steps->isVisible();
            EXPECT_EQ(steps->ui()->DBEdit1->text(), typed);
            type(c.added);
            if (c.confirm) steps->nav().PressButton(TNav::DeAcord);
            else key(Qt::Key_Escape);
        });
        type(QString(typed.back()));
        EXPECT_TRUE(opened);
        EXPECT_FALSE(steps->isVisible());
        EXPECT_EQ(stepEdit(c.editor)->text(), c.shown);
        EXPECT_EQ(co().count("trepte_ierarhice"), c.confirm ? 4 : 3);
        // The window manager gives the jobs window back its activation; offscreen, the test does.
        e.activateWindow();
        rr::test::settle();
        ASSERT_EQ(focus(), stepEdit(c.editor));
        enterUntilPosted();
        EXPECT_EQ(dm().tFunctii.state(), DatasetState::Browse);
        EXPECT_EQ(co().scalar("select t.denumire from :schema.functii f join :schema.trepte_ierarhice t on t.id = f.id_treapta"),
                  c.stored);
    }
}

TEST_F(JobsTest, WithoutAStepsEditorAnUnknownStepOpensNothing)
{
    rr::test::showInFront(*functii);
    key(Qt::Key_Insert);
    type("lacatus");
    key(Qt::Key_Return);
    type("q");
    EXPECT_FALSE(steps->isVisible());
    EXPECT_EQ(functii->ui()->ODBAutoCompletitionEdit1->text(), "Q");
    enterUntilPosted();
    EXPECT_EQ(job("LACATUS", "id_treapta"), "1");
    EXPECT_EQ(co().count("trepte_ierarhice"), 3);
}

TEST_F(JobsTest, TheGridNamesTheStepByThePayRegime)
{
    const std::string month = "luna = " + std::to_string(dm().lunaCurenta) + " and anul = " + std::to_string(dm().anulCurent);
    ASSERT_EQ(co().count("parametri", month), 1);
    const std::string before = co().scalar("select coalesce(tipsalarizare, 0) from :schema.parametri where " + month);
    const std::pair<int, const char*> cases[] = {{2, "Grad"}, {1, "Transa vechime"}, {6, "Transa vechime"}, {0, "Transa vechime"}};
    for (const auto& [regime, label] : cases) {
        co().exec("update :schema.parametri set tipsalarizare = " + std::to_string(regime) + " where " + month);
        dm().tParametrii.refresh();
        rr::test::showInFront(*grila);
        EXPECT_EQ(grila->ui()->LabelTreapta->text(), label) << "regime " << regime;
        grila->hide();
    }
    co().exec("update :schema.parametri set tipsalarizare = " + before + " where " + month);
    dm().tParametrii.refresh();
}

TEST_F(JobsTest, TheAddModeOfTheJobLookupReturnsTheStoredJob)
{
    co().exec("insert into :schema.functii (denumire) values ('ZIDAR'), ('ARHITECT')");
    dm().tFunctii.refresh();
    for (Editor ed : {Editor::Functii, Editor::Grila}) {
        SCOPED_TRACE(editorName(ed));
        ReferenceEditor& e = editor(ed);
        rr::test::runModal(e, [] {}, false);   // a first show, as the program's forms have had
        // De acord stores the job; the caller finds it by its name in the jobs just read again.
        QTimer::singleShot(0, [&] {
            rr::test::settle();
            EXPECT_EQ(dm().tFunctii.state(), DatasetState::Insert);
            EXPECT_EQ(control<QLineEdit>(ed, "DBEdit1")->text(), "MACARAGIU");
            type("X");
            e.nav().PressButton(TNav::DeAcord);
        });
        const QString got = e.AddNew("MACARAGIU");
        EXPECT_EQ(got, "MACARAGIUX");
        EXPECT_FALSE(e.isVisible());
        EXPECT_EQ(job("MACARAGIUX", "studii || '|' || id_treapta"), " |1");
        // Read again and left on the last row.
        EXPECT_EQ(dm().tFunctii.recordCount(), 3);
        EXPECT_EQ(dm().tFunctii.recNo(), 3);
        rr::data::LocateOptions o;
        o.caseInsensitive = true;
        EXPECT_TRUE(dm().tFunctii.locate("denumire", {std::string("macaragiux")}, o));
        // Renunta stores nothing and hands back the name given.
        QTimer::singleShot(0, [&] {
            rr::test::settle();
            type("Y");
            key(Qt::Key_Escape);
        });
        EXPECT_EQ(e.AddNew("FIERAR"), "FIERAR");
        EXPECT_EQ(co().count("functii"), 3);
        co().exec("delete from :schema.functii where denumire = 'MACARAGIUX'");
        dm().tFunctii.refresh();
    }
}

TEST_F(JobsTest, TwoStepsWithTheSameNameAreBothAccepted)
{
    rr::test::showInFront(*steps);
    for (int i = 0; i < 2; ++i) {
        key(Qt::Key_Insert);
        type("stagiar");
        key(Qt::Key_Return);
        EXPECT_EQ(dm().tTrepteIerarhice.state(), DatasetState::Browse);
    }
    EXPECT_EQ(co().count("trepte_ierarhice", "denumire = 'STAGIAR'"), 2);
    EXPECT_TRUE(dialogs.texts().empty());
    rr::test::screenshot(*steps, "trepte_ierarhice");
}

TEST_F(JobsTest, EachShowReadsTheJobsAgainFromTheFirst)
{
    co().exec("insert into :schema.functii (denumire, id_treapta, sal_ref, conducere) values ('SOFER', 2, 2500, false), "
              "('DIRECTOR', 3, 6000, true)");
    dm().tFunctii.refresh();
    dm().tFunctii.last();
    // Written elsewhere since the jobs were read.
    co().exec("insert into :schema.functii (denumire) values ('CONTABIL')");
    rr::test::showInFront(*functii);
    EXPECT_EQ(dm().tFunctii.recordCount(), 3);
    EXPECT_EQ(dm().tFunctii.field("denumire").asString(), "CONTABIL");
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(functii->ui()->DBEdit1->text(), "DIRECTOR");
    EXPECT_EQ(functii->ui()->ODBAutoCompletitionEdit1->text(), "EXPERT");
    EXPECT_TRUE(functii->ui()->DBCheckBox1->isChecked());
    rr::test::screenshot(*functii, "functii");
    functii->nav().PressButton(TNav::Renunta);
    functii->hide();
    co().exec("delete from :schema.functii where denumire = 'CONTABIL'");
    rr::test::showInFront(*grila);
    EXPECT_EQ(dm().tFunctii.recordCount(), 2);
    EXPECT_EQ(dm().tFunctii.field("denumire").asString(), "DIRECTOR");
    key(Qt::Key_Return);
    rr::test::screenshot(*grila, "grila_edit");
    grila->nav().PressButton(TNav::Renunta);
    EXPECT_EQ(co().count("functii"), 2);
}

} // namespace
