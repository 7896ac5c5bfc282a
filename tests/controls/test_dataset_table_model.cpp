// The Qt model over a dataset: rows and headers as the dataset has them, edits through the
// dataset (its events fire, the server gets the row), refusals reported, and the model
// following the dataset's changes.

#include "controls/DatasetTableModel.h"
#include "ControlsDatabase.h"
#include "ground/Dialogs.h"
#include "WidgetTesting.h"
#include "data/DbError.h"

#include <QTableView>

using namespace rr::controls;
using rr::data::Table;

class DatasetTableModelTest : public rr::test::ControlsDatabaseTest {};

namespace {
DatasetColumn col(const char* field, const char* title = "")
{
    DatasetColumn c;
    c.field = field;
    c.title = title;
    return c;
}
} // namespace

TEST_F(DatasetTableModelTest, RowsAndHeadersComeFromTheDataset)
{
    Table t(&db, "tPersonal", "salarii0001.personal", "nume, prenume");
    t.open();
    DatasetTableModel all(&t);
    EXPECT_EQ(all.rowCount(), 8);
    EXPECT_EQ(all.columnCount(), t.fieldCount());
    EXPECT_EQ(all.headerData(1, Qt::Horizontal).toString(), "nume");

    DatasetTableModel some(&t, {col("nume", "Nume"), col("datanasterii", "Data nasterii"), col("activ")});
    EXPECT_EQ(some.columnCount(), 3);
    EXPECT_EQ(some.headerData(0, Qt::Horizontal).toString(), "Nume");
    EXPECT_EQ(some.headerData(2, Qt::Horizontal).toString(), "activ");
    struct Cell {
        int row, column, role;
        QVariant value;
    } cells[] = {
        {0, 0, Qt::DisplayRole, "Albu"},
        {0, 1, Qt::DisplayRole, "1/5/1980"},          // the program's date format
        {2, 1, Qt::DisplayRole, "31/12/1999"},
        {1, 1, Qt::DisplayRole, ""},                  // empty date
        {0, 2, Qt::CheckStateRole, int(Qt::Checked)},
        {1, 2, Qt::CheckStateRole, int(Qt::Unchecked)},
    };
    for (const auto& c : cells)
        EXPECT_EQ(some.data(some.index(c.row, c.column), c.role).toString(), c.value.toString()) << c.row << "," << c.column;
    // Reading never moves the dataset.
    EXPECT_EQ(t.recNo(), 1);
}

TEST_F(DatasetTableModelTest, EditsGoThroughTheDatasetAndItsRules)
{
    Table t(&db, "tPersonal", "salarii0001.personal", "nume, prenume");
    int posts = 0;
    t.beforePost = [&posts](rr::data::Dataset& ds) {
        ++posts;
        ds.field("prenume").setValue(ds.field("prenume").asString() + "!");
    };
    t.open();
    DatasetTableModel m(&t, {col("nume"), col("prenume"), col("datanasterii"), col("activ")});
    ASSERT_TRUE(m.setData(m.index(2, 1), "Ionel"));
    EXPECT_EQ(t.recNo(), 3);
    EXPECT_TRUE(t.isEditing());
    EXPECT_EQ(m.data(m.index(2, 1)).toString(), "Ionel");   // the row shows what was typed
    ASSERT_TRUE(m.setData(m.index(2, 2), "2/3/2001"));
    ASSERT_TRUE(m.setData(m.index(2, 3), int(Qt::Unchecked), Qt::CheckStateRole));
    ASSERT_TRUE(m.submit());
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(serverValue("select prenume || ' ' || datanasterii || ' ' || activ from salarii0001.personal where nume = 'Pop'"),
              "Ionel! 2001-03-02 false");
    // An emptied date becomes null.
    ASSERT_TRUE(m.setData(m.index(2, 2), ""));
    ASSERT_TRUE(m.submit());
    EXPECT_EQ(serverValue("select coalesce(datanasterii::text, 'null') from salarii0001.personal where nume = 'Pop'"), "null");
}

TEST_F(DatasetTableModelTest, RefusedEditsAreReportedAndTheRowStaysInEdit)
{
    Table t(&db, "tPersonal", "salarii0001.personal", "nume, prenume");
    t.open();
    DatasetTableModel m(&t, {col("nume"), col("marca"), col("datanasterii")});
    int failures = 0;
    QObject::connect(&m, &DatasetTableModel::editFailed, [&failures] { ++failures; });
    EXPECT_FALSE(m.setData(m.index(0, 2), "31/2/2020x"));
    EXPECT_EQ(failures, 1);
    ASSERT_TRUE(m.setData(m.index(0, 1), "-5"));         // the server's check refuses it
    EXPECT_FALSE(m.submit());
    EXPECT_EQ(failures, 2);
    EXPECT_TRUE(t.isEditing());
    EXPECT_EQ(serverValue("select marca from salarii0001.personal where nume = 'Albu'"), "1");
    // Moving away posts the row again and is refused the same way: the dataset stays.
    EXPECT_FALSE(m.moveToRow(3));
    EXPECT_EQ(failures, 3);
    EXPECT_EQ(t.recNo(), 1);
    m.revert();
    EXPECT_FALSE(t.isEditing());
    EXPECT_TRUE(m.moveToRow(3));
    EXPECT_EQ(t.recNo(), 4);

    // A rule that aborts quietly.
    t.beforeEdit = [](rr::data::Dataset&) { throw rr::data::Abort(); };
    EXPECT_FALSE(m.setData(m.index(0, 1), "9"));
    EXPECT_EQ(failures, 3);
}

// A save refused because another workstation changed the row meanwhile is said once, by the
// dataset layer (which reads the row again), not a second time by the grid.
TEST_F(DatasetTableModelTest, AStaleSaveIsToldOnceAndShowsTheStoredRow)
{
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard(&dialogs);
    Table t(&db, "tPersonal", "salarii0001.personal", "nume, prenume");
    t.open();
    DatasetTableModel m(&t, {col("nume"), col("marca")});
    int failures = 0;
    QObject::connect(&m, &DatasetTableModel::editFailed, [&failures] { ++failures; });
    rr::data::Connection other;
    other.open(database()->params());
    other.exec("update salarii0001.personal set marca = 11 where nume = 'Albu'");   // another workstation
    ASSERT_TRUE(m.setData(m.index(0, 1), "21"));
    EXPECT_FALSE(m.submit());
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{rr::data::kRowChangedMessage});
    EXPECT_FALSE(t.isEditing());
    EXPECT_EQ(m.data(m.index(0, 1), Qt::DisplayRole).toString(), "11") << "the row as stored";
    EXPECT_EQ(serverValue("select marca from salarii0001.personal where nume = 'Albu'"), "11");
}

TEST_F(DatasetTableModelTest, FollowsTheDatasetsChanges)
{
    Table t(&db, "tPersonal", "salarii0001.personal", "nume, prenume");
    DatasetTableModel m(&t, {col("nume")});
    EXPECT_EQ(m.rowCount(), 0);   // closed
    int resets = 0, moves = 0;
    QObject::connect(&m, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    QObject::connect(&m, &DatasetTableModel::currentRowChanged, [&moves] { ++moves; });
    struct Step {
        const char* what;
        std::function<void()> act;
        int rows;
        int current;
    } steps[] = {
        {"open", [&] { t.open(); }, 8, 0},
        {"filter", [&] { t.setFilter("nume = 'Pop*'"); t.setFiltered(true); }, 3, 0},
        {"last", [&] { t.last(); }, 3, 2},
        {"append", [&] { t.append(); t.field("nume").setValue("Popovici"); }, 4, 3},
        {"post", [&] { t.post(); }, 4, 3},
        {"no filter", [&] { t.setFiltered(false); }, 9, -2},
        {"delete", [&] { t.first(); t.remove(); }, 8, 0},
        {"close", [&] { t.close(); }, 0, -1},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(m.rowCount(), s.rows) << s.what;
        if (s.current != -2) {
            EXPECT_EQ(m.currentRow(), s.current) << s.what;
        }
        if (s.current >= 0) {
            EXPECT_EQ(m.data(m.index(s.current, 0)).toString().toStdString(), t.field("nume").asString()) << s.what;
        }
    }
    EXPECT_GE(resets, 6);
    EXPECT_GE(moves, 1);
}

TEST_F(DatasetTableModelTest, AViewAndTheDatasetShareTheCurrentRow)
{
    Table t(&db, "tPersonal", "salarii0001.personal", "nume, prenume");
    t.open();
    rr::test::app();
    QTableView view;
    DatasetTableModel m(&t, {col("nume"), col("prenume")});
    view.setModel(&m);
    followDataset(&view, &m);
    int scrolls = 0;
    t.afterScroll = [&scrolls](rr::data::Dataset&) { ++scrolls; };
    view.setCurrentIndex(m.index(4, 1));
    EXPECT_EQ(t.recNo(), 5);
    EXPECT_EQ(scrolls, 1);
    t.locate("nume", {"Stan"});
    EXPECT_EQ(view.currentIndex().row(), 5);
    EXPECT_EQ(view.currentIndex().column(), 1);
}

TEST_F(DatasetTableModelTest, ADatasetDestroyedFirstLeavesTheModelEmpty)
{
    auto t = std::make_unique<Table>(&db, "tPersonal", "salarii0001.personal");
    t->open();
    DatasetTableModel m(t.get());
    EXPECT_EQ(m.rowCount(), 8);
    t.reset();
    EXPECT_EQ(m.dataset(), nullptr);
    EXPECT_EQ(m.rowCount(), 0);
}
