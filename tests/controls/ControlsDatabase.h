#pragma once
// A database of the test server with a staff list and a list of localities, filled afresh
// for every test.

#include "data/Dataset.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <memory>

namespace rr::test {

class ControlsDatabaseTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { database() = std::make_unique<TempDatabase>("controls"); }
    static void TearDownTestSuite() { database().reset(); }

    void SetUp() override
    {
        db.open(database()->params());
        db.exec("drop schema if exists salarii0001 cascade; create schema salarii0001;"
                "create table salarii0001.localitati (id serial primary key, denumire text not null);"
                "insert into salarii0001.localitati (denumire) values"
                " ('Brasov'), ('Bucuresti'), ('Buzau'), ('Cluj'), ('Constanta'), ('Iasi');"
                "create table salarii0001.personal (id serial primary key, nume text not null, prenume text,"
                " marca integer check (marca is null or marca >= 0), datanasterii date, activ boolean,"
                " idlocalitate integer);"
                "insert into salarii0001.personal (nume, prenume, marca, datanasterii, activ, idlocalitate) values"
                " ('Albu', 'Dan', 1, '1980-05-01', true, 4),"
                " ('Ionescu', 'Maria', 2, null, false, null),"
                " ('Pop', 'Ion', 3, '1999-12-31', true, 2),"
                " ('Popa', 'Ana', 4, null, true, 99),"
                " ('Popescu', 'Vasile', 5, null, null, 3),"
                " ('Stan', 'Elena', 6, null, true, 1),"
                " ('Zamfir', 'Ana', 7, null, true, 5),"
                " ('Zamfir', 'Dan', 8, null, true, 6);");
    }

    // Reads one value from the server, bypassing every dataset.
    std::string serverValue(const std::string& sql) { return db.exec(sql).scalar().value_or("<null>"); }

    static std::unique_ptr<TempDatabase>& database()
    {
        static std::unique_ptr<TempDatabase> d;
        return d;
    }

    rr::data::Connection db;
};

} // namespace rr::test
