// The data grid over a staff list of the test server. The incremental search: typed keys to
// the selected row, the characters that open nothing, Home and End, the box closing, the
// filtered search, the settings value and the box's place. The grid itself: sorting by a
// click on a title, the grid read-only unless editing is allowed, alternate rows and the
// heights of rows and titles.

#include "controls/VeskoGrid.h"
#include "ControlsDatabase.h"
#include "WidgetTesting.h"

#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSettings>
#include <QStyleOptionViewItem>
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

// A left click as the mouse gives it: press and release at a point of a widget.
void click(QWidget* w, QPoint at, bool twice = false)
{
    // The event carries the point twice, relative to w and on the screen. Cells and titles are hit
    // through the viewport, since a scroll area takes its mouse events there.
    const QPointF local(at), global(w->mapToGlobal(at));
    auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        // The last button set is the state after the event, so a press carries LeftButton and a
        // release carries NoButton.
        QMouseEvent e(type, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    // Qt reports the second press of a double click as MouseButtonDblClick, so the sequence is
    // press, release, double click, release.
    if (twice) {
        send(QEvent::MouseButtonDblClick, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
    }
    rr::test::settle();
}

void clickTitle(VeskoGrid* grid, int column)
{
    QHeaderView* h = grid->horizontalHeader();
    // The middle of the title keeps clear of the section edges, where a press would start a
    // resize. With unscrolled sections 100 wide, column 1 is hit at x = 150.
    click(h->viewport(), QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2));
}

// With RIRADUR_TEST_SCREENSHOTS naming a folder, the look of a widget is kept there.
void keepScreenshot(QWidget& w, const QString& name)
{
    const QString folder = qEnvironmentVariable("RIRADUR_TEST_SCREENSHOTS");
    // An unset variable reads as an empty string, so an ordinary run grabs and writes nothing.
    if (!folder.isEmpty()) w.grab().save(QDir(folder).filePath(name + ".png"));
}

} // namespace

// Fixture with one form that holds the grid and a line edit, both over the same open table. The
// table is moved and read directly, so the tests compare the dataset's current row with what the
// grid shows.
class VeskoGridTest : public rr::test::ControlsDatabaseTest {
protected:
    void SetUp() override
    {
        ControlsDatabaseTest::SetUp();
        rr::test::app();
        // A failure here leaves SetUp at once and the test body does not run, so no test meets a
        // null grid.
        ASSERT_TRUE(settingsDir.isValid());
        // setPath only affects QSettings objects created later, so both calls come before the grid
        // is made and before a test opens its own settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
        t.open();
        auto* layout = new QVBoxLayout(&form);
        grid = new VeskoGrid(&form);
        other = new QLineEdit(&form);
        layout->addWidget(grid);
        layout->addWidget(other);
        // The tests address columns by this order: 0 is nume, 1 is prenume, 2 is marca.
        grid->setDataset(&t, {col("nume"), col("prenume"), col("marca")});
        form.resize(500, 400);
        connect();
        // The window has to be active before the grid can be reported by
        // QApplication::focusWidget(), so it comes to the front before setFocus.
        rr::test::bringToFront(form);
        grid->setFocus();
        rr::test::settle();
    }

    void connect()
    {
        QObject::connect(grid, &VeskoGrid::OnCellClick, [this](int column) { cellClicks.push_back(column); });
    }

    // Reads the dataset and not the grid, so a test that also checks currentIndex() proves that
    // the two agree.
    std::string current() { return t.field("nume").asString() + " " + t.field("prenume").asString(); }

    int storedCautareFiltrata()
    {
        // A fresh QSettings object is opened at each call. The default of -1 tells a value that
        // was never written from a stored 0.
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Varnelt");
        return s.value("CautareFiltrata", -1).toInt();
    }

    // Members are initialised in the order they are declared. If this stood below form, a QWidget
    // would be constructed without a QApplication, and Qt aborts on that.
    bool appReady = (rr::test::app(), true);   // before the widgets below
    QTemporaryDir settingsDir;
    // The expected rows rest on this order: Albu Dan is record 1, Pop Ion 3, Popescu Vasile 5, and
    // Zamfir Ana comes before Zamfir Dan.
    Table t{&db, "tPersonal", "salarii0001.personal", "nume, prenume"};
    // Owns the grid and the line edit as their parent. Being declared after t, it is destroyed
    // first, so the grid goes while its dataset still exists.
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
        // Each script starts from Albu Dan. That is why "x", which matches no name, expects Albu
        // Dan: the row has simply not moved.
        t.first();
        grid->setFocus();
        rr::test::settle();
        rr::test::typeScript(QString::fromUtf8(c.keys));
        EXPECT_EQ(current(), c.row) << c.keys;
        EXPECT_EQ(grid->searchBoxVisible(), c.boxOpen) << c.keys;
        // The text is read only when the box is expected open; on a grid where it has not yet
        // opened, searchBox() is null.
        if (c.boxOpen) {
            EXPECT_EQ(grid->searchBox()->text(), c.boxText) << c.keys;
        }
        // The grid's current cell follows.
        EXPECT_EQ(grid->currentIndex().row(), t.recNo() - 1) << c.keys;
        // An open box would take the next script's keys after its old text, so it is closed
        // between cases.
        if (grid->searchBoxVisible()) rr::test::sendKey(Qt::Key_Escape);
    }
}

TEST_F(VeskoGridTest, UpAndDownFillTheBoxWithTheRowsValueSelected)
{
    // The p finds Pop Ion and Down moves to the next row, Popa Ana, whose name replaces the typed
    // text.
    rr::test::typeScript("p{Down}");
    EXPECT_EQ(grid->searchBox()->selectedText(), "POPA");
    rr::test::typeScript("{Down}");
    EXPECT_EQ(grid->searchBox()->text(), "POPESCU");
    EXPECT_EQ(current(), "Popescu Vasile");
}

TEST_F(VeskoGridTest, SearchesTheColumnUnderTheCurrentCell)
{
    // The current cell's column decides which field is searched. No nume begins with "el", so
    // reaching Stan Elena shows that prenume was used.
    grid->setCurrentIndex(grid->model()->index(0, 1));
    EXPECT_EQ(grid->selectedFieldName(), "prenume");
    rr::test::typeText("el");
    EXPECT_EQ(current(), "Stan Elena");
    // A numeric column compares whole values.
    rr::test::sendKey(Qt::Key_Escape);
    // Only the column changes here; the row stays the one the last search found.
    grid->setCurrentIndex(grid->model()->index(t.recNo() - 1, 2));
    rr::test::typeText("5");
    EXPECT_EQ(current(), "Popescu Vasile");
}

TEST_F(VeskoGridTest, NothingHappensWhenTypingIsSwitchedOff)
{
    grid->SetCata(false);
    rr::test::typeText("pop");
    // The box is created on first need, so with typing switched off there is no object at all, not
    // just a hidden one.
    EXPECT_EQ(grid->searchBox(), nullptr);
    EXPECT_EQ(current(), "Albu Dan");
}

TEST_F(VeskoGridTest, EnterClosesTheBoxAndRaisesOneCellClick)
{
    rr::test::typeText("sta");
    // Drops the clicks noted so far, so that the list below counts only what Enter raises.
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
    // Moving the focus is enough to close the box; the grid then takes the focus back from the
    // line edit, while the row found stays current.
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
    // The order of the cases matters: Down starts from the row Home left, Albu Dan, and so lands
    // on Ionescu Maria. End reaches the very last row, Zamfir Dan, because no search box is open
    // to search again.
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
        // Accepting the event keeps the key from the search. Both keys are still seen by the
        // handler, but the box is opened by the i alone and holds "I", not "PI".
        if (e->key() == Qt::Key_P) e->accept();
    });
    rr::test::typeText("pi");
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(grid->searchBox()->text(), "I");   // the p never reached the search
}

TEST_F(VeskoGridTest, EveryOpeningWritesCautareFiltrataZero)
{
    {
        // Starting from 1 makes the 0 below proof of a write. The inner block destroys the object,
        // which saves the value before the grid is used.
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
    // Set by name, as a form loader does it. Setting true leaves the switch off and also writes 0
    // over the stored 1.
    g2.setProperty("CautareFiltrata", true);
    EXPECT_FALSE(g2.GetCautareFiltrata());
    EXPECT_EQ(storedCautareFiltrata(), 0);
    g2.setProperty("FilterSearch", true);
    EXPECT_FALSE(g2.GetFilSearch());
}

TEST_F(VeskoGridTest, FilteredSearchNarrowsTheRowsUntilTheBoxCloses)
{
    // The dataset has a filter of its own before the search, so the test can show that the search
    // narrows within it and puts it back afterwards.
    t.setFilter("activ = 't'");
    t.setFiltered(true);
    const int before = t.recordCount();   // 6 active
    grid->SetPermiteCautareFiltrata(true);
    rr::test::typeText("an");
    ASSERT_TRUE(grid->filterCheckBox()->isVisible());
    EXPECT_FALSE(grid->filterCheckBox()->isChecked());
    // Ticking the box turns the search from "begins with" to "contains". No nume begins with "an",
    // so only now does Stan become the current row.
    grid->filterCheckBox()->click();
    // Active rows whose name contains "an": Stan (and not the inactive ones).
    EXPECT_EQ(t.recordCount(), 1);
    EXPECT_EQ(current(), "Stan Elena");
    EXPECT_EQ(storedCautareFiltrata(), 1);
    EXPECT_TRUE(grid->searchBoxVisible());
    EXPECT_EQ(QApplication::focusWidget(), grid->searchBox());
    rr::test::typeText("x");
    EXPECT_EQ(t.recordCount(), 0);
    // Removing the x brings back "an" and its one row. Enter then restores the six active rows and
    // the old filter, with Stan Elena still current.
    rr::test::typeScript("{BS}{Enter}");
    EXPECT_EQ(t.recordCount(), before);
    EXPECT_EQ(t.filter(), "activ = 't'");
    EXPECT_EQ(current(), "Stan Elena");
}

TEST_F(VeskoGridTest, FilteredSearchStaysInTheColumnItStartedIn)
{
    grid->SetPermiteCautareFiltrata(true);
    // The start column is prenume. If the search fell back to column 0 when the rows are read
    // again, "ana" would be looked for in nume and the count of 2 would fail.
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
        // The columns add up to 1200, so they overflow the grid 200 wide and fit in the one 1400
        // wide. Only the small one needs scroll bars.
        g->setDataset(&t, {col("nume", 400), col("prenume", 400), col("marca", 400)});
        g->SetCautare_b(20);
    }
    small.resize(200, 120);
    large.resize(1400, 600);
    rr::test::bringToFront(small);
    small.setFocus();
    rr::test::settle();
    rr::test::typeText("a");
    // A copy of the rectangle, so nothing that happens to the small grid once the large one takes
    // the focus can change it.
    const QRect s = small.searchBox()->geometry();
    rr::test::bringToFront(large);
    large.setFocus();
    rr::test::settle();
    rr::test::typeText("a");
    const QRect l = large.searchBox()->geometry();
    EXPECT_EQ(l.height(), s.height());
    EXPECT_EQ(l.top(), large.height() - l.height());
    EXPECT_EQ(l.width(), large.width());
    // Room is left on both sides that have a scroll bar: with a box of height h, the small grid
    // expects top 120 - h - 20 and width 180, the large one top 600 - h and width 1400.
    EXPECT_EQ(s.top(), small.height() - s.height() - 20);
    EXPECT_EQ(s.width(), small.width() - 20);
}

TEST_F(VeskoGridTest, ATitleClickSortsTheDatasetAndMarksTheColumn)
{
    t.setRecNo(3);   // Pop Ion stays current through every sort
    // Reads the top row through the model, since the current row stays Pop Ion and would not show
    // the new order.
    auto firstRow = [this] {
        return (grid->model()->index(0, 0).data().toString() + " " + grid->model()->index(0, 1).data().toString())
            .toStdString();
    };
    // Titles that are no buttons: nothing is sorted, and the grid does not move to another row.
    clickTitle(grid, 1);
    // Empty although the table was opened ordered by nume and prenume: sortFields() tells only of
    // a sort set afterwards.
    EXPECT_EQ(t.sortFields(), "");
    EXPECT_FALSE(grid->horizontalHeader()->isSortIndicatorShown());
    EXPECT_EQ(current(), "Pop Ion");

    grid->setTitleButtons(true);
    struct Case {
        int column;
        const char* sortFields;
        Qt::SortOrder marker;
        const char* firstRow;
    } cases[] = {
        {1, "prenume", Qt::AscendingOrder, "Popa Ana"},     // equal first names keep their order
        {1, "prenume desc", Qt::DescendingOrder, "Popescu Vasile"},
        {1, "prenume", Qt::AscendingOrder, "Popa Ana"},
        {2, "marca", Qt::AscendingOrder, "Albu Dan"},        // numbers as numbers
        {2, "marca desc", Qt::DescendingOrder, "Zamfir Dan"},
        {0, "nume", Qt::AscendingOrder, "Albu Dan"},
    };
    // The cases run as one series of clicks. A repeated click on a column flips its direction, and
    // a click on another column starts ascending again, even after a descending sort.
    for (const auto& c : cases) {
        clickTitle(grid, c.column);
        EXPECT_EQ(t.sortFields(), c.sortFields) << c.column;
        EXPECT_EQ(firstRow(), c.firstRow) << c.sortFields;
        EXPECT_EQ(grid->SortedField(), grid->datasetModel()->fieldName(c.column)) << c.sortFields;
        EXPECT_EQ(grid->SortMarker(), c.marker) << c.sortFields;
        QHeaderView* h = grid->horizontalHeader();
        EXPECT_TRUE(h->isSortIndicatorShown()) << c.sortFields;
        EXPECT_EQ(h->sortIndicatorSection(), c.column) << c.sortFields;
        EXPECT_EQ(h->sortIndicatorOrder(), c.marker) << c.sortFields;
        EXPECT_EQ(current(), "Pop Ion") << c.sortFields;
        // Pop Ion gets a new record number with each order, and the grid's current cell has to
        // move along with it.
        EXPECT_EQ(grid->currentIndex().row(), t.recNo() - 1) << c.sortFields;
    }

    // The mark survives the dataset being read again; a form that names the field of an
    // order it read marks that column without sorting anything.
    t.refresh();
    EXPECT_EQ(grid->horizontalHeader()->sortIndicatorSection(), 0);
    VeskoGrid g2;
    g2.setDataset(&t, {col("nume"), col("prenume")});
    // The field name is matched without regard to case, so PRENUME marks column 1, while the
    // dataset keeps the order by nume from the last click.
    g2.setProperty("SortedField", "PRENUME");
    EXPECT_EQ(g2.horizontalHeader()->sortIndicatorSection(), 1);
    EXPECT_EQ(t.sortFields(), "nume");
}

TEST_F(VeskoGridTest, AGridIsReadOnlyUnlessItsFormAllowsEditing)
{
    grid->setDataset(&t, {col("nume"), col("activ")});
    rr::test::settle();
    // The check box of the "activ" cell, where the delegate looks for it.
    auto checkBoxOf = [this](const QModelIndex& index) {
        QStyleOptionViewItem opt;
        opt.initFrom(grid->viewport());
        opt.rect = grid->visualRect(index);
        // Without this feature the style lays the cell out with no check indicator, and there
        // would be no rectangle to click.
        opt.features |= QStyleOptionViewItem::HasCheckIndicator;
        return grid->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, grid);
    };
    auto cellEditor = [this]() -> QWidget* {
        QWidget* w = QApplication::focusWidget();
        // An item view makes its cell editors children of the viewport, so a focused widget with
        // that parent is an open editor. Focus on the grid itself gives null.
        return w && w->parentWidget() == grid->viewport() ? w : nullptr;
    };
    struct Case {
        bool editing;
        const char* how;
        bool editorOpens;
        bool valueChanges;
    } cases[] = {
        {false, "double-click", false, false},
        {false, "F2", false, false},
        {false, "check box", false, false},
        {true, "double-click", true, false},
        {true, "F2", true, false},
        {true, "check box", false, true},
    };
    for (const auto& c : cases) {
        grid->setDgEditing(c.editing);
        // The first row has activ true, so a toggled check box reads false; hence the check
        // against !c.valueChanges below.
        t.first();   // Albu Dan, active
        grid->setFocus();
        rr::test::settle();
        int doubleClicks = 0;
        auto link = QObject::connect(grid, &VeskoGrid::OnDblClick, [&doubleClicks] { ++doubleClicks; });
        const std::string how = c.how;
        if (how == "double-click") {
            click(grid->viewport(), grid->visualRect(grid->model()->index(0, 0)).center(), true);
            // The double click is reported whether or not editing is allowed.
            EXPECT_EQ(doubleClicks, 1) << how << c.editing;
        } else if (how == "F2") {
            grid->setCurrentIndex(grid->model()->index(0, 0));
            rr::test::sendKey(Qt::Key_F2);
        } else {
            click(grid->viewport(), checkBoxOf(grid->model()->index(0, 1)).center());
        }
        // The handler refers to a counter that lives for one pass of the loop, so the link must
        // end with it.
        QObject::disconnect(link);
        EXPECT_EQ(cellEditor() != nullptr, c.editorOpens) << how << " editing " << c.editing;
        EXPECT_EQ(t.field("activ").asBoolean(), !c.valueChanges) << how << " editing " << c.editing;
        // Toggling the check box puts the dataset into its editing state; merely opening an editor
        // does not.
        EXPECT_EQ(t.isEditing(), c.valueChanges) << how << " editing " << c.editing;
        // The editor closes first and the dataset's change is cancelled next, so the following
        // case finds Albu active again.
        if (cellEditor()) rr::test::sendKey(Qt::Key_Escape);
        if (t.isEditing()) t.cancel();
    }
    // Asks the server directly: the toggled value was cancelled and never stored.
    EXPECT_EQ(serverValue("select activ from salarii0001.personal where nume = 'Albu'"), "t");
}

TEST_F(VeskoGridTest, AlternateRowsAndTheHeightsOfRowsAndTitles)
{
    const QColor alternate(255, 240, 200);
    grid->setAlternateRowColor(alternate);
    grid->setRowsHeight(26);
    grid->setTitleRowHeight(34);
    grid->setTitleButtons(true);
    grid->setDgIndicator(false);
    clickTitle(grid, 1);   // first names, ascending
    // Makes row 4 current, away from rows 0, 1 and 3, whose backgrounds are sampled below and must
    // not carry the selection colour.
    t.setRecNo(5);
    rr::test::settle();

    EXPECT_EQ(grid->rowHeight(0), 26);
    EXPECT_EQ(grid->visualRect(grid->model()->index(3, 0)).top(), 3 * 26);
    EXPECT_EQ(grid->horizontalHeader()->height(), 34);
    // The rows begin directly under the frame and the title row, so a title height that is drawn
    // but not reserved would fail here.
    EXPECT_EQ(grid->viewport()->geometry().top(), grid->frameWidth() + 34);

    // Row 0 on the plain background, row 1 on the alternate one (far from the cells' texts).
    const QImage shown = grid->viewport()->grab().toImage();
    auto background = [&](int row) {
        const QRect cell = grid->visualRect(grid->model()->index(row, 1));
        // Takes a pixel near the right edge at half height, where the short first names do not
        // reach.
        return shown.pixelColor(cell.right() - 4, cell.center().y());
    };
    EXPECT_EQ(background(0), grid->palette().color(QPalette::Base));
    EXPECT_EQ(background(1), alternate);
    EXPECT_EQ(background(3), alternate);
    keepScreenshot(form, "vesko_grid_sorted");

    // Back to what the font needs.
    grid->setAlternateRowColor(QColor());
    grid->setRowsHeight(0);
    grid->setTitleRowHeight(0);
    rr::test::settle();
    EXPECT_FALSE(grid->alternatingRowColors());
    EXPECT_EQ(grid->rowHeight(0), grid->verticalHeader()->defaultSectionSize());
    // Makes sure the default differs from 26, since otherwise the check before it would also pass
    // with the old height kept.
    EXPECT_NE(grid->rowHeight(0), 26);
    EXPECT_EQ(grid->horizontalHeader()->height(), grid->horizontalHeader()->sizeHint().height());
}
