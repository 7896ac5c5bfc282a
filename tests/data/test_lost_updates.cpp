// Two workstations at the same rows: a save never reverts or drops another workstation's
// change without a word. A refused save says so, shows the row as the server holds it, and
// leaves the server as the other workstation left it.

#include "data/Dataset.h"
#include "data/Tdm.h"
#include "ground/Define.h"
#include "ground/Dialogs.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

using namespace rr::data;

namespace {

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The pay lines of section 1 in March 2024, as the company open prepares them (both ids
// named "id") and as designed (the pay line's id also as "idsal").
const char* const kPreparedPayLines =
    "select * from salarii0001.personal as pers, salarii0001.salarizare as sal where (sal.idpers  = pers.id and "
    "sal.anul = 2024 and sal.luna = 3 and idsectie=:idsectie) order by nume, prenume";
const char* const kDesignedPayLines =
    "select sal.id as idsal, pers.*, sal.* from salarii0001.personal as pers, salarii0001.salarizare as sal where "
    "(sal.idpers  = pers.id and sal.anul = :anul and sal.luna = :luna and idsectie=:idsectie) order by nume, prenume";

// qSalarizare with the program's own update statements of the pay lines.
struct PayLines {
    PayLines(Connection& db, const char* sql) : q(&db, "qSalarizare", sql), u("uqSalarizare")
    {
        u.modifySql = rr::ReplaceText(Tdm::payLineModifySql(), ":schema.", "salarii0001.");
        q.setUpdateSql(&u);
        q.paramByName("idsectie") = 1;
        if (auto* p = q.findParam("luna")) *p = 3;
        if (auto* p = q.findParam("anul")) *p = 2024;
        q.open();
    }
    Query q;
    UpdateSql u;
};

class LostUpdateTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { database = std::make_unique<rr::test::TempDatabase>("lostupd"); }
    static void TearDownTestSuite() { database.reset(); }

    void SetUp() override
    {
        here.open(database->params());
        there.open(database->params());
        reset();
    }

    // The company's own tables, two employees of section 1 and their pay lines (Popescu has
    // February's too).
    void reset()
    {
        std::string sql = "drop schema if exists salarii0001 cascade; create schema salarii0001;";
        for (const char* f : {"personal.sql", "salarizare.sql"})
            sql += rr::ReplaceText(readFile(rr::test::sourceDir() + "/sql/tables/" + f), ":schema", "salarii0001");
        here.exec(sql);
        here.exec("insert into salarii0001.personal (id, nume, prenume, marca, idsectie, normaprimar) values"
                  " (1, 'Popescu', 'Ion', '3', 1, 18), (2, 'Albu', 'Dan', null, 1, 18);"
                  "insert into salarii0001.salarizare (idpers, luna, anul, orelucrate, zileco) values"
                  " (1, 3, 2024, 160, 0), (2, 3, 2024, 168, 1), (1, 2, 2024, 150, 0);");
        dialogs.clear();
    }

    // What the server holds, read by the other workstation ("<null>" for a null, "<none>").
    std::string stored(const std::string& sql)
    {
        Result r = there.exec(sql);
        if (r.rows() == 0) return "<none>";
        return r.value(0, 0).value_or("<null>");
    }

    // Every column of a dataset's current row is what the server holds now: a fresh read of
    // the same rows by the other workstation finds the same texts.
    template <class Fresh>
    void expectHoldsServerRow(Dataset& mine, Fresh fresh, const std::string& what)
    {
        ASSERT_FALSE(mine.isEmpty()) << what;
        auto other = fresh();
        Dataset& theirs = *other;
        ASSERT_TRUE(theirs.locate("nume", {mine.field("nume").asString()})) << what;
        ASSERT_EQ(theirs.fieldCount(), mine.fieldCount());
        for (int c = 0; c < mine.fieldCount(); ++c)
            EXPECT_EQ(mine.field(c).text(), theirs.field(c).text()) << what << ": column " << mine.field(c).name();
    }
    std::function<std::unique_ptr<Table>()> freshTable()
    {
        return [this] {
            auto t = std::make_unique<Table>(&there, "tPersonal", "salarii0001.personal", "nume");
            t->open();
            return t;
        };
    }
    std::function<std::unique_ptr<Query>()> freshPayLines(const char* sql)
    {
        return [this, sql] {
            auto p = std::make_unique<Query>(&there, "qSalarizare", sql);
            p->paramByName("idsectie") = 1;
            if (auto* x = p->findParam("luna")) *x = 3;
            if (auto* x = p->findParam("anul")) *x = 2024;
            p->open();
            return p;
        };
    }

    Connection here, there;
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard{&dialogs};
    static std::unique_ptr<rr::test::TempDatabase> database;
};
std::unique_ptr<rr::test::TempDatabase> LostUpdateTest::database;

const std::vector<std::string> kRefused = {kRowChangedMessage};

} // namespace

TEST_F(LostUpdateTest, PlainTableMergesOtherColumnsAndRefusesAChangedOne)
{
    struct Case {
        const char* what;
        const char* who;
        const char* theirColumn;
        std::optional<std::string> theirValue;
        const char* myColumn;
        const char* myValue;
        bool refused;
        const char* storedPrenumeMarca;   // prenume/marca on the server afterwards
    } cases[] = {
        {"the same column", "Popescu", "prenume", "Ionel", "prenume", "Ionut", true, "Ionel/3"},
        {"different columns", "Popescu", "prenume", "Ionel", "marca", "7", false, "Ionel/7"},
        {"the same column, empty when read", "Albu", "marca", "5", "marca", "6", true, "Dan/5"},
        {"the same column, emptied by them", "Popescu", "marca", std::nullopt, "marca", "8", true, "Ion/<null>"},
        {"a column changed and changed back", "Popescu", "prenume", "Ion", "prenume", "Ionut", false, "Ionut/3"},
    };
    for (const auto& c : cases) {
        reset();
        Table mine(&here, "tPersonal", "salarii0001.personal", "nume");
        Table theirs(&there, "tPersonal", "salarii0001.personal", "nume");
        mine.open();
        theirs.open();
        ASSERT_TRUE(mine.locate("nume", {c.who}));
        ASSERT_TRUE(theirs.locate("nume", {c.who}));
        if (std::string(c.what).find("changed back") != std::string::npos) {
            theirs.edit();
            theirs.field("prenume") = "Ionica";
            theirs.post();
        }
        theirs.edit();
        theirs.field(c.theirColumn) = Value(c.theirValue);
        theirs.post();

        int postErrors = 0;
        mine.postError = [&](Dataset& d) {
            ++postErrors;
            EXPECT_TRUE(d.isEditing()) << c.what;
        };
        mine.edit();
        mine.field(c.myColumn) = c.myValue;
        const std::string sql = "select coalesce(prenume, '<null>') || '/' || coalesce(marca, '<null>') from "
                                "salarii0001.personal where nume = '" + std::string(c.who) + "'";
        if (c.refused) {
            EXPECT_THROW(mine.post(), RowChangedError) << c.what;
            EXPECT_EQ(dialogs.texts(), kRefused) << c.what;
            EXPECT_EQ(postErrors, 1) << c.what;
            EXPECT_EQ(mine.state(), DatasetState::Browse) << c.what;
            EXPECT_EQ(stored(sql), c.storedPrenumeMarca) << c.what << ": their change stays";
            expectHoldsServerRow(mine, freshTable(), c.what);
            // Seen their change, the user saves again, and it is stored.
            dialogs.clear();
            mine.edit();
            mine.field(c.myColumn) = c.myValue;
            mine.post();
            EXPECT_TRUE(dialogs.texts().empty()) << c.what;
            EXPECT_EQ(mine.field(c.myColumn).asString(), c.myValue) << c.what;
        } else {
            mine.post();
            EXPECT_TRUE(dialogs.texts().empty()) << c.what;
            EXPECT_EQ(postErrors, 0) << c.what;
            EXPECT_EQ(stored(sql), c.storedPrenumeMarca) << c.what << ": both changes are kept";
            expectHoldsServerRow(mine, freshTable(), c.what);
        }
    }
}

class PayLineTest : public LostUpdateTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PayLineTest, IsRefusedWhenAnythingItRewritesChangedMeanwhile)
{
    struct Case {
        const char* what;
        const char* theirSql;
        bool refused;
        const char* check;      // on the server afterwards
        const char* expected;
    } cases[] = {
        {"the same column", "update salarii0001.salarizare set orelucrate = 100 where idpers = 1 and luna = 3", true,
         "select orelucrate || '/' || zileco from salarii0001.salarizare where idpers = 1 and luna = 3", "100/0"},
        {"another column of the pay line", "update salarii0001.salarizare set zileco = 2 where idpers = 1 and luna = 3",
         true, "select orelucrate || '/' || zileco from salarii0001.salarizare where idpers = 1 and luna = 3", "160/2"},
        {"a column of the employee that the save rewrites",
         "update salarii0001.personal set normaprimar = 20 where id = 1", true,
         "select s.orelucrate || '/' || p.normaprimar from salarii0001.salarizare s join salarii0001.personal p on"
         " p.id = s.idpers where s.idpers = 1 and s.luna = 3",
         "160/20"},
        {"a column of the employee that the save leaves alone",
         "update salarii0001.personal set prenume = 'Ionel' where id = 1", false,
         "select s.orelucrate || '/' || p.prenume from salarii0001.salarizare s join salarii0001.personal p on"
         " p.id = s.idpers where s.idpers = 1 and s.luna = 3",
         "120/Ionel"},
        {"the same employee's line of another month",
         "update salarii0001.salarizare set orelucrate = 1 where idpers = 1 and luna = 2", false,
         "select string_agg(orelucrate::text, '/' order by luna) from salarii0001.salarizare where idpers = 1", "1/120"},
        {"another employee's pay line", "update salarii0001.salarizare set orelucrate = 1 where idpers = 2", false,
         "select string_agg(orelucrate::text, '/' order by idpers) from salarii0001.salarizare where luna = 3",
         "120/1"},
    };
    for (const auto& c : cases) {
        reset();
        PayLines mine(here, GetParam());
        ASSERT_EQ(mine.q.recordCount(), 2);
        ASSERT_TRUE(mine.q.locate("nume", {"Popescu"}));
        there.exec(c.theirSql);
        mine.q.edit();
        mine.q.field("orelucrate") = 120;
        if (c.refused) {
            EXPECT_THROW(mine.q.post(), RowChangedError) << c.what;
            EXPECT_EQ(dialogs.texts(), kRefused) << c.what;
            EXPECT_EQ(mine.q.state(), DatasetState::Browse) << c.what;
        } else {
            mine.q.post();
            EXPECT_TRUE(dialogs.texts().empty()) << c.what;
        }
        EXPECT_EQ(stored(c.check), c.expected) << c.what;
        EXPECT_EQ(mine.q.field("nume").asString(), "Popescu") << c.what;
        expectHoldsServerRow(mine.q, freshPayLines(GetParam()), c.what);
    }
}

TEST_P(PayLineTest, TwoWorkstationsAtTheSameLineThroughTheirDatasets)
{
    PayLines mine(here, GetParam());
    PayLines theirs(there, GetParam());
    ASSERT_TRUE(mine.q.locate("nume", {"Albu"}));
    ASSERT_TRUE(theirs.q.locate("nume", {"Albu"}));
    theirs.q.edit();
    theirs.q.field("orelucrate") = 100;
    theirs.q.post();

    // Mine changes another column; the save would write their hours back to 168.
    mine.q.edit();
    mine.q.field("zileco") = 3;
    EXPECT_THROW(mine.q.post(), RowChangedError);
    EXPECT_EQ(dialogs.texts(), kRefused);
    EXPECT_EQ(mine.q.field("orelucrate").asString(), "100") << "their hours are shown";
    EXPECT_EQ(mine.q.field("zileco").asString(), "1");
    EXPECT_EQ(stored("select orelucrate || '/' || zileco from salarii0001.salarizare where idpers = 2"), "100/1");

    // Typed again over what is now shown, both changes are kept.
    mine.q.edit();
    mine.q.field("zileco") = 3;
    mine.q.post();
    EXPECT_EQ(stored("select orelucrate || '/' || zileco from salarii0001.salarizare where idpers = 2"), "100/3");

    // Their screen is now out of date in turn.
    dialogs.clear();
    theirs.q.edit();
    theirs.q.field("orelucrate") = 90;
    EXPECT_THROW(theirs.q.post(), RowChangedError);
    EXPECT_EQ(dialogs.texts(), kRefused);
    EXPECT_EQ(stored("select orelucrate || '/' || zileco from salarii0001.salarizare where idpers = 2"), "100/3");
}

INSTANTIATE_TEST_SUITE_P(BothTexts, PayLineTest, ::testing::Values(kPreparedPayLines, kDesignedPayLines),
                         [](const auto& info) { return info.index == 0 ? "Prepared" : "Designed"; });

TEST_F(LostUpdateTest, RowDeletedMeanwhileIsRefusedAndLeavesTheDataset)
{
    // A plain table.
    {
        Table mine(&here, "tPersonal", "salarii0001.personal", "nume");
        mine.open();
        ASSERT_TRUE(mine.locate("nume", {"Albu"}));
        there.exec("delete from salarii0001.personal where id = 2");
        int scrolls = 0;
        mine.afterScroll = [&](Dataset&) { ++scrolls; };
        mine.edit();
        mine.field("prenume") = "Dănuț";
        EXPECT_THROW(mine.post(), RowChangedError);
        EXPECT_EQ(dialogs.texts(), kRefused);
        EXPECT_EQ(mine.state(), DatasetState::Browse);
        EXPECT_EQ(mine.recordCount(), 1);
        EXPECT_EQ(mine.field("nume").asString(), "Popescu") << "the next row is current";
        EXPECT_EQ(scrolls, 1);
        EXPECT_EQ(stored("select count(*) from salarii0001.personal"), "1") << "nothing was stored";
    }
    // A pay line: neither the line nor the employee's columns are written.
    dialogs.clear();
    PayLines mine(here, kPreparedPayLines);
    ASSERT_TRUE(mine.q.locate("nume", {"Popescu"}));
    there.exec("delete from salarii0001.salarizare where idpers = 1 and luna = 3");
    mine.q.edit();
    mine.q.field("orelucrate") = 120;
    mine.q.field("normaprimar") = 25;
    EXPECT_THROW(mine.q.post(), RowChangedError);
    EXPECT_EQ(dialogs.texts(), kRefused);
    EXPECT_EQ(mine.q.recordCount(), 0);
    EXPECT_EQ(stored("select count(*) from salarii0001.salarizare where idpers = 1 and luna = 3"), "0");
    EXPECT_EQ(stored("select normaprimar from salarii0001.personal where id = 1"), "18");
}

TEST_F(LostUpdateTest, TheSameUsersNextEditIsNotRefused)
{
    // The server stores texts of its own ("t" for true) and AfterPost rules write to the row
    // (defaults of empty columns): the row comes back as stored each time.
    PayLines mine(here, kDesignedPayLines);
    ASSERT_TRUE(mine.q.locate("nume", {"Popescu"}));
    const long long line = mine.q.field("idsal").asLargeInt();
    mine.q.afterPost = [&](Dataset&) {
        here.execParams("update salarii0001.salarizare set salbrut = 1000 where id = $1 and salbrut = 0", {line});
    };
    Table staff(&here, "tPersonal", "salarii0001.personal", "nume");
    staff.afterPost = [&](Dataset&) { here.exec("update salarii0001.personal set marca = '0' where marca is null"); };
    staff.open();
    ASSERT_TRUE(staff.locate("nume", {"Albu"}));

    struct Step {
        Dataset* ds;
        const char* column;
        Value value;
        const char* shown;   // the column afterwards, as stored
    } steps[] = {
        {&mine.q, "primeste_hrana", true, "t"},
        {&mine.q, "orelucrate", rr::Decimal::parse("120.50").value(), "120.5"},
        {&mine.q, "salbrut", 2000, "2000"},
        {&mine.q, "normaprimar", 20, "20"},
        {&staff, "prenume", "Dănuț", "Dănuț"},
        {&staff, "marca", "12", "12"},
        {&staff, "pensionar", true, "t"},
    };
    for (const auto& s : steps) {
        s.ds->edit();
        s.ds->field(s.column) = s.value;
        s.ds->post();
        EXPECT_EQ(s.ds->field(s.column).asString(), s.shown) << s.column;
    }
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_EQ(stored("select primeste_hrana || '/' || orelucrate || '/' || salbrut from salarii0001.salarizare"
                     " where id = " + std::to_string(line)),
              "true/120.5/2000");
    EXPECT_EQ(stored("select normaprimar from salarii0001.personal where id = 1"), "20");
    EXPECT_EQ(stored("select prenume || '/' || marca || '/' || pensionar from salarii0001.personal where id = 2"),
              "Dănuț/12/true");
    expectHoldsServerRow(mine.q, freshPayLines(kDesignedPayLines), "pay line");
    expectHoldsServerRow(staff, freshTable(), "employee");
}

TEST_F(LostUpdateTest, UpdateStatementsChangeOneRowEachOrNothing)
{
    PayLines mine(here, kPreparedPayLines);
    // Popescu has two pay lines: the second statement finds both.
    mine.u.modifySql = "update salarii0001.personal set prenume = :prenume where id = :OLD_id;"
                       " update salarii0001.salarizare set orelucrate = :orelucrate where idpers = :OLD_id";
    ASSERT_TRUE(mine.q.locate("nume", {"Popescu"}));
    mine.q.edit();
    mine.q.field("prenume") = "Ionut";
    mine.q.field("orelucrate") = 120;
    try {
        mine.q.post();
        FAIL() << "a statement that changes two rows must be refused";
    } catch (const RowChangedError&) {
        FAIL() << "not a row changed meanwhile";
    } catch (const DbError& e) {
        EXPECT_STREQ(e.what(), "uqSalarizare: a statement changed 2 rows instead of one; nothing was saved");
    }
    EXPECT_EQ(mine.q.state(), DatasetState::Edit) << "a failed post keeps what was typed";
    EXPECT_EQ(mine.q.field("prenume").asString(), "Ionut");
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_EQ(stored("select prenume from salarii0001.personal where id = 1"), "Ion") << "the first statement is undone";
    EXPECT_EQ(stored("select string_agg(orelucrate::text, '/' order by luna) from salarii0001.salarizare where idpers = 1"),
              "150/160");
    EXPECT_FALSE(here.inTransaction());
    mine.q.cancel();
}

TEST_F(LostUpdateTest, RefusalUndoesWhatBeforePostBegan)
{
    // As the record rules do: BeforePost opens a transaction and writes beside the row,
    // PostError undoes it, AfterPost commits it.
    here.exec("create table salarii0001.jurnal (text text)");
    Table mine(&here, "tPersonal", "salarii0001.personal", "nume");
    mine.beforePost = [&](Dataset&) {
        here.begin();
        here.exec("insert into salarii0001.jurnal values ('saved')");
    };
    mine.postError = [&](Dataset&) { here.rollback(); };
    mine.afterPost = [&](Dataset&) { here.commit(); };
    mine.open();
    ASSERT_TRUE(mine.locate("nume", {"Popescu"}));
    there.exec("update salarii0001.personal set marca = '9' where id = 1");
    mine.edit();
    mine.field("marca") = "4";
    EXPECT_THROW(mine.post(), RowChangedError);
    EXPECT_FALSE(here.inTransaction());
    EXPECT_EQ(stored("select count(*) from salarii0001.jurnal"), "0");
    EXPECT_EQ(mine.field("marca").asString(), "9");
    mine.edit();
    mine.field("marca") = "4";
    mine.post();
    EXPECT_EQ(stored("select count(*) || '/' || max(p.marca) from salarii0001.jurnal, salarii0001.personal p"
                     " where p.id = 1"),
              "1/4");
}

TEST_F(LostUpdateTest, ASaveWaitsForAnotherWorkstationsUnfinishedChange)
{
    // The other workstation has changed the row and not yet committed: the save waits for
    // it and then compares with what it committed, instead of writing over it.
    struct Case {
        const char* what;
        const char* myColumn;
        Value myValue;
        const char* theirSql;
        const char* check;
        const char* expected;
    } cases[] = {
        {"plain table", "prenume", "Ionut", "update salarii0001.personal set prenume = 'Ionel' where id = 1",
         "select prenume from salarii0001.personal where id = 1", "Ionel"},
        {"pay line", "orelucrate", 120, "update salarii0001.salarizare set orelucrate = 100 where idpers = 1 and luna = 3",
         "select orelucrate from salarii0001.salarizare where idpers = 1 and luna = 3", "100"},
    };
    const std::string herePid = *here.exec("select pg_backend_pid()").scalar();
    Connection watcher;
    watcher.open(database->params());
    for (const auto& c : cases) {
        reset();
        Table table(&here, "tPersonal", "salarii0001.personal", "nume");
        PayLines lines(here, kPreparedPayLines);
        Dataset& mine = std::string(c.what) == "pay line" ? static_cast<Dataset&>(lines.q) : table;
        mine.open();
        ASSERT_TRUE(mine.locate("nume", {"Popescu"}));
        mine.edit();
        mine.field(c.myColumn) = c.myValue;

        there.begin();
        there.exec(c.theirSql);
        bool refused = false;
        std::exception_ptr failure;
        std::thread save([&] {
            try {
                mine.post();
            } catch (const RowChangedError&) {
                refused = true;
            } catch (...) {
                failure = std::current_exception();
            }
        });
        bool waiting = false;
        for (int i = 0; i < 1000 && !waiting; ++i) {
            waiting = watcher
                          .execParams("select count(*) from pg_stat_activity where pid = $1::int and"
                                      " wait_event_type = 'Lock'",
                                      {herePid})
                          .scalar() == "1";
            if (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        there.commit();
        save.join();
        EXPECT_TRUE(waiting) << c.what << ": the save waited for the other transaction";
        EXPECT_FALSE(failure) << c.what;
        EXPECT_TRUE(refused) << c.what;
        EXPECT_EQ(stored(c.check), c.expected) << c.what;
    }
}

TEST_F(LostUpdateTest, ATableWithoutKeyIsFoundByAllItsColumns)
{
    // Without a key a row is known only by its values: any change to it meanwhile refuses the
    // save, and of two rows alike only the one edited is written.
    here.exec("create table salarii0001.note (cod text, denumire text);"
              "insert into salarii0001.note values ('A', 'Prima'), ('A', 'Prima'), ('B', 'Doua')");
    Table mine(&here, "tNote", "salarii0001.note", "cod");
    mine.open();
    ASSERT_TRUE(mine.locate("cod", {"A"}));
    mine.edit();
    mine.field("denumire") = "Intai";
    mine.post();
    EXPECT_EQ(stored("select string_agg(denumire, ',' order by denumire) from salarii0001.note where cod = 'A'"),
              "Intai,Prima");
    EXPECT_EQ(mine.field("denumire").asString(), "Intai");

    ASSERT_TRUE(mine.locate("cod", {"B"}));
    there.exec("update salarii0001.note set cod = 'C' where cod = 'B'");
    mine.edit();
    mine.field("denumire") = "Secunda";
    EXPECT_THROW(mine.post(), RowChangedError);
    EXPECT_EQ(dialogs.texts(), kRefused);
    EXPECT_TRUE(mine.locate("cod", {"C"})) << "the rows were read again";
    EXPECT_FALSE(mine.locate("cod", {"B"}));
    EXPECT_EQ(stored("select denumire from salarii0001.note where cod = 'C'"), "Doua");
}
