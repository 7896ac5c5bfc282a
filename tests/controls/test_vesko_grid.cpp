// The data grid's incremental search over a staff list of the test server: typed keys to the
// selected row, the characters that open nothing, Home and End, the box closing, the filtered
// search, the settings value and the box's place.

#include "controls/VeskoGrid.h"
#include "ControlsDatabase.h"
#include "WidgetTesting.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QVBoxLayout>

using namespace rr::controls;
using rr::data::Table;

namespace {

DatasetColumn col(const char* field, int width = 100)
{
    DatasetColumn c;
    c.field = field;
    c.width = width;
    return c;
}

} // namespace

class VeskoGridTest : public rr::test::ControlsDatabaseTest {
protected:
    void SetUp() override
    {
        ControlsDatabaseTest::SetUp();
        rr::test::app();
        ASSERT_TRUE(settingsDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
        t.open();
        auto* layout = new QVBoxLayout(&form);
        grid = new VeskoGrid(&form);
        other = new QLineEdit(&form);
        layout->addWidget(grid);
        layout->addWidget(other);
        grid->setDataset(&t, {col("nume"), col("prenume"), col("marca")});
        form.resize(500, 400);
        connect();
        rr::test::bringToFront(form);
        grid->setFocus();
        rr::test::settle();
    }

    void connect()
    {
        QObject::connect(grid, &VeskoGrid::OnCellClick, [this](int column) { cellClicks.push_back(column); });
    }

    std::string current() { return t.field("nume").asString() + " " + t.field("prenume").asString(); }

    int storedCautareFiltrata()
    {
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Varnelt");
        return s.value("CautareFiltrata", -1).toInt();
    }

    bool appReady = (rr::test::app(), true);   // before the widgets below
    QTemporaryDir settingsDir;
    Table t{&db, "tPersonal", "salarii0001.personal", "nume, prenume"};
    QWidget form;
    VeskoGrid* grid = nullptr;
    QLineEdit* other = nullptr;
    std::vector<int> cellClicks;
};

TEST_F(VeskoGridTest, TypedKeysSelectTheRow)
{
    struct Case {
        const char* keys;
        const char* row;      // nume and prenume of the current row
        bool boxOpen;
        const char* boxText;
    } cases[] = {
        {"p", "Pop Ion", true, "P"},
        {"po", "Pop Ion", true, "PO"},
        {"POPE", "Popescu Vasile", true, "POPE"},
        {"popa", "Popa Ana", true, "POPA"},
        {"popx", "Pop Ion", true, "POPX"},                 // no match: the row stays
        {"s", "Stan Elena", true, "S"},
        {"x", "Albu Dan", true, "X"},
        {"{ș}", "Albu Dan", false, ""},                    // from 128 on: nothing opens
        {"{é}", "Albu Dan", false, ""},
        {"{\x7f}", "Albu Dan", false, ""},
        {"{ș}i", "Ionescu Maria", true, "I"},
        {"p{Down}", "Popa Ana", true, "POPA"},             // the row's value, selected
        {"p{Down}{Down}{Up}", "Popa Ana", true, "POPA"},
        {"p{Home}", "Albu Dan", true, "ALBU"},
        {"p{End}", "Zamfir Ana", true, "ZAMFIR"},           // End, then the search finds the first Zamfir
        {"p{Shift+End}", "Pop Ion", true, "P"},            // Shift+End stays with the text
        {"pz{BS}", "Pop Ion", true, "P"},
        {"ion{Enter}", "Ionescu Maria", false, ""},
        {"st{Esc}", "Stan Elena", false, ""},
        {"st{Esc}p", "Pop Ion", true, "P"},                 // the box opens again
    };
    for (const auto& c : cases) {
        t.first();
        grid->setFocus();
        rr::test::settle();
        rr::test::typeScript(QString::fromUtf8(c.keys));
        EXPECT_EQ(current(), c.row) << c.keys;
        EXPECT_EQ(grid->searchBoxVisible(), c.boxOpen) << c.keys;
        if (c.boxOpen) {
            EXPECT_EQ(grid->searchBox()->text(), c.boxText) << c.keys;
        }
        // The grid's current cell follows.
        EXPECT_EQ(grid->currentIndex().row(), t.recNo() - 1) << c.keys;
        if (grid->searchBoxVisible()) rr::test::sendKey(Qt::Key_Escape);
    }
}

TEST_F(VeskoGridTest, UpAndDownFillTheBoxWithTheRowsValueSelected)
{
    rr::test::typeScript("p{Down}");
    EXPECT_EQ(grid->searchBox()->selectedText(), "POPA");
    rr::test::typeScript("{Down}");
    EXPECT_EQ(grid->searchBox()->text(), "POPESCU");
    EXPECT_EQ(current(), "Popescu Vasile");
}

TEST_F(VeskoGridTest, SearchesTheColumnUnderTheCurrentCell)
{
    grid->setCurrentIndex(grid->model()->index(0, 1));
    EXPECT_EQ(grid->selectedFieldName(), "prenume");
    rr::test::typeText("el");
    EXPECT_EQ(current(), "Stan Elena");
    // A numeric column compares whole values.
    rr::test::sendKey(Qt::Key_Escape);
    grid->setCurrentIndex(grid->model()->index(t.recNo() - 1, 2));
    rr::test::typeText("5");
    EXPECT_EQ(current(), "Popescu Vasile");
}

TEST_F(VeskoGridTest, NothingHappensWhenTypingIsSwitchedOff)
{
    grid->SetCata(false);
    rr::test::typeText("pop");
    EXPECT_EQ(grid->searchBox(), nullptr);
    EXPECT_EQ(current(), "Albu Dan");
}

TEST_F(VeskoGridTest, EnterClosesTheBoxAndRaisesOneCellClick)
{
    rr::test::typeText("sta");
    cellClicks.clear();
    rr::test::sendKey(Qt::Key_Return, "\r");
    EXPECT_FALSE(grid->searchBoxVisible());
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(current(), "Stan Elena");
    EXPECT_EQ(cellClicks, std::vector<int>{0});
}

TEST_F(VeskoGridTest, LeavingForAnotherControlClosesTheBoxAndTheFocusComesBack)
{
    rr::test::typeText("po");
    other->setFocus(Qt::MouseFocusReason);
    rr::test::settle();
    EXPECT_FALSE(grid->searchBoxVisible());
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(current(), "Pop Ion");
}

TEST_F(VeskoGridTest, KeysReleasedInTheGridJumpAndRaiseCellClick)
{
    struct Case {
        int key;
        const char* row;
    } cases[] = {{Qt::Key_End, "Zamfir Dan"}, {Qt::Key_Home, "Albu Dan"}, {Qt::Key_Down, "Ionescu Maria"}};
    for (const auto& c : cases) {
        cellClicks.clear();
        rr::test::sendKey(c.key);
        EXPECT_EQ(current(), c.row);
        EXPECT_EQ(cellClicks, std::vector<int>{0});
    }
}

TEST_F(VeskoGridTest, AKeyDownHandlerCanTakeTheKey)
{
    int seen = 0;
    QObject::connect(grid, &VeskoGrid::OnKeyDown, [&seen](QKeyEvent* e) {
        ++seen;
        if (e->key() == Qt::Key_P) e->accept();
    });
    rr::test::typeText("pi");
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(grid->searchBox()->text(), "I");   // the p never reached the search
}

TEST_F(VeskoGridTest, EveryOpeningWritesCautareFiltrataZero)
{
    {
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Varnelt");
        s.setValue("CautareFiltrata", 1);
    }
    rr::test::typeText("p");
    EXPECT_EQ(storedCautareFiltrata(), 0);
    // A form that stores the switch writes it at creation, and the switch stays off.
    VeskoGrid g2;
    {
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Varnelt");
        s.setValue("CautareFiltrata", 1);
    }
    g2.setProperty("CautareFiltrata", true);
    EXPECT_FALSE(g2.GetCautareFiltrata());
    EXPECT_EQ(storedCautareFiltrata(), 0);
    g2.setProperty("FilterSearch", true);
    EXPECT_FALSE(g2.GetFilSearch());
}

TEST_F(VeskoGridTest, FilteredSearchNarrowsTheRowsUntilTheBoxCloses)
{
    t.setFilter("activ = 't'");
    t.setFiltered(true);
    const int before = t.recordCount();   // 6 active
    grid->SetPermiteCautareFiltrata(true);
    rr::test::typeText("an");
    ASSERT_TRUE(grid->filterCheckBox()->isVisible());
    EXPECT_FALSE(grid->filterCheckBox()->isChecked());
    grid->filterCheckBox()->click();
    // Active rows whose name contains "an": Stan (and not the inactive ones).
    EXPECT_EQ(t.recordCount(), 1);
    EXPECT_EQ(current(), "Stan Elena");
    EXPECT_EQ(storedCautareFiltrata(), 1);
    EXPECT_TRUE(grid->searchBoxVisible());
    EXPECT_EQ(QApplication::focusWidget(), grid->searchBox());
    rr::test::typeText("x");
    EXPECT_EQ(t.recordCount(), 0);
    rr::test::typeScript("{BS}{Enter}");
    EXPECT_EQ(t.recordCount(), before);
    EXPECT_EQ(t.filter(), "activ = 't'");
    EXPECT_EQ(current(), "Stan Elena");
}

TEST_F(VeskoGridTest, FilteredSearchStaysInTheColumnItStartedIn)
{
    grid->SetPermiteCautareFiltrata(true);
    grid->setCurrentIndex(grid->model()->index(0, 1));
    rr::test::typeText("an");
    grid->filterCheckBox()->click();
    EXPECT_EQ(t.recordCount(), 4);   // Dan, Ana, Ana, Dan
    rr::test::typeText("a");
    EXPECT_EQ(t.recordCount(), 2);   // the rows were read again; still the first names
    EXPECT_EQ(grid->currentIndex().column(), 1);
}

TEST_F(VeskoGridTest, TheBoxLeavesRoomForScrollBars)
{
    VeskoGrid small, large;
    for (VeskoGrid* g : {&small, &large}) {
        g->setDataset(&t, {col("nume", 400), col("prenume", 400), col("marca", 400)});
        g->SetCautare_b(20);
    }
    small.resize(200, 120);
    large.resize(1400, 600);
    rr::test::bringToFront(small);
    small.setFocus();
    rr::test::settle();
    rr::test::typeText("a");
    const QRect s = small.searchBox()->geometry();
    rr::test::bringToFront(large);
    large.setFocus();
    rr::test::settle();
    rr::test::typeText("a");
    const QRect l = large.searchBox()->geometry();
    EXPECT_EQ(l.height(), s.height());
    EXPECT_EQ(l.top(), large.height() - l.height());
    EXPECT_EQ(l.width(), large.width());
    EXPECT_EQ(s.top(), small.height() - s.height() - 20);
    EXPECT_EQ(s.width(), small.width() - 20);
}
