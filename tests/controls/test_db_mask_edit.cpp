// The older lookup mask edit over the test server: completion from its list box, the key
// shown and written, paging the list, and the list key.

#include "controls/DbLookupListBox.h"
#include "controls/DbMaskEdit.h"
#include "ControlsDatabase.h"
#include "WidgetTesting.h"

#include <QHeaderView>

using namespace rr::controls;
using rr::data::DataSource;
using rr::data::Query;
using rr::data::Table;

class DbMaskEditTest : public rr::test::ControlsDatabaseTest {
protected:
    void SetUp() override
    {
        ControlsDatabaseTest::SetUp();
        qLoc.open();
        tPers.open();
        form.resize(400, 400);
        edit = new DbMaskEdit(&form);
        edit->setGeometry(10, 10, 200, 24);
        box = new DbLookupListBox(&form);
        box->setGeometry(10, 35, 200, 100);
        box->SetListSource(&sLoc);
        box->SetListField("denumire");
        box->SetKeyField("idlocalitate");
        next = new QLineEdit(&form);
        next->setGeometry(10, 300, 200, 24);
        edit->SetDataSource(&sPers);
        edit->SetDataField("idlocalitate");
        edit->SetListSource(&sLoc);
        edit->SetListField("denumire");
        edit->setKeyField("idlocalitate");
        edit->SetDataLookupListBox(box);
        rr::test::bringToFront(form);
        next->setFocus();
        rr::test::settle();
    }

    bool appReady = (rr::test::app(), true);
    // The list names its key as the record does.
    Query qLoc{&db, "qLocalitati", "select id as idlocalitate, denumire from salarii0001.localitati order by denumire"};
    Table tPers{&db, "tPersonal", "salarii0001.personal", "nume, prenume"};
    DataSource sLoc{"sLocalitati", &qLoc};
    DataSource sPers{"sPersonal", &tPers};
    QWidget form;
    DbMaskEdit* edit = nullptr;
    DbLookupListBox* box = nullptr;
    QLineEdit* next = nullptr;
};

TEST_F(DbMaskEditTest, TypingCompletesFromTheListBox)
{
    struct Case {
        const char* typed;
        const char* text;
        const char* selected;
        bool notInDataSet;
    } cases[] = {
        {"bu", "Bucuresti", "curesti", false},
        {"Co", "Constanta", "nstanta", false},
        {"x", "x", "", true},
        {"bux", "Bux", "", true},
    };
    for (const auto& c : cases) {
        int raised = 0;
        auto conn = QObject::connect(edit, &DbMaskEdit::OnNotInDataSet, [&raised] { ++raised; });
        edit->setFocus();
        rr::test::settle();
        edit->clear();
        rr::test::typeText(c.typed);
        EXPECT_EQ(edit->text(), c.text) << c.typed;
        EXPECT_EQ(edit->selectedText(), c.selected) << c.typed;
        EXPECT_EQ(edit->NotInDataSet(), c.notInDataSet) << c.typed;
        EXPECT_EQ(raised > 0, c.notInDataSet) << c.typed;
        QObject::disconnect(conn);
    }
    edit->clear();
    rr::test::typeScript("bu{BS}");
    EXPECT_EQ(edit->text(), "Bu");   // the deletion is not completed again
}

TEST_F(DbMaskEditTest, ShowsTheListEntryOfTheRecordsKey)
{
    struct Case {
        const char* person;
        const char* shown;
    } cases[] = {{"Albu", "Cluj"}, {"Popa", ""}, {"Pop", "Bucuresti"}, {"Ionescu", ""}};
    for (const auto& c : cases) {
        tPers.locate("nume", {c.person});
        EXPECT_EQ(edit->text(), c.shown) << c.person;
    }
    edit->setShowFromDataSource(true);
    tPers.locate("nume", {"Popa"});
    EXPECT_EQ(edit->text(), "99");
}

TEST_F(DbMaskEditTest, EnterWritesTheListRowsKeyAndMovesOn)
{
    edit->setSetKeyFieldFromDataLookupListNotText(true);
    edit->SetSetFocusControl(next);
    tPers.first();
    tPers.edit();
    edit->setFocus();
    rr::test::settle();
    edit->clear();
    rr::test::typeText("ia");
    rr::test::sendKey(Qt::Key_Return, "\r");
    EXPECT_EQ(tPers.field("idlocalitate").asString(), "6");
    EXPECT_EQ(QApplication::focusWidget(), next);
    // A record in browse is left alone.
    tPers.post();
    tPers.next();
    edit->setFocus();
    rr::test::settle();
    edit->clear();
    rr::test::typeText("cl");
    next->setFocus();
    rr::test::settle();
    EXPECT_FALSE(tPers.isEditing());
    EXPECT_EQ(serverValue("select coalesce(idlocalitate::text, 'null') from salarii0001.personal where nume = 'Ionescu'"), "null");
}

TEST_F(DbMaskEditTest, PageKeysMoveTheListByItsVisibleRows)
{
    edit->setFocus();
    rr::test::settle();
    const int page = box->RowCount();
    ASSERT_GE(page, 2);
    qLoc.first();
    rr::test::sendKey(Qt::Key_PageDown);
    EXPECT_EQ(qLoc.recNo(), 1 + page);
    rr::test::sendKey(Qt::Key_Down);       // one row, once, though the edit and the box share the list
    EXPECT_EQ(qLoc.recNo(), 2 + page);
    rr::test::sendKey(Qt::Key_PageUp);
    EXPECT_EQ(qLoc.recNo(), 2);
}

TEST_F(DbMaskEditTest, TheListKeyEntersTheListAndTypesNothing)
{
    edit->setFocus();
    rr::test::settle();
    edit->clear();
    rr::test::typeScript("{Backtick}");
    EXPECT_EQ(edit->text(), "");
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), box);
    edit->setFocus();
    rr::test::settle();
    rr::test::typeScript("{~}");
    EXPECT_EQ(edit->text(), "");
}
