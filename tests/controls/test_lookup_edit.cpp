// The auto-completing lookup edit over the test server: completion while typing, the key
// written back, the entry the record refers to, the drop-down grid, and the refusal of an
// empty value where NoValueNoExit is set.

#include "controls/TODBAutoCompletitionEdit.h"
#include "ControlsDatabase.h"
#include "WidgetTesting.h"
#include "ground/Dialogs.h"

#include <QTableView>

using namespace rr::controls;
using rr::data::DataSource;
using rr::data::Table;

namespace {

const std::string kNoValue = "Pentru a continua trebuie sa selectati/adaugati o valoare";

// A form that counts the Enter and Esc keys that reach it.
class Form : public QWidget {
public:
    int enters = 0, escapes = 0;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Return) ++enters;
        if (e->key() == Qt::Key_Escape) ++escapes;
    }
};

} // namespace

class LookupEditTest : public rr::test::ControlsDatabaseTest {
protected:
    void SetUp() override
    {
        ControlsDatabaseTest::SetUp();
        tLoc.open();
        tPers.open();
        form.resize(400, 400);
        edit = new TODBAutoCompletitionEdit(&form);
        edit->setGeometry(10, 10, 200, 24);
        other = new QLineEdit(&form);
        other->setGeometry(10, 300, 200, 24);
        edit->SetKeyField("id");
        edit->SetDataSource(&sPers);
        edit->SetDataField("idlocalitate");
        edit->SetListSource(&sLoc);
        edit->SetListField("denumire");
        edit->SetCharCase(TODBAutoCompletitionEdit::ecUpperCase);
        QObject::connect(edit, &TODBAutoCompletitionEdit::OnExit, [this] { ++exits; });
        QObject::connect(edit, &TODBAutoCompletitionEdit::OnChange, [this] { ++changes; });
        rr::test::bringToFront(form);
        other->setFocus();
        rr::test::settle();
        exits = 0;
    }

    // Into the edit, with an empty text.
    void enterEmpty()
    {
        edit->setFocus();
        rr::test::settle();
        edit->setText("");
    }

    int localityId(const char* name)
    {
        return std::stoi(serverValue(std::string("select id from salarii0001.localitati where denumire = '") + name + "'"));
    }
    std::string keyOfRecord() { return tPers.field("idlocalitate").asString(); }

    bool appReady = (rr::test::app(), true);   // before the widgets below
    Table tLoc{&db, "tLocalitati", "salarii0001.localitati", "denumire"};
    Table tPers{&db, "tPersonal", "salarii0001.personal", "nume, prenume"};
    DataSource sLoc{"sLocalitati", &tLoc};
    DataSource sPers{"sPersonal", &tPers};
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard{&dialogs};
    Form form;
    TODBAutoCompletitionEdit* edit = nullptr;
    QLineEdit* other = nullptr;
    int exits = 0, changes = 0;
};

TEST_F(LookupEditTest, TypingCompletesFromTheList)
{
    struct Case {
        const char* typed;
        bool listOnly;       // ReadOnly
        const char* text;
        const char* selected;
        bool matched;
        int notInList;       // OnNotInListSource raised
    } cases[] = {
        {"b", false, "BRASOV", "RASOV", true, 0},
        {"bu", false, "BUCURESTI", "CURESTI", true, 0},
        {"BUZ", false, "BUZAU", "AU", true, 0},
        {"co", false, "CONSTANTA", "NSTANTA", true, 0},
        {"iasi", false, "IASI", "", true, 0},
        {"x", false, "X", "", false, 1},
        {"xy", false, "XY", "", false, 2},
        {"bux", false, "BUX", "", false, 1},
        {"bux", true, "BU", "", false, 0},            // the character that matches nothing is taken back
        {"x", true, "", "", false, 0},
        {"bu", true, "BUCURESTI", "CURESTI", true, 0},
    };
    for (const auto& c : cases) {
        int notInList = 0;
        auto conn = QObject::connect(edit, &TODBAutoCompletitionEdit::OnNotInListSource, [&notInList](QObject* sender) {
            ++notInList;
            EXPECT_TRUE(qobject_cast<TODBAutoCompletitionEdit*>(sender));
        });
        edit->SetReadOnly(c.listOnly);
        enterEmpty();
        rr::test::typeText(c.typed);
        EXPECT_EQ(edit->text(), c.text) << c.typed;
        EXPECT_EQ(edit->selectedText(), c.selected) << c.typed;
        EXPECT_EQ(edit->IsInListSource(), c.matched) << c.typed;
        EXPECT_EQ(notInList, c.notInList) << c.typed;
        QObject::disconnect(conn);
    }
}

TEST_F(LookupEditTest, EnterWritesTheKeyOfTheCompletedEntry)
{
    tPers.first();
    tPers.edit();
    enterEmpty();
    rr::test::typeText("buz");
    rr::test::sendKey(Qt::Key_Return, "\r");
    EXPECT_EQ(keyOfRecord(), std::to_string(localityId("Buzau")));
    tPers.post();
    EXPECT_EQ(serverValue("select idlocalitate from salarii0001.personal where nume = 'Albu'"), std::to_string(localityId("Buzau")));
}

TEST_F(LookupEditTest, LeavingWritesTheKeyOnlyIntoARecordBeingEdited)
{
    const std::string before = keyOfRecord();
    enterEmpty();
    rr::test::typeText("ia");
    other->setFocus();
    rr::test::settle();
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(tPers.isEditing());   // never put into edit by the control
    EXPECT_EQ(keyOfRecord(), before);

    tPers.edit();
    enterEmpty();
    rr::test::typeText("ia");
    other->setFocus();
    rr::test::settle();
    EXPECT_EQ(exits, 2);
    EXPECT_EQ(keyOfRecord(), std::to_string(localityId("Iasi")));
    EXPECT_FALSE(edit->dropDownGrid()->isVisible());
}

TEST_F(LookupEditTest, BackspaceAfterACompletionKeepsTheSuggestedEntry)
{
    tPers.edit();
    enterEmpty();
    rr::test::typeText("bu");
    ASSERT_EQ(edit->text(), "BUCURESTI");
    rr::test::typeScript("{BS}");
    EXPECT_EQ(edit->text(), "BU");
    EXPECT_TRUE(edit->IsInListSource());
    other->setFocus();
    rr::test::settle();
    EXPECT_EQ(keyOfRecord(), std::to_string(localityId("Bucuresti")));
    EXPECT_EQ(edit->text(), "BUCURESTI");   // the data change shows the whole name again
}

TEST_F(LookupEditTest, OutsideTheFocusTheEditShowsTheEntryTheRecordRefersTo)
{
    struct Case {
        const char* person;
        const char* shown;
        const char* shownWithPutValue;   // the previous text stays for a key not in the list
    } cases[] = {
        {"Albu", "CLUJ", "CLUJ"},
        {"Ionescu", "", "CLUJ"},          // no key
        {"Pop", "BUCURESTI", "BUCURESTI"},
        {"Popa", "", "BUCURESTI"},        // a key the list does not have
        {"Popescu", "BUZAU", "BUZAU"},
    };
    for (bool putValue : {false, true}) {
        edit->SetPutValue(putValue);
        for (const auto& c : cases) {
            tPers.locate("nume", {c.person});
            EXPECT_EQ(edit->text(), putValue ? c.shownWithPutValue : c.shown) << c.person << " " << putValue;
        }
    }
    // Not while the edit has the focus.
    tPers.locate("nume", {"Albu"});
    edit->setFocus();
    rr::test::settle();
    tPers.locate("nume", {"Pop"});
    EXPECT_EQ(edit->text(), "CLUJ");
}

TEST_F(LookupEditTest, NoValueNoExitRefusesAnEmptyValue)
{
    edit->SetNoValueNoExit(true);
    tPers.edit();
    enterEmpty();
    rr::test::sendKey(Qt::Key_Return, "\r");
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kNoValue});
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(form.enters, 0);

    other->setFocus();
    rr::test::settle();
    EXPECT_EQ(dialogs.texts().size(), 2u);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(exits, 0);

    // Esc first: leaving is let through, Enter is not.
    rr::test::sendKey(Qt::Key_Escape);
    rr::test::sendKey(Qt::Key_Return, "\r");
    EXPECT_EQ(dialogs.texts().size(), 3u);
    other->setFocus();
    rr::test::settle();
    EXPECT_EQ(QApplication::focusWidget(), other);
    EXPECT_EQ(dialogs.texts().size(), 3u);
    EXPECT_EQ(exits, 1);

    // A value from the list passes.
    enterEmpty();
    rr::test::typeText("cl");
    other->setFocus();
    rr::test::settle();
    EXPECT_EQ(QApplication::focusWidget(), other);
    EXPECT_EQ(keyOfRecord(), std::to_string(localityId("Cluj")));
    EXPECT_EQ(dialogs.texts().size(), 3u);
}

TEST_F(LookupEditTest, ArrowKeysMoveIntoTheGridWhereEnterChoosesAndEscReturns)
{
    tPers.edit();
    enterEmpty();
    QTableView* grid = edit->dropDownGrid();
    ASSERT_TRUE(grid && grid->isVisible());
    EXPECT_EQ(grid->geometry(), QRect(10, 34, 200, 100));
    tLoc.first();
    rr::test::sendKey(Qt::Key_Down);
    EXPECT_EQ(tLoc.field("denumire").asString(), "Bucuresti");
    EXPECT_EQ(edit->text(), "BUCURESTI");
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(exits, 0);                       // leaving for the own grid is no exit

    rr::test::sendKey(Qt::Key_Down);           // in the grid: the text follows its row
    EXPECT_EQ(edit->text(), "BUZAU");
    rr::test::sendKey(Qt::Key_Return, "\r");
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(keyOfRecord(), std::to_string(localityId("Buzau")));

    rr::test::sendKey(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    rr::test::sendKey(Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(form.escapes, 0);                // the form never saw that Esc
    EXPECT_EQ(form.enters, 0);
    EXPECT_EQ(exits, 0);
}

TEST_F(LookupEditTest, CannotSelectSwitchesCompletionOff)
{
    edit->SetCannotSelect(true);
    int keyDowns = 0;
    QObject::connect(edit, &TODBAutoCompletitionEdit::OnKeyDown, [&keyDowns] { ++keyDowns; });
    enterEmpty();
    changes = 0;
    rr::test::typeText("bu");
    EXPECT_EQ(edit->text(), "");               // keys other than Enter and Esc are not processed
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(keyDowns, 0);
    edit->setText("bu");
    EXPECT_EQ(edit->text(), "BU");             // no completion
    EXPECT_EQ(changes, 0);
    rr::test::sendKey(Qt::Key_Return, "\r");
    EXPECT_EQ(keyDowns, 1);
}

TEST_F(LookupEditTest, OnEnterGotoFirstStartsFromAnEmptyTextAtTheFirstEntry)
{
    edit->SetOnEnterGotoFirst(true);
    tLoc.last();
    edit->setText("cluj");
    edit->setFocus();
    rr::test::settle();
    EXPECT_EQ(edit->text(), "");
    EXPECT_EQ(tLoc.recNo(), 1);
}

// Esc chooses nothing: the row highlighted in the list or the entry completed from what was
// typed is not written, neither by Enter nor by leaving, and the edit shows the record's entry
// again when left; a key that moves or a row picked after the Esc is a choice again.
TEST_F(LookupEditTest, EscKeepsTheEntryOfTheRecord)
{
    struct Case {
        const char* keys;
        const char* stored;   // the locality of the record afterwards
    } cases[] = {
        {"{Down}{Esc}", "Cluj"},                  // highlighted in the list, then Esc there
        {"{Down}{Down}{Esc}{Enter}", "Cluj"},
        {"bu{Esc}{Enter}", "Cluj"},               // completed from the typed text
        {"bu{Esc}{Esc}", "Cluj"},
        {"{Esc}{Enter}", "Cluj"},
        {"{Down}{Esc}{Down}{Enter}", "Iasi"},     // moved again after the Esc: chosen
        {"bu{Enter}", "Bucuresti"},               // no Esc: written as before
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        ASSERT_TRUE(tPers.locate("nume", {"Albu"}));
        tPers.edit();
        tPers.field("idlocalitate") = rr::data::Value(localityId("Cluj"));
        ASSERT_EQ(edit->text(), "CLUJ");
        edit->setFocus(Qt::TabFocusReason);   // as Tab enters it: its text selected
        rr::test::settle();
        rr::test::typeScript(c.keys);
        other->setFocus();
        rr::test::settle();
        EXPECT_EQ(keyOfRecord(), std::to_string(localityId(c.stored)));
        EXPECT_EQ(edit->text(), QString(c.stored).toUpper());
        EXPECT_FALSE(edit->dropDownGrid()->isVisible());
        tPers.cancel();
    }
}
