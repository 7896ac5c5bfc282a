// COPY ... FROM STDIN through the connection: rows in COPY's text form come back exactly, a
// refused row is named by the error's context, and after a refused or abandoned COPY the
// connection takes statements again.

#include "data/Connection.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using rr::data::Connection;
using rr::data::DbError;

class CopyIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        database = std::make_unique<rr::test::TempDatabase>("copyin");
        db.open(database->params());
        db.exec("create table t (id integer primary key check (id < 100), nume text, suma numeric(12,2), "
                "zi date, activ boolean)");
    }
    std::unique_ptr<rr::test::TempDatabase> database;
    Connection db;
};

TEST_F(CopyIn, RowsInCopyTextFormComeBackExactly)
{
    db.copyIn("COPY t (id, nume, suma, zi, activ) FROM STDIN");
    EXPECT_TRUE(db.inCopy());
    // Split anywhere, even inside a row.
    db.putCopyData("1\tO'Brien \\\\ tab\\there\\nlinia ș ț\t12.50\t2024-02-29\tt\n2\t\\N\t");
    db.putCopyData("-3\t\\N\tfalse\n");
    EXPECT_EQ(db.endCopy(), 2);
    EXPECT_FALSE(db.inCopy());
    EXPECT_EQ(db.exec("select string_agg(coalesce(nume, '<null>') || '|' || coalesce(suma::text, '<null>') || '|' || "
                      "coalesce(zi::text, '<null>') || '|' || activ, '#' order by id) from t")
                  .scalar()
                  .value_or(""),
              "O'Brien \\ tab\there\nlinia ș ț|12.50|2024-02-29|true#<null>|-3.00|<null>|false");
}

TEST_F(CopyIn, ARefusedRowIsNamedAndTheConnectionGoesOn)
{
    db.begin();
    db.copyIn("COPY t (id, nume) FROM STDIN");
    db.putCopyData("1\ta\n2\tb\n500\tc\n4\td\n");
    try {
        db.endCopy();
        FAIL() << "the check should refuse row 3";
    } catch (const DbError& e) {
        EXPECT_EQ(e.sqlState(), "23514");
        EXPECT_NE(e.context().find("COPY t, line 3"), std::string::npos) << e.context();
    }
    EXPECT_FALSE(db.inCopy());
    db.rollback();
    EXPECT_EQ(db.exec("select count(*) from t").scalar().value_or(""), "0");
    // An abandoned COPY: rolled back with its rows, the connection usable.
    db.begin();
    db.copyIn("COPY t (id, nume) FROM STDIN");
    db.putCopyData("7\tx\n");
    db.rollback();
    EXPECT_FALSE(db.inCopy());
    EXPECT_EQ(db.exec("select count(*) from t").scalar().value_or(""), "0");
    // A statement that is no COPY FROM STDIN is not taken for one.
    EXPECT_THROW(db.copyIn("select 1"), DbError);
    EXPECT_FALSE(db.inCopy());
    EXPECT_EQ(db.exec("select 2").scalar().value_or(""), "2");
}

} // namespace
