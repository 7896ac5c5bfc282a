// The dataset layer against a real server: statements, parameters, rows, events, errors.

#include "data/DataRoutines.h"
#include "data/Dataset.h"
#include "data/FilterExpression.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <cstdlib>
#include <memory>

using namespace rr::data;

namespace {

class DatasetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        database = std::make_unique<rr::test::TempDatabase>("dataset");
    }
    static void TearDownTestSuite() { database.reset(); }

    void SetUp() override
    {
        db.open(database->params());
        db.exec("drop schema if exists salarii0001 cascade; create schema salarii0001;"
                "create table salarii0001.personal (id serial primary key, nume text not null, prenume text,"
                " marca integer, salariul numeric(12,2), activ boolean, datanasterii date, idsectie integer,"
                " constraint marca_pozitiva check (marca is null or marca >= 0));"
                "insert into salarii0001.personal (nume, prenume, marca, salariul, activ, datanasterii, idsectie) values"
                " ('Popescu', 'Ion', 3, 4500.00, true, '1980-05-01', 1),"
                " ('Ionescu', 'Maria', 1, 3700.50, false, null, 2),"
                " ('ștefănescu', 'Ana', 2, null, true, '1999-12-31', 1),"
                " ('Albu', 'Dan', 4, 4050, null, null, 2);");
    }

    Connection db;
    static std::unique_ptr<rr::test::TempDatabase> database;
};
std::unique_ptr<rr::test::TempDatabase> DatasetTest::database;

std::vector<std::string> column(Dataset& ds, const char* name)
{
    std::vector<std::string> out;
    for (ds.first(); !ds.eof(); ds.next()) out.push_back(ds.field(name).asString());
    return out;
}

} // namespace

TEST(SqlParsing, ParametersAreFoundOnlyOutsideQuotedParts)
{
    struct Case {
        const char* sql;
        const char* text;
        std::vector<std::string> params;
    } cases[] = {
        {"select * from t where a = :a and b = :b", "select * from t where a = $1 and b = $2", {"a", "b"}},
        {"x = :luna or y = :LUNA", "x = $1 or y = $1", {"luna"}},
        {"select 'it'':x', \"a:b\" from t where c = :c", "select 'it'':x', \"a:b\" from t where c = $1", {"c"}},
        {"select a::int, b from t", "select a::int, b from t", {}},
        {"do $$ begin x := 1; end $$", "do $$ begin x := 1; end $$", {}},
        {"select $body$ :x $body$, :y", "select $body$ :x $body$, $1", {"y"}},
        {"select 1 -- :x\n, :z", "select 1 -- :x\n, $1", {"z"}},
        {"select /* :x */ :OLD_id", "select /* :x */ $1", {"OLD_id"}},
        {"select E'\\':x', :q", "select E'\\':x', $1", {"q"}},
        {"select a[1:2] from t", "select a[1:2] from t", {}},
    };
    for (const auto& c : cases) {
        auto st = parseSqlWithParams(c.sql);
        ASSERT_EQ(st.size(), 1u) << c.sql;
        EXPECT_EQ(st[0].text, c.text) << c.sql;
        EXPECT_EQ(st[0].params, c.params) << c.sql;
    }
    auto two = parseSqlWithParams("update a set x = :x where id = :OLD_id; update b set y = :y where id = :OLD_id;\n");
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1].text, " update b set y = $1 where id = $2");
    EXPECT_EQ(two[1].params, (std::vector<std::string>{"y", "OLD_id"}));
    EXPECT_EQ(splitSqlStatements("create function f() returns int as $$ select 1; $$ language sql; select ';';").size(), 2u);
}

// The program's sessions never compile their statements (jit off, whatever the server's
// setting), and the options of PGOPTIONS and of the connection's own words still reach the
// server, after it.
TEST_F(DatasetTest, SessionsRunWithoutJitAndKeepTheOptionsGiven)
{
    EXPECT_EQ(db.exec("show jit").text(0, 0), "off");
    struct Case {
        const char* env;        // PGOPTIONS, or null
        const char* extra;      // the connection's own "options", or null
        const char* jit;
        const char* workMem;
    };
    const Case cases[] = {
        {nullptr, nullptr, "off", nullptr},
        {"-c work_mem=5MB", nullptr, "off", "5MB"},
        {nullptr, "-c work_mem=6MB", "off", "6MB"},
        {"-c work_mem=5MB", "-c jit=on", "on", "5MB"},
    };
    const char* before = std::getenv("PGOPTIONS");
    const std::string saved = before ? before : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.env ? c.env : "-") + " / " + (c.extra ? c.extra : "-"));
        if (c.env) ::setenv("PGOPTIONS", c.env, 1);
        else ::unsetenv("PGOPTIONS");
        ConnectionParams p = database->params();
        if (c.extra) p.extra.emplace_back("options", c.extra);
        Connection other;
        other.open(p);
        EXPECT_EQ(other.exec("show jit").text(0, 0), c.jit);
        if (c.workMem) {
            EXPECT_EQ(other.exec("show work_mem").text(0, 0), c.workMem);
        }
    }
    if (before) ::setenv("PGOPTIONS", saved.c_str(), 1);
    else ::unsetenv("PGOPTIONS");
}

TEST_F(DatasetTest, ScriptRunsAsOneTextAndValuesGoBound)
{
    // A script with several statements, colons and a function body reaches the server as written.
    ReadOnlyQuery qry(&db, "qry");
    qry.setSql("create temp table s (v text); insert into s values (':schema.x'), ('a:b');"
               "create function pg_temp.f() returns int language plpgsql as $$ declare x int; begin x := 2; return x; end $$;"
               "select v, pg_temp.f() as f from s order by v");
    qry.open();
    ASSERT_EQ(qry.recordCount(), 2);
    EXPECT_EQ(qry.field("v").asString(), ":schema.x");
    EXPECT_EQ(qry.field("f").asInteger(), 2);
    qry.close();

    // Apostrophes and backslashes travel unchanged as parameters.
    Query q(&db, "q", "select :t as t, :n as n, :d::date as d, :b::boolean as b, :m::numeric as m");
    const std::string awkward = "it's a \\path\\ 'quoted' ; -- not a comment";
    q.paramByName("t") = awkward;
    q.paramByName("n") = 42;
    q.paramByName("d") = Date{2024, 2, 29};
    q.paramByName("b") = true;
    q.paramByName("m") = rr::Decimal::parse("1234.5678").value();
    q.open();
    EXPECT_EQ(q.field("t").asString(), awkward);
    EXPECT_EQ(q.field("n").asInteger(), 42);
    EXPECT_EQ(q.field("d").asDate(), (Date{2024, 2, 29}));
    EXPECT_TRUE(q.field("b").asBoolean());
    EXPECT_EQ(q.field("m").asDecimal().toString(), "1234.5678");

    // A changed text keeps the values of parameters that keep their names.
    q.setSql("select :n + 1 as n1, :other as o");
    q.open();
    EXPECT_EQ(q.field("n1").asInteger(), 43);
    EXPECT_TRUE(q.field("o").isNull());
}

TEST_F(DatasetTest, ServerErrorsCarryTheServersMessageAndTransactionsUndo)
{
    try {
        db.exec("select * from no_such_table");
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_NE(std::string(e.what()).find("relation \"no_such_table\" does not exist"), std::string::npos) << e.what();
        EXPECT_EQ(e.sqlState(), "42P01");
    }
    {
        Transaction tx(db);
        db.exec("delete from salarii0001.personal");
        {
            Transaction inner(db);
            db.exec("insert into salarii0001.personal (nume) values ('X')");
        } // inner rolled back to its savepoint
        EXPECT_EQ(db.exec("select count(*) from salarii0001.personal").scalar(), "0");
    } // whole transaction rolled back
    EXPECT_EQ(db.exec("select count(*) from salarii0001.personal").scalar(), "4");
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(DatasetTest, RolledBackStepsLeaveNoSavepointBehind)
{
    // A search that tries a thousand steps inside one transaction, each rolled back.
    Transaction tx(db);
    for (int i = 0; i < 1000; ++i) {
        Transaction step(db);
        db.exec("insert into salarii0001.personal (nume) values ('X')");
    }
    EXPECT_EQ(db.transactionDepth(), 1);
    EXPECT_EQ(db.exec("select count(*) from salarii0001.personal").scalar(), "4");
    // No savepoint of the steps is left: rolling back to one is refused by the server.
    EXPECT_THROW(db.exec("rollback to savepoint rr_sp_1"), DbError);
}

TEST_F(DatasetTest, SavepointsSentWithTheNextStatementUndoAndKeepAsSentAtOnce)
{
    const std::string insert = "insert into salarii0001.personal (nume, marca) values ($1, $2)";
    auto count = [&] { return db.execParams("select count(*) from salarii0001.personal", {}).scalar().value(); };
    {
        Transaction tx(db);
        // A step kept, one refused by the server inside the same round trip as its savepoint,
        // and the transaction goes on.
        {
            Transaction step(db);
            db.execParams(insert, {Value("A"), Value(10)});
            step.commit();
        }
        {
            Transaction step(db);
            try {
                db.execParams(insert, {Value("B"), Value(-1)});
                FAIL() << "no error";
            } catch (const DbError& e) {
                EXPECT_EQ(e.sqlState(), "23514") << e.what();
            }
        }
        EXPECT_EQ(count(), "5");
        // A script that does not parse, inside a step: its savepoint was sent before it.
        {
            Transaction step(db);
            EXPECT_THROW(db.exec("selec 1"), DbError);
        }
        EXPECT_EQ(count(), "5");
        // Steps in which nothing ran, kept and given up.
        {
            Transaction step(db);
            step.commit();
        }
        {
            Transaction step(db);
        }
        // An inner step kept, then its outer step given up: both rows go.
        {
            Transaction outer(db);
            db.execParams(insert, {Value("C"), Value(11)});
            {
                Transaction inner(db);
                db.execParams(insert, {Value("D"), Value(12)});
                inner.commit();
            }
            EXPECT_EQ(count(), "7");
        }
        EXPECT_EQ(count(), "5");
        // An inner step given up before anything ran in it, inside a step kept.
        {
            Transaction outer(db);
            {
                Transaction inner(db);
            }
            db.execParams(insert, {Value("E"), Value(13)});
            outer.commit();
        }
        // The savepoint of a step is on the server once a statement ran in it.
        db.begin();
        db.execParams("update salarii0001.personal set prenume = 'x' where marca = $1", {Value(13)});
        db.exec("rollback to savepoint rr_sp_1");
        db.commit();
        EXPECT_EQ(db.execParams("select prenume from salarii0001.personal where marca = $1", {Value(13)}).scalar(),
                  std::nullopt);
        EXPECT_EQ(db.transactionDepth(), 1);
        tx.commit();
    }
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(count(), "6");
    EXPECT_EQ(db.exec("select string_agg(nume, ',' order by marca) from salarii0001.personal where marca >= 10").scalar(),
              "A,E");
    // A failed transaction: a step begun in it is refused at once, as before.
    db.begin();
    EXPECT_THROW(db.exec("select 1/0"), DbError);
    EXPECT_THROW(db.begin(), DbError);
    db.rollback();
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(DatasetTest, StatementsSentTogetherRunInOrderAndStopAtTheFirstRefusal)
{
    const std::string insert = "insert into salarii0001.personal (nume, marca) values ($1, $2) returning marca";
    auto count = [&] { return db.exec("select count(*) from salarii0001.personal").scalar().value(); };
    {
        Transaction tx(db);
        auto r = db.execParamsTogether({{insert, {Value("A"), Value(10)}}, {insert, {Value("B"), Value(11)}}});
        ASSERT_EQ(r.size(), 2u);
        EXPECT_EQ(r[0].scalar(), "10");
        EXPECT_EQ(r[1].scalar(), "11");
        {
            Transaction step(db);
            try {
                db.execParamsTogether({{insert, {Value("C"), Value(12)}},
                                       {insert, {Value("D"), Value(-1)}},
                                       {insert, {Value("E"), Value(13)}}});
                FAIL() << "no error";
            } catch (const DbError& e) {
                EXPECT_EQ(e.sqlState(), "23514") << e.what();
            }
        }
        EXPECT_EQ(count(), "6");
        EXPECT_EQ(db.exec("select count(*) from salarii0001.personal where marca in (12, 13)").scalar(), "0");
        tx.commit();
    }
    EXPECT_EQ(count(), "6");
    // Outside a transaction a refusal undoes them all; the connection goes on.
    EXPECT_THROW(db.execParamsTogether({{insert, {Value("F"), Value(20)}}, {insert, {Value("G"), Value(-2)}}}), DbError);
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(count(), "6");
}

namespace {

// The statements the server holds prepared for this session.
long long serverPrepared(Connection& db)
{
    return std::stoll(db.execParams("select count(*) from pg_prepared_statements", {}).scalar().value());
}

} // namespace

TEST_F(DatasetTest, KeptStatementsArePreparedOnceAndGiveWhatUnnamedOnesGive)
{
    const std::string select = "select nume, salariul from salarii0001.personal where marca = $1";
    struct Case {
        Value marca;
        std::optional<std::string> nume;
    } cases[] = {{Value(3), "Popescu"}, {Value(1), "Ionescu"}, {Value(), std::nullopt}, {Value(std::string("2")), "ștefănescu"},
                 {Value(7), std::nullopt}};
    for (const auto& c : cases) {
        Result kept = db.execPrepared(select, {c.marca});
        Result unnamed = db.execParams(select, {c.marca});
        ASSERT_EQ(kept.rows(), unnamed.rows());
        EXPECT_EQ(kept.rows() ? kept.value(0, 0) : std::nullopt, c.nume);
        for (int i = 0; i < kept.rows(); ++i)
            for (int k = 0; k < kept.columns(); ++k) {
                EXPECT_EQ(kept.value(i, k), unnamed.value(i, k));
                EXPECT_EQ(kept.columnTable(k), unnamed.columnTable(k));
                EXPECT_EQ(kept.columnType(k), unnamed.columnType(k));
            }
    }
    // One a text and types of values: a whole number is one, a text and a null (both of a type
    // the server infers) another.
    EXPECT_EQ(db.preparedCount(), 2u);
    EXPECT_EQ(serverPrepared(db), 2);
    EXPECT_EQ(db.execParams("select count(*) from pg_prepared_statements where statement = $1", {select}).scalar(), "2");

    // Refusals as an unnamed statement's: one that does not parse is not kept, one the table
    // refuses is, and the connection goes on.
    const std::string insert = "insert into salarii0001.personal (nume, marca) values ($1, $2) returning id";
    try {
        db.execPrepared("selec nume from salarii0001.personal where marca = $1", {Value(1)});
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.sqlState(), "42601") << e.what();
    }
    for (int marca : {-1, 9}) {
        try {
            db.execPrepared(insert, {Value("X"), Value(marca)});
            EXPECT_EQ(marca, 9);
        } catch (const DbError& e) {
            EXPECT_EQ(marca, -1);
            EXPECT_EQ(e.sqlState(), "23514") << e.what();
        }
    }
    EXPECT_EQ(db.preparedCount(), 3u);
    EXPECT_EQ(serverPrepared(db), 3);
    EXPECT_EQ(db.exec("select count(*) from salarii0001.personal where nume = 'X'").scalar(), "1");

    // Together with unnamed ones in one round trip, the same text twice prepared once.
    auto r = db.execParamsTogether({{insert, {Value("Y"), Value(10)}, true},
                                    {"update salarii0001.personal set prenume = 'y' where marca = $1", {Value(10)}},
                                    {insert, {Value("Z"), Value(11)}, true},
                                    {select, {Value(10)}, true}});
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[1].affectedRows(), 1);
    EXPECT_EQ(r[3].value(0, 0), "Y");
    EXPECT_EQ(db.preparedCount(), 3u);
    EXPECT_EQ(serverPrepared(db), 3);

    // A failed transaction: neither a kept statement nor a new one runs, none is kept, and
    // after the rollback both run.
    db.begin();
    EXPECT_THROW(db.exec("select 1/0"), DbError);
    for (const std::string& sql : {select, std::string("select prenume from salarii0001.personal where marca = $1")}) {
        try {
            db.execPrepared(sql, {Value(10)});
            FAIL() << "no error";
        } catch (const DbError& e) {
            EXPECT_EQ(e.sqlState(), "25P02") << e.what();
        }
    }
    db.rollback();
    EXPECT_EQ(db.preparedCount(), 3u);
    EXPECT_EQ(serverPrepared(db), 3);
    EXPECT_EQ(db.execPrepared(select, {Value(10)}).scalar(), "Y");
    EXPECT_EQ(db.execPrepared("select prenume from salarii0001.personal where marca = $1", {Value(10)}).scalar(), "y");

    // A new session holds none.
    db.close();
    db.open(database->params());
    EXPECT_EQ(db.preparedCount(), 0u);
    EXPECT_EQ(serverPrepared(db), 0);
    EXPECT_EQ(db.execPrepared(select, {Value(11)}).scalar(), "Z");
}

TEST_F(DatasetTest, KeptStatementsFollowTheTablesAndNeverOutliveTheirDeallocation)
{
    const std::string insert = "insert into salarii0001.personal (nume, marca) values ($1, $2) returning *";
    const std::string named = "insert into salarii0001.personal (nume, marca) values ($1, $2) returning nume, prenume";
    auto count = [&](int marca) {
        return db.execParams("select count(*) from salarii0001.personal where marca = $1", {Value(marca)}).scalar().value();
    };
    db.execPrepared(insert, {Value("A"), Value(10)});
    db.execPrepared(named, {Value("B"), Value(11)});

    // Another workstation changes the table.
    Connection other;
    other.open(database->params());
    other.exec("alter table salarii0001.personal add column nou integer default 7");
    // Columns named: the statement is as it was.
    EXPECT_EQ(db.execPrepared(named, {Value("C"), Value(12)}).columns(), 2);
    // Every column: outside a transaction it is prepared again and runs once.
    Result r = db.execPrepared(insert, {Value("D"), Value(13)});
    EXPECT_EQ(r.value(0, r.columnIndex("nou")), "7");
    EXPECT_EQ(count(13), "1");
    // Inside one the server's refusal stands; the next call prepares it afresh.
    other.exec("alter table salarii0001.personal alter column prenume type varchar(40)");
    db.begin();
    try {
        db.execPrepared(named, {Value("E"), Value(14)});
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.sqlState(), "0A000") << e.what();
    }
    db.rollback();
    EXPECT_EQ(count(14), "0");
    db.begin();
    db.execPrepared(named, {Value("E"), Value(14)});
    db.commit();
    EXPECT_EQ(count(14), "1");

    // A script of this connection that changes a table lets them all go; so does the rollback
    // of the transaction it ran in, for what was prepared in it.
    db.begin();
    db.exec("alter table salarii0001.personal add column doi integer default 2");
    EXPECT_EQ(db.preparedCount(), 0u);
    EXPECT_GE(db.execPrepared(insert, {Value("F"), Value(15)}).columnIndex("doi"), 0);
    EXPECT_GE(db.execPrepared(insert, {Value("F"), Value(16)}).columnIndex("doi"), 0);
    EXPECT_EQ(db.preparedCount(), 1u);
    db.rollback();
    EXPECT_EQ(db.preparedCount(), 0u);
    db.begin();
    r = db.execPrepared(insert, {Value("G"), Value(17)});
    EXPECT_EQ(r.columnIndex("doi"), -1);
    db.commit();
    EXPECT_EQ(count(15) + count(16) + count(17), "001");

    // Deallocated by a script: never named again.
    db.execPrepared(named, {Value("H"), Value(18)});
    db.exec("deallocate all");
    EXPECT_EQ(db.preparedCount(), 0u);
    db.begin();
    db.execPrepared(named, {Value("I"), Value(19)});
    db.commit();
    // Deallocated behind the connection's back: outside a transaction prepared again.
    PQclear(PQexec(db.raw(), "deallocate all"));
    EXPECT_EQ(db.execPrepared(named, {Value("J"), Value(20)}).value(0, 0), "J");
    EXPECT_EQ(count(18) + count(19) + count(20), "111");
    EXPECT_EQ(serverPrepared(db), long(db.preparedCount()));
}

TEST_F(DatasetTest, KeptStatementsAreBoundedAndTheLeastUsedGo)
{
    const auto text = [](int i) { return "select $1::int + " + std::to_string(i); };
    const int many = int(Connection::kPreparedKept) + 20;
    for (int i = 0; i < many; ++i) EXPECT_EQ(db.execPrepared(text(i), {Value(1)}).scalar(), std::to_string(i + 1));
    EXPECT_EQ(db.preparedCount(), Connection::kPreparedKept);
    EXPECT_LE(serverPrepared(db), long(Connection::kPreparedKept + 8));
    // Inside a long transaction more texts than room: each still runs, the server's count stays bounded.
    db.begin();
    for (int i = many; i < 4 * many; ++i) EXPECT_EQ(db.execPrepared(text(i), {Value(2)}).scalar(), std::to_string(i + 2));
    EXPECT_LE(serverPrepared(db), long(3 * Connection::kPreparedKept));
    db.commit();
    db.execPrepared(text(0), {Value(3)});
    EXPECT_LE(serverPrepared(db), long(Connection::kPreparedKept + 8));
    EXPECT_EQ(db.preparedCount(), Connection::kPreparedKept);
    // The one used all along stays kept.
    const std::string often = "select $1::int * 2";
    for (int i = 0; i < many; ++i) {
        db.execPrepared(often, {Value(i)});
        db.execPrepared(text(1000 + i), {Value(i)});
    }
    EXPECT_EQ(db.execParams("select count(*) from pg_prepared_statements where statement = $1", {often}).scalar(), "1");
}

TEST_F(DatasetTest, ARowHandedOverByARuleIsTheRowShownAndOthersAreNot)
{
    Table t(&db, "tPersonal", "salarii0001.personal", "nume");
    t.open();
    t.locate("nume", {Value("Albu")});
    const Oid table = t.fieldDefs()[0].table;
    ASSERT_NE(table, 0u);
    // Not one row, and not the table's row: nothing changes.
    t.takeStoredRow(db.exec("update salarii0001.personal set prenume = 'Z' where marca > 2 returning *"), table);
    EXPECT_EQ(t.field("prenume").asString(), "Dan");
    t.takeStoredRow(db.exec("select 1 as id"), table);
    EXPECT_EQ(t.field("prenume").asString(), "Dan");
    // The row as the server now holds it.
    t.takeStoredRow(db.exec("update salarii0001.personal set salariul = 4100 where marca = 4 returning *"), table);
    EXPECT_EQ(t.field("prenume").asString(), "Z");
    EXPECT_EQ(t.field("salariul").asDecimal().toString(2), "4100.00");
    EXPECT_EQ(t.field("nume").asString(), "Albu");
}

TEST_F(DatasetTest, TableRoundTrip)
{
    Table t(&db, "tPersonal", "salarii0001.personal", "nume");
    t.open();
    EXPECT_EQ(column(t, "nume"), (std::vector<std::string>{"Albu", "Ionescu", "Popescu", "ștefănescu"}));

    // Append: the server's default fills the id, nulls stay null.
    t.append();
    t.field("nume") = "Zamfir";
    t.field("salariul") = rr::Decimal::parse("3000.10").value();
    t.field("activ") = true;
    t.post();
    EXPECT_EQ(t.state(), DatasetState::Browse);
    const int newId = t.field("id").asInteger();
    EXPECT_GT(newId, 4);
    EXPECT_TRUE(t.field("prenume").isNull());
    EXPECT_EQ(t.field("salariul").asDecimal().toString(2), "3000.10");

    // Edit writes only the changed columns, found by the primary key.
    ASSERT_TRUE(t.locate("nume", {"popescu"}, {.caseInsensitive = true}));
    t.edit();
    t.field("salariul") = rr::Decimal::parse("4600.255").value();   // two decimals on the server
    t.field("datanasterii").setNull();
    t.post();
    EXPECT_EQ(t.field("salariul").asString(), "4600.26");   // the stored value comes back
    auto stored = db.exec("select salariul, datanasterii is null from salarii0001.personal where nume = 'Popescu'");
    EXPECT_EQ(stored.text(0, 0), "4600.26");
    EXPECT_EQ(stored.text(0, 1), "t");

    // Locate: exact, partial, case-insensitive with Romanian letters, several fields.
    EXPECT_TRUE(t.locate("nume", {"Ion"}, {.partialKey = true}));
    EXPECT_EQ(t.field("prenume").asString(), "Maria");
    EXPECT_TRUE(t.locate("nume", {"ȘTEFĂNESCU"}, {.caseInsensitive = true}));
    EXPECT_EQ(t.field("prenume").asString(), "Ana");
    EXPECT_TRUE(t.locate("idsectie;marca", {2, 4}));
    EXPECT_EQ(t.field("nume").asString(), "Albu");
    EXPECT_FALSE(t.locate("nume", {"Nimeni"}));
    EXPECT_EQ(t.field("nume").asString(), "Albu") << "a failed locate leaves the cursor";
    EXPECT_EQ(t.lookup("marca", {1}, "nume"), "Ionescu");

    // Delete removes the row on the server and moves to the next one.
    ASSERT_TRUE(t.locate("id", {newId}));
    t.remove();
    EXPECT_EQ(t.recordCount(), 4);
    EXPECT_EQ(db.exec("select count(*) from salarii0001.personal where id = " + std::to_string(newId)).scalar(), "0");

    // Refresh reads the rows again and keeps the current row.
    ASSERT_TRUE(t.locate("nume", {"Ionescu"}));
    db.exec("update salarii0001.personal set prenume = 'Mara' where nume = 'Ionescu'");
    db.exec("insert into salarii0001.personal (nume) values ('Aaron')");
    t.refresh();
    EXPECT_EQ(t.field("nume").asString(), "Ionescu");
    EXPECT_EQ(t.field("prenume").asString(), "Mara");
    EXPECT_EQ(t.recordCount(), 5);
}

TEST_F(DatasetTest, NullsAndTypedGetters)
{
    Query q(&db, "q", "select * from salarii0001.personal where nume = :n");
    q.paramByName("n") = "Albu";
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_TRUE(q.field("activ").isNull());
    EXPECT_FALSE(q.field("activ").asBoolean());
    EXPECT_EQ(q.field("datanasterii").asString(), "");
    EXPECT_EQ(q.field("marca").asInteger(), 4);
    EXPECT_DOUBLE_EQ(q.field("salariul").asFloat(), 4050.0);
    EXPECT_EQ(q.field("salariul").asDecimal(), rr::Decimal::fromInt(4050));
    EXPECT_EQ(FieldToSqlLiteral(q.field("activ")), "NULL");
    EXPECT_THROW(q.field("nu_exista"), DbError);
    q.paramByName("n").clear();
    q.close();
    q.open();
    EXPECT_TRUE(q.isEmpty()) << "a null parameter matches nothing";
    EXPECT_TRUE(q.eof());
    EXPECT_TRUE(q.bof());
}

TEST_F(DatasetTest, FilterAndSortInMemory)
{
    Table t(&db, "tPersonal", "salarii0001.personal");
    t.open();
    t.setSortFields("idsectie;nume desc");
    EXPECT_EQ(column(t, "nume"), (std::vector<std::string>{"ștefănescu", "Popescu", "Ionescu", "Albu"}));

    struct Case {
        const char* filter;
        std::vector<std::string> names;
    } cases[] = {
        {"idsectie = '1'", {"ștefănescu", "Popescu"}},
        {"idsectie = 2 and marca > 1", {"Albu"}},
        {"(idsectie = 1 or marca = 1) and not (nume = 'Popescu')", {"ștefănescu", "Ionescu"}},
        {"activ = true", {"ștefănescu", "Popescu"}},
        {"activ is null", {"Albu"}},
        {"datanasterii >= '1/1/1990'", {"ștefănescu"}},
        {"nume = 'Io*'", {"Ionescu"}},
        {"nume <> '*escu'", {"Albu"}},
        {"salariul >= 4050", {"Popescu", "Albu"}},
    };
    for (const auto& c : cases) {
        t.setFilter(c.filter);
        t.setFiltered(true);
        EXPECT_EQ(column(t, "nume"), c.names) << c.filter;
        t.setFiltered(false);
    }
    t.filterCaseInsensitive = true;
    t.setFilter("nume = 'Ș*'");
    t.setFiltered(true);
    EXPECT_EQ(column(t, "nume"), (std::vector<std::string>{"ștefănescu"}));
    t.setFiltered(false);
    EXPECT_EQ(t.recordCount(), 4);
    EXPECT_THROW(t.setFilter("nume = "), DbError);
    t.setFilter("nu_exista = 1");
    EXPECT_THROW(t.setFiltered(true), DbError);
}

TEST_F(DatasetTest, EventsFireInTheirOrder)
{
    Table t(&db, "tPersonal", "salarii0001.personal", "nume");
    std::vector<std::string> log;
    auto rec = [&log](const char* n) { return [&log, n](Dataset&) { log.push_back(n); }; };
    t.beforeOpen = rec("BeforeOpen");
    t.afterOpen = rec("AfterOpen");
    t.beforeInsert = rec("BeforeInsert");
    t.onNewRecord = [&log](Dataset& d) {
        log.push_back("OnNewRecord");
        d.field("nume") = "Nou";   // a default set here is posted with the row
    };
    t.afterInsert = rec("AfterInsert");
    t.beforeEdit = rec("BeforeEdit");
    t.afterEdit = rec("AfterEdit");
    t.beforePost = rec("BeforePost");
    t.afterPost = rec("AfterPost");
    t.beforeCancel = rec("BeforeCancel");
    t.afterCancel = rec("AfterCancel");
    t.beforeDelete = rec("BeforeDelete");
    t.afterDelete = rec("AfterDelete");
    t.beforeScroll = rec("BeforeScroll");
    t.afterScroll = rec("AfterScroll");
    t.beforeClose = rec("BeforeClose");
    t.afterClose = rec("AfterClose");

    auto take = [&log] {
        auto out = log;
        log.clear();
        return out;
    };
    using V = std::vector<std::string>;
    t.open();
    EXPECT_EQ(take(), (V{"BeforeOpen", "AfterOpen", "AfterScroll"}));
    t.next();
    EXPECT_EQ(take(), (V{"BeforeScroll", "AfterScroll"}));
    t.last();
    take();
    t.next();
    EXPECT_EQ(take(), (V{"BeforeScroll"})) << "no AfterScroll when the cursor did not move";
    EXPECT_TRUE(t.eof());

    t.append();
    EXPECT_EQ(take(), (V{"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"}));
    // Moving away posts the row that OnNewRecord filled.
    t.first();
    EXPECT_EQ(take(), (V{"BeforePost", "AfterPost", "BeforeScroll", "AfterScroll"}));
    EXPECT_EQ(db.exec("select count(*) from salarii0001.personal where nume = 'Nou'").scalar(), "1");

    t.edit();
    EXPECT_EQ(take(), (V{"BeforeEdit", "AfterEdit"}));
    t.next();   // nothing changed: the edit is cancelled, not posted
    EXPECT_EQ(take(), (V{"BeforeCancel", "AfterCancel", "BeforeScroll", "AfterScroll"}));

    t.insert();
    take();
    t.cancel();
    EXPECT_EQ(take(), (V{"BeforeCancel", "AfterCancel", "AfterScroll"}));

    t.remove();
    EXPECT_EQ(take(), (V{"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}));
    ASSERT_TRUE(t.locate("nume", {"Popescu"}));
    EXPECT_EQ(take(), (V{"BeforeScroll", "AfterScroll"}));
    t.close();
    EXPECT_EQ(take(), (V{"BeforeClose", "AfterClose"}));
}

TEST_F(DatasetTest, FailedPostStaysInEditWithTheServersMessage)
{
    Table t(&db, "tPersonal", "salarii0001.personal", "nume");
    int postErrors = 0;
    t.postError = [&](Dataset& d) {
        ++postErrors;
        EXPECT_TRUE(d.isEditing()) << "the row is still being edited";
    };
    t.open();
    ASSERT_TRUE(t.locate("nume", {"Albu"}));
    t.edit();
    t.field("marca") = -5;
    t.field("prenume") = "Dănuț";
    try {
        t.post();
        FAIL() << "the check constraint should refuse the row";
    } catch (const DbError& e) {
        EXPECT_NE(std::string(e.what()).find("marca_pozitiva"), std::string::npos) << e.what();
    }
    EXPECT_EQ(t.state(), DatasetState::Edit);
    EXPECT_EQ(postErrors, 1);
    EXPECT_EQ(t.field("prenume").asString(), "Dănuț") << "what the user typed is kept";
    t.field("marca") = 5;
    t.post();
    EXPECT_EQ(db.exec("select marca || prenume from salarii0001.personal where nume = 'Albu'").scalar(), "5Dănuț");

    // A new row that the server refuses stays in insert.
    t.append();
    t.field("prenume") = "fara nume";
    EXPECT_THROW(t.post(), DbError);
    EXPECT_EQ(t.state(), DatasetState::Insert);
    t.cancel();
    EXPECT_EQ(t.recordCount(), 4);

    // Abort in BeforePost stops quietly and keeps the edit.
    t.beforePost = [](Dataset&) { throw Abort(); };
    t.edit();
    t.field("marca") = 7;
    EXPECT_THROW(t.post(), Abort);
    EXPECT_EQ(t.state(), DatasetState::Edit);
    t.cancel();
    EXPECT_EQ(t.field("marca").asInteger(), 5);

    // A row changed by another workstation in the meantime is not overwritten blindly.
    Table u(&db, "tPersonal2", "salarii0001.personal");
    u.open();
    ASSERT_TRUE(u.locate("nume", {"Albu"}));
    db.exec("delete from salarii0001.personal where nume = 'Albu'");
    u.edit();
    u.field("marca") = 9;
    EXPECT_THROW(u.post(), DbError);
}

TEST_F(DatasetTest, QueriesPostThroughTheirTableOrTheirUpdateStatements)
{
    db.exec("create table salarii0001.salarizare (id serial primary key, idpers integer, luna integer, anul integer,"
            " orelucrate integer, unique (idpers, luna, anul));"
            "insert into salarii0001.salarizare (idpers, luna, anul, orelucrate) select id, 3, 2024, 0 from salarii0001.personal;");
    // A query over one table writes back through the generated statements.
    Query one(&db, "tSalarizare", "select * from salarii0001.salarizare where anul = :anul order by idpers");
    one.paramByName("anul") = 2024;
    one.open();
    one.edit();
    one.field("orelucrate") = 168;
    one.post();
    EXPECT_EQ(db.exec("select orelucrate from salarii0001.salarizare where idpers = 1").scalar(), "168");

    // A join writes through its update statements: two statements, one transaction, :OLD_id.
    Query join(&db, "qSalarizare",
               "select sal.id as idsal, pers.*, sal.* from salarii0001.personal as pers, salarii0001.salarizare as sal"
               " where sal.idpers = pers.id and sal.luna = :luna order by nume");
    UpdateSql u("uqSalarizare");
    u.modifySql = "update salarii0001.salarizare set orelucrate = :orelucrate where (idpers = :OLD_id and luna = :luna"
                  " and anul = :anul); update salarii0001.personal set marca = :marca where (id = :OLD_id)";
    join.setUpdateSql(&u);
    join.paramByName("luna") = 3;
    join.open();
    ASSERT_TRUE(join.locate("nume", {"Ionescu"}));
    join.edit();
    join.field("orelucrate") = 120;
    join.field("marca") = 11;
    join.post();
    EXPECT_EQ(db.exec("select s.orelucrate || '/' || p.marca from salarii0001.salarizare s join salarii0001.personal p"
                      " on p.id = s.idpers where p.nume = 'Ionescu'")
                  .scalar(),
              "120/11");

    // When the second statement fails, the first one is undone too.
    u.modifySql = "update salarii0001.salarizare set orelucrate = :orelucrate where idpers = :OLD_id;"
                  " update salarii0001.personal set marca = -1 where id = :OLD_id";
    join.edit();
    join.field("orelucrate") = 1;
    EXPECT_THROW(join.post(), DbError);
    EXPECT_EQ(join.state(), DatasetState::Edit);
    EXPECT_EQ(db.exec("select s.orelucrate from salarii0001.salarizare s join salarii0001.personal p on p.id = s.idpers"
                      " where p.nume = 'Ionescu'")
                  .scalar(),
              "120");
    join.cancel();

    // Statements with parameters run with execSql.
    Query upd(&db, "qManevra", "update salarii0001.salarizare set orelucrate = :ore where luna = :luna");
    upd.paramByName("ore") = 8;
    upd.paramByName("luna") = 3;
    EXPECT_EQ(upd.execSql(), 4);
}

TEST_F(DatasetTest, SequencesMemoryRowsAndDataSources)
{
    db.exec("create sequence salarii0001.s_test start 10");
    Sequence seq(&db, "zMonitor", "salarii0001.s_test");
    EXPECT_EQ(seq.nextValue(), 10);
    EXPECT_EQ(seq.nextValue(), 11);
    EXPECT_EQ(seq.currentValue(), 11);

    MemoryDataset mem("angajatorF2_2019", {{"F2_id", FieldType::Text}, {"F2_suma", FieldType::Text}});
    mem.open();
    for (int i = 1; i <= 3; ++i) {
        mem.append();
        mem.field("F2_id") = std::to_string(i);
        mem.field("F2_suma") = std::to_string(i * 100);
        mem.post();
    }
    EXPECT_EQ(column(mem, "F2_suma"), (std::vector<std::string>{"100", "200", "300"}));

    int changes = 0, states = 0;
    Table t(&db, "tPersonal", "salarii0001.personal");
    {
        DataSource src("sPersonal", &t);
        src.onDataChange = [&](Dataset&) { ++changes; };
        src.onStateChange = [&](Dataset&) { ++states; };
        t.open();
        t.next();
        t.edit();
        t.field("prenume") = "X";
        t.cancel();
        EXPECT_GE(changes, 3);
        EXPECT_EQ(states, 3);   // browse, edit, browse
    }
    t.next();   // the source is gone and must not be called
}

TEST_F(DatasetTest, ValueExistsLooksInTheOpenCompany)
{
    EXPECT_TRUE(ValueExists(db, "salarii0001.", "personal", "nume", "POPESCU"));
    EXPECT_FALSE(ValueExists(db, "salarii0001.", "personal", "nume", "POPESCU' OR '1'='1"));
    EXPECT_THROW(ValueExists(db, "public; drop table x;", "personal", "nume", "X"), DbError);
    EXPECT_THROW(ValueExists(db, "salarii0001.", "personal where 1=1 --", "nume", "X"), DbError);
}

TEST_F(DatasetTest, FieldsAsSqlLiterals)
{
    ReadOnlyQuery q(&db, "qry",
                    "select 12::int as i, 9000000000::bigint as b, true as t, 2.5::float8 as f, 1234.50::numeric(10,2) as n,"
                    " 'a''b\\c'::text as s, '2024-03-01'::date as d, '13:05:09'::time as tm,"
                    " '2024-03-01 13:05:09.25'::timestamp as ts, '2024-03-01 13:05:09'::timestamp as ts0,"
                    " null::int as ni, null::text as ns");
    q.open();
    struct Case {
        const char* field;
        const char* literal;
    } cases[] = {
        {"i", "12"}, {"b", "9000000000"}, {"t", "true"}, {"f", "2.5"}, {"n", "1234.50"}, {"s", "'a''b\\c'"},
        {"d", "'2024-03-01'"}, {"tm", "'13:05:09'"}, {"ts", "'2024-03-01 13:05:09.250'"},
        {"ts0", "'2024-03-01 13:05:09'"}, {"ni", "NULL"}, {"ns", "NULL"},
    };
    for (const auto& c : cases) EXPECT_EQ(FieldToSqlLiteral(q.field(c.field)), c.literal) << c.field;
    // The literal reads back as the same value.
    auto back = db.exec("select " + FieldToSqlLiteral(q.field("s")) + " = " + db.quoteLiteral("a'b\\c"));
    EXPECT_EQ(back.scalar(), "t");
}

TEST(FilterExpression, HostileTextsGiveAClearError)
{
    auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    struct Case {
        std::string text;
        const char* reason;
    } cases[] = {
        {std::string(100000, '('), "the text is longer than 65536 characters"},
        {std::string(10000, '(') + "a = 1" + std::string(10000, ')'), "nesting deeper than 100 levels"},
        {std::string(101, '(') + "a = 1" + std::string(101, ')'), "nesting deeper than 100 levels at position 101"},
        {repeat("not ", 5000) + "a = 1", "nesting deeper than 100 levels"},
        {repeat("(not ", 60) + "a = 1" + std::string(60, ')'), "nesting deeper than 100 levels"},
        {"nume = '" + std::string(70000, 'x') + "'", "longer than 65536"},
        {"nume = 'abc", "unterminated text at position 8"},
        {"[nume = 1", "unterminated name at position 1"},
        {"(a = 1", "missing ) at position 7"},
        {"a = 1)", "unexpected text at position 6"},
        {"a == 1", "unknown operator '==' at position 3"},
        {"a ! 1", "unknown operator '!'"},
        {"a =< 1", "a value was expected at position 4"},
        {"a = ", "a value was expected"},
        {"= 1", "a field name was expected at position 1"},
        {"", "a field name was expected"},
        {"()", "a field name was expected at position 2"},
        {"a = 1 and", "a field name was expected"},
        {"a = 1 or or b = 2", "a comparison was expected at position 13"},
        {"a is nul", "NULL was expected"},
        {"a 1", "a comparison was expected"},
        {"'x' = a", "a field name was expected"},
        {std::string("a = 1\0", 6), "unexpected character 0x00 at position 6"},
        {"ș = 1", "unexpected character 0xC8 at position 1"},
        {"a = @", "unexpected character '@'"},
        {"a = 1 " + repeat("and b = 2 ", 6600), "longer than 65536"},
    };
    for (const auto& c : cases) {
        try {
            parseFilterExpression(c.text);
            ADD_FAILURE() << "accepted: " << c.text.substr(0, 60);
        } catch (const DbError& e) {
            const std::string what = e.what();
            EXPECT_EQ(what.rfind("Filter expression: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.reason), std::string::npos) << what;
            EXPECT_LT(what.size(), 300u) << "a long text is not quoted whole";
        }
    }
    // At the limits the texts are read: 100 levels, and lists of any length within the length.
    EXPECT_NO_THROW(parseFilterExpression(std::string(100, '(') + "a = 1" + std::string(100, ')')));
    EXPECT_NO_THROW(parseFilterExpression(repeat("not ", 100) + "a = 1"));
    EXPECT_NO_THROW(parseFilterExpression("a = 1" + repeat(" or a = 1", 6000)));
}

TEST(NumberTexts, CompareExactly)
{
    struct Case {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"0.1", "0.10000000000000001", -1},
        {"12345678901234567890.123456", "12345678901234567890.123457", -1},
        {"12345678901234567890.123456", "12345678901234567890.1234560", 0},
        {"12345678901234567891", "12345678901234567890.999999", 1},
        {"-12345678901234567890.5", "-12345678901234567890.4", -1},
        {"9223372036854775808", "9223372036854775807", 1},
        {"10", "9", 1},
        {"-10", "-9", -1},
        {"-1", "1", -1},
        {"0012.50", "12.5", 0},
        {"-0", "0", 0},
        {"0.00", "-0.0", 0},
        {"+3", "3", 0},
        {".5", "0.5", 0},
        {"5.", "5", 0},
        {"  42 ", "42", 0},
        {"0.000000000000000000001", "0", 1},
        {"-0.000000000000000000001", "0", -1},
        {"1.5e+20", "150000000000000000000", 0},
        {"1e-05", "0.00001", 0},
        {"1E3", "999.9999", 1},
        {"-2.5e-3", "-0.0025", 0},
        {"1e999999999999999999999", "1e1000", 1},
        {"NaN", "NaN", 0},
        {"NaN", "Infinity", 1},
        {"Infinity", "1e308", 1},
        {"-Infinity", "-1e308", -1},
        {"-Infinity", "Infinity", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compareNumberTexts(c.a, c.b), c.order) << c.a << " vs " << c.b;
        EXPECT_EQ(compareNumberTexts(c.b, c.a), -c.order) << c.b << " vs " << c.a;
    }
    for (const char* text : {"", " ", "abc", "1.2.3", "1e", "1e+", "-", ".", "1 2", "0x10", "12abc", "--1", "e5"}) {
        EXPECT_EQ(compareNumberTexts(text, "1"), std::nullopt) << "'" << text << "'";
        EXPECT_EQ(compareNumberTexts("1", text), std::nullopt) << "'" << text << "'";
    }
}

TEST_F(DatasetTest, NumbersCompareExactlyInFilterLocateAndSort)
{
    db.exec("create table salarii0001.sume (id integer primary key, n numeric, t text);"
            "insert into salarii0001.sume values (1, 12345678901234567890.123456, '0.10'),"
            " (2, 12345678901234567890.123457, '0.10000000000000001'), (3, 0.1, '7'), (4, 0.10000000000000001, null),"
            " (5, -12345678901234567890.123456, '-7'), (6, 12345678901234567890.1234560, 'x')");
    Table t(&db, "tSume", "salarii0001.sume", "id");
    t.open();
    struct Case {
        const char* filter;
        std::vector<std::string> ids;
    } cases[] = {
        {"n = 12345678901234567890.123456", {"1", "6"}},
        {"n > 12345678901234567890.123456", {"2"}},
        {"n >= '12345678901234567890.123457'", {"2"}},
        {"n = 0.1", {"3"}},
        {"n = '0.10000000000000001'", {"4"}},
        {"n < 0.10000000000000001", {"3", "5"}},
        {"n <> 0.1 and n < 1", {"4", "5"}},
        {"n < -12345678901234567890.123455", {"5"}},
        {"t = 0.1", {"1"}},
        {"t > 0.1", {"2", "3", "6"}},   // 'x' is no number: compared as text
    };
    for (const auto& c : cases) {
        t.setFilter(c.filter);
        t.setFiltered(true);
        EXPECT_EQ(column(t, "id"), c.ids) << c.filter;
        t.setFiltered(false);
    }

    struct Find {
        Value value;
        const char* id;
    } finds[] = {
        {"0.10000000000000001", "4"},
        {rr::Decimal::parse("0.1").value(), "3"},
        {"12345678901234567890.1234560", "1"},
        {"12345678901234567890.123457", "2"},
    };
    for (const auto& f : finds) {
        ASSERT_TRUE(t.locate("n", {f.value})) << *f.value.toParamText();
        EXPECT_EQ(t.field("id").asString(), f.id) << *f.value.toParamText();
        EXPECT_EQ(t.lookup("n", {f.value}, "id"), f.id) << *f.value.toParamText();
    }
    EXPECT_FALSE(t.locate("n", {"0.100000000000000001"}));

    t.setSortFields("n");
    EXPECT_EQ(column(t, "id"), (std::vector<std::string>{"5", "3", "4", "1", "6", "2"}));
    t.setSortFields("n desc");
    EXPECT_EQ(column(t, "id"), (std::vector<std::string>{"2", "1", "6", "4", "3", "5"}));
}

TEST_F(DatasetTest, LongFiltersWorkAndARefusedOneChangesNothing)
{
    Table t(&db, "tPersonal", "salarii0001.personal", "nume");
    t.open();
    std::string many = "marca = 4";
    for (int i = 0; i < 3000; ++i) many += " or marca = 100" + std::to_string(i);
    std::string deep = std::string(100, '(') + "idsectie = 1" + std::string(100, ')');
    t.setFilter(many);
    t.setFiltered(true);
    EXPECT_EQ(column(t, "nume"), (std::vector<std::string>{"Albu"}));
    t.setFilter(deep);
    EXPECT_EQ(column(t, "nume"), (std::vector<std::string>{"Popescu", "ștefănescu"}));
    EXPECT_THROW(t.setFilter(std::string(100000, '(')), DbError);
    EXPECT_THROW(t.setFilter("(" + deep + ")"), DbError);
    EXPECT_EQ(t.filter(), deep) << "the filter in force stays";
    EXPECT_EQ(column(t, "nume"), (std::vector<std::string>{"Popescu", "ștefănescu"}));
}
