// Opening a 100,000-row query into a dataset and walking it, against the bare client-library
// fetch of the same rows, in interleaved rounds (target: within 2x, the ratio of the medians).
// Needs the test server (scripts/test.sh's variables, or RIRADUR_TEST_PGPORT of a cluster).

#include "data/Dataset.h"
#include "support/TestServer.h"

#include <libpq-fe.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchRounds.h"

using namespace rr::data;

int main()
{
    rr::test::TempDatabase database("bench");
    Connection db;
    db.open(database.params());
    db.exec("create table personal (id serial primary key, nume text, prenume text, marca integer,"
            " salariul numeric(12,2), activ boolean, datanasterii date);"
            "insert into personal (nume, prenume, marca, salariul, activ, datanasterii)"
            " select 'Nume' || i, 'Prenume' || i, i, 3000 + i % 1000, i % 2 = 0, date '1970-01-01' + i % 10000"
            " from generate_series(1, 100000) i; analyze personal;");
    const std::string sql = "select * from personal order by id";

    // Bare client library: fetch, then read every value as text.
    long long bareCheck = 0, dsCheck = 0;
    auto bare = [&] {
        PGresult* r = PQexecParams(db.raw(), sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0);
        long long bytes = 0;
        const int rows = PQntuples(r), cols = PQnfields(r);
        for (int i = 0; i < rows; ++i)
            for (int c = 0; c < cols; ++c) {
                std::string v(PQgetvalue(r, i, c), PQgetlength(r, i, c));
                bytes += v.size() + PQgetisnull(r, i, c);
            }
        PQclear(r);
        return bytes;
    };

    // The dataset: open, walk with the cursor, read every field through its field object.
    auto dataset = [&] {
        Query q(&db, "q", sql);
        q.open();
        std::vector<Field> fields;
        for (int c = 0; c < q.fieldCount(); ++c) fields.push_back(q.field(c));
        long long bytes = 0;
        for (q.first(); !q.eof(); q.next())
            for (const auto& f : fields) {
                std::string v = f.asString();
                bytes += v.size() + f.isNull();
            }
        q.close();
        return bytes;
    };

    std::printf("rows: 100000, columns: 7\n");
    const auto r = rr::bench::RunRounds("dataset / bare libpq", "dataset open and walk", "bare libpq fetch and read",
                                        rr::bench::roundsWanted(),
                                        [&] { return rr::bench::seconds([&] { dsCheck = dataset(); }); },
                                        [&] { return rr::bench::seconds([&] { bareCheck = bare(); }); });
    const bool met = rr::bench::JudgeRatio(r, 2.0);
    if (bareCheck != dsCheck) std::printf("  MISMATCH: the two walks read different data\n");
    return bareCheck != dsCheck ? 1 : met ? 0 : 2;
}
