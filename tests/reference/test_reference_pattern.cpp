// The record navigator and the reference editor pattern, on the localities editor: the buttons
// by the dataset's state, Enter through the fields posting the row, the duplicate test (letter
// case ignored), a post the server refuses keeping the typed row, the usage-log rows, the two
// delete questions, the add mode of the lookups, and the visitor refused.

#include "support/WindowTesting.h"

#include "controls/DbControls.h"
#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "reference/TfActualizareLocalitati.h"
#include "ui_TfActualizareLocalitati.h"

#include <QPushButton>

// The window's user: a personnel clerk's own login role.
[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PersonnelClerk);

using namespace rr::reference;
using rr::test::key;
using rr::test::type;

namespace {

class PatternTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        co().exec("insert into :schema.judete (nume, cod) values ('CLUJ', 'CJ'), ('ALBA', 'AB')");
        dm().tJudete.refresh();
        dm().tLocalitati.refresh();
        editor = std::make_unique<TfActualizareLocalitati>(dm());
    }
    void TearDown() override
    {
        editor.reset();
        dm().guest = false;
        CompanyWindowTest::TearDown();
    }

    // Which of the six buttons are enabled, as "110001".
    std::string buttons()
    {
        std::string s;
        for (auto* b : editor->nav().Buttons) s += b->isEnabled() ? '1' : '0';
        return s;
    }
    std::vector<std::string> logRows()
    {
        std::vector<std::string> out;
        auto r = dm().db.exec("select acces || ' ' || tip from " + co().prefix() + "log order by id");
        for (int i = 0; i < r.rows(); ++i) out.push_back(r.text(i, 0));
        return out;
    }
    QWidget* focus() { return QApplication::focusWidget(); }

    std::unique_ptr<TfActualizareLocalitati> editor;
};

TEST_F(PatternTest, ButtonsFollowTheDatasetState)
{
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* expected;   // Adauga Sterge Modifica DeAcord Renunta Inapoi
    };
    const Case cases[] = {
        {"closed", [&] { dm().tLocalitati.close(); }, "000000"},
        {"empty", [&] { dm().tLocalitati.open(); }, "100001"},
        {"with rows", [&] { co().exec("insert into :schema.localitati (nume) values ('DEJ')"); dm().tLocalitati.refresh(); }, "111001"},
        {"inserting", [&] { dm().tLocalitati.append(); }, "000110"},
        {"editing", [&] { dm().tLocalitati.cancel(); dm().tLocalitati.edit(); }, "000110"},
        {"browsing again", [&] { dm().tLocalitati.cancel(); }, "111001"},
    };
    for (const Case& c : cases) {
        c.make();
        EXPECT_EQ(buttons(), c.expected) << c.what << " state " << int(dm().tLocalitati.state());
    }
    // A button that is off does nothing when pressed.
    dm().tLocalitati.close();
    editor->nav().PressButton(TNav::Adauga);
    EXPECT_FALSE(dm().tLocalitati.active());
    dm().tLocalitati.open();
}

TEST_F(PatternTest, EnterThroughTheFieldsPostsTheRowAndLogsEachAction)
{
    rr::test::showInFront(*editor);
    EXPECT_EQ(focus(), editor->ui()->dbg);
    EXPECT_FALSE(editor->ui()->panel->isEnabled());
    key(Qt::Key_Insert);
    EXPECT_EQ(dm().tLocalitati.state(), rr::data::DatasetState::Insert);
    EXPECT_TRUE(editor->ui()->panel->isEnabled());
    EXPECT_FALSE(editor->ui()->dbg->isEnabled());
    EXPECT_EQ(focus(), editor->ui()->DBEdit1);
    type("turda");
    EXPECT_EQ(editor->ui()->DBEdit1->text(), "TURDA");
    rr::test::screenshot(*editor, "localitati");
    key(Qt::Key_Return);
    EXPECT_EQ(focus(), editor->ui()->DBLookupComboBox1);
    // The focus on "De acord" alone posts nothing.
    editor->nav().Buttons[TNav::DeAcord]->setFocus();
    rr::test::settle();
    EXPECT_EQ(dm().tLocalitati.state(), rr::data::DatasetState::Insert);
    editor->ui()->DBLookupComboBox1->setFocus();
    editor->ui()->DBLookupComboBox1->setCurrentIndex(editor->ui()->DBLookupComboBox1->findText("CLUJ"));
    emit editor->ui()->DBLookupComboBox1->activated(editor->ui()->DBLookupComboBox1->currentIndex());
    key(Qt::Key_Return);   // the last field: the row is confirmed
    EXPECT_EQ(dm().tLocalitati.state(), rr::data::DatasetState::Browse);
    EXPECT_EQ(co().scalar("select l.nume || '/' || j.nume from :schema.localitati l join :schema.judete j on j.id = l.idjudet"),
              "TURDA/CLUJ");
    EXPECT_FALSE(editor->ui()->panel->isEnabled());
    EXPECT_EQ(focus(), editor->ui()->dbg);
    // Enter in the list edits the current row; Esc in a field gives the change up.
    key(Qt::Key_Return);
    EXPECT_EQ(dm().tLocalitati.state(), rr::data::DatasetState::Edit);
    type("X");
    key(Qt::Key_Escape);
    EXPECT_EQ(dm().tLocalitati.state(), rr::data::DatasetState::Browse);
    EXPECT_EQ(co().scalar("select nume from :schema.localitati"), "TURDA");
    const std::string id = co().scalar("select id from :schema.localitati");
    EXPECT_EQ(logRows(), (std::vector<std::string>{"tLocalitati id=|Append", "tLocalitati id=|Post",
                                                   "tLocalitati id=" + id + "|Edit", "tLocalitati id=" + id + "|Cancel"}));
    // Esc in the list while browsing closes the editor.
    key(Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(PatternTest, ADuplicateNameIsRefusedWhateverItsLetterCase)
{
    co().exec("insert into :schema.localitati (nume) values ('Dej')");
    dm().tLocalitati.refresh();
    rr::test::showInFront(*editor);
    key(Qt::Key_Insert);
    type("dej");
    key(Qt::Key_Return);
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Localitatea introdusa mai exista !!!"}));
    EXPECT_EQ(focus(), editor->ui()->DBEdit1);
    EXPECT_EQ(dm().tLocalitati.state(), rr::data::DatasetState::Insert);
    // Another name goes through; editing an existing row is not tested.
    editor->ui()->DBEdit1->clear();
    type("dejani");
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    EXPECT_EQ(co().count("localitati"), 2);
    key(Qt::Key_Return);
    EXPECT_EQ(dm().tLocalitati.state(), rr::data::DatasetState::Edit);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    EXPECT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(dm().tLocalitati.state(), rr::data::DatasetState::Browse);
}

TEST_F(PatternTest, APostTheServerRefusesKeepsTheTypedRow)
{
    co().exec("alter table :schema.localitati add constraint nume_scurt check (length(nume) < 10)");
    rr::test::showInFront(*editor);
    key(Qt::Key_Insert);
    type("prealungnume");
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, rr::DialogKind::Error);
    EXPECT_NE(dialogs.shown()[0].text.find("nume_scurt"), std::string::npos) << dialogs.shown()[0].text;
    EXPECT_EQ(dm().tLocalitati.state(), rr::data::DatasetState::Insert);
    EXPECT_EQ(editor->ui()->DBEdit1->text(), "PREALUNGNUME");
    EXPECT_TRUE(editor->ui()->panel->isEnabled());
    EXPECT_EQ(focus(), editor->ui()->DBEdit1);
    EXPECT_EQ(buttons(), "000110");
    editor->nav().PressButton(TNav::Renunta);
    EXPECT_EQ(dm().tLocalitati.state(), rr::data::DatasetState::Browse);
    EXPECT_EQ(co().count("localitati"), 0);
    co().exec("alter table :schema.localitati drop constraint nume_scurt");
}

TEST_F(PatternTest, DeletingAsksTwiceAndKeepsTheRowOnEitherNo)
{
    co().exec("insert into :schema.localitati (nume) values ('DEJ')");
    dm().tLocalitati.refresh();
    rr::test::showInFront(*editor);
    for (auto answers : {std::vector<bool>{false}, std::vector<bool>{true, false}}) {
        for (bool a : answers) dialogs.answer({a});
        key(Qt::Key_Delete);
        EXPECT_EQ(co().count("localitati"), 1);
    }
    dialogs.answer({true, true});
    key(Qt::Key_Delete);
    EXPECT_EQ(co().count("localitati"), 0);
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Doriti stergerea inregistrarii curente?",
                                                        "Doriti stergerea inregistrarii curente?", "SIGUR ?",
                                                        "Doriti stergerea inregistrarii curente?", "SIGUR ?"}));
    auto rows = logRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].substr(rows[0].size() - 4), "|Del");
    EXPECT_EQ(buttons(), "100001");
}

TEST_F(PatternTest, ADeleteTheServerRefusesKeepsTheRowAndReturnsToBrowsing)
{
    co().exec("insert into :schema.localitati (nume) values ('DEJ');"
              "create function :schema.no_delete() returns trigger language plpgsql as "
              "$$ begin raise exception 'stergere interzisa'; end $$;"
              "create trigger no_delete before delete on :schema.localitati for each row execute function :schema.no_delete()");
    dm().tLocalitati.refresh();
    rr::test::showInFront(*editor);
    dialogs.answer({true, true});
    key(Qt::Key_Delete);
    ASSERT_EQ(dialogs.shown().size(), 3u);
    EXPECT_EQ(dialogs.shown()[2].kind, rr::DialogKind::Error);
    EXPECT_NE(dialogs.shown()[2].text.find("stergere interzisa"), std::string::npos);
    EXPECT_EQ(co().count("localitati"), 1);
    EXPECT_EQ(dm().tLocalitati.recordCount(), 1);
    EXPECT_FALSE(editor->ui()->panel->isEnabled());
    EXPECT_TRUE(editor->ui()->dbg->isEnabled());
    EXPECT_EQ(buttons(), "111001");
    co().exec("drop trigger no_delete on :schema.localitati; drop function :schema.no_delete()");
}

TEST_F(PatternTest, TheAddModeOfTheLookupsReturnsThePostedNameOrTheGivenOne)
{
    // De acord stores the row, closes the form and returns the name as posted.
    QString got;
    rr::test::runModal(*editor, [] {}, false);   // a first show, as the program's forms have had
    QTimer::singleShot(0, [&] {
        rr::test::settle();
        EXPECT_EQ(editor->ui()->DBEdit1->text(), "SIBIU");
        EXPECT_FALSE(editor->ui()->DBEdit1->hasSelectedText());
        EXPECT_EQ(editor->ui()->DBEdit1->cursorPosition(), 5);
        type("U");
        EXPECT_EQ(editor->ui()->DBEdit1->text(), "SIBIUU");
        EXPECT_EQ(QApplication::focusWidget(), editor->ui()->DBEdit1);
        editor->nav().PressButton(TNav::DeAcord);
    });
    got = editor->AddNew("SIBIU");
    EXPECT_EQ(got, "SIBIUU");
    EXPECT_EQ(co().scalar("select nume from :schema.localitati"), "SIBIUU");
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(dm().tLocalitati.field("nume").asString(), "SIBIUU");
    // Renunta stores nothing and hands back the name given.
    QTimer::singleShot(0, [&] {
        rr::test::settle();
        type("X");
        key(Qt::Key_Escape);
    });
    got = editor->AddNew("MEDIAS");
    EXPECT_EQ(got, "MEDIAS");
    EXPECT_EQ(co().count("localitati"), 1);
    EXPECT_FALSE(editor->addMode());
    // The add mode writes no SHOW/CLOSE rows of its own.
    for (const auto& row : logRows()) EXPECT_EQ(row.find("SHOW"), std::string::npos) << row;
}

TEST_F(PatternTest, AVisitorIsRefusedEveryChange)
{
    co().exec("insert into :schema.localitati (nume) values ('DEJ')");
    dm().tLocalitati.refresh();
    const bool admin = dm().administrare;
    dm().guest = true;
    dm().administrare = false;
    rr::test::showInFront(*editor);
    for (int k : {Qt::Key_Insert, Qt::Key_Return, Qt::Key_Delete}) key(k);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>(3, kNoRightsMessage));
    EXPECT_EQ(dm().tLocalitati.state(), rr::data::DatasetState::Browse);
    EXPECT_FALSE(editor->ui()->panel->isEnabled());
    EXPECT_EQ(co().count("localitati"), 1);
    EXPECT_EQ(co().count("log"), 0);
    dm().administrare = admin;
}

} // namespace
