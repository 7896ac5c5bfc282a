// The time system's lists over 10,000 employees: the check of min.dbf (10,000 rows, written
// through shapelib) against the piece-workers, and the listing of one cause over 220,000
// records of 10,000 people (read row by row from an Access file through mdbtools' library, each
// record chosen and sent into arhiva as it is read, arranged by prezenta_pe_causale()). Each is
// printed against a plain select of the same rows in the same run, the listing's rows also as
// digests (of arhiva and of the function's rows in the listing's order) to compare versions by.
// Against the test server (RIRADUR_TEST_PGPORT). Target: within 3x, under 5 s.

#include "exchange/CorvelaChecks.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Tdm.h"
#include "exchange/AttendanceImport.h"
#include "exchange/CauseListing.h"
#include "exchange/ExchangeSql.h"
#include "ground/Dialogs.h"
#include "support/CompanyFixture.h"
#include "support/JetWriter.h"

#include <shapefil.h>

#include "BenchClock.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

using rr::bench::Clock;

namespace {
double seconds(Clock::time_point a, Clock::time_point b) { return rr::bench::ms(a, b) / 1000; }
} // namespace

int main()
{
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard(&dialogs);
    rr::test::OpenCompany co("bench_time_system");
    auto& dm = co.dm();
    dm.setWorkingMonth(5, 2022);
    const long long section = co.addSection("BENCH");
    constexpr int kPeople = 10000;
    co.addEmployees(section, kPeople);
    co.exec("update :schema.personal set inacord = true");
    const std::string folder = co.folder();

    // min.dbf: every number but the last 100, some with blanks or in another case.
    {
        DBFHandle h = DBFCreate((folder + "/min.dbf").c_str());
        DBFAddField(h, "luna", FTInteger, 2, 0);
        DBFAddField(h, "anul", FTInteger, 4, 0);
        DBFAddField(h, "marca", FTString, 10, 0);
        DBFAddField(h, "nume", FTString, 50, 0);
        for (int i = 0; i < kPeople; ++i) {
            DBFWriteIntegerAttribute(h, i, 0, 5);
            DBFWriteIntegerAttribute(h, i, 1, 2022);
            const std::string marca = i < kPeople - 100 ? std::to_string(i + 1) + (i % 3 ? "" : " ") : "X" + std::to_string(i);
            DBFWriteStringAttribute(h, i, 2, marca.c_str());
            DBFWriteStringAttribute(h, i, 3, "NUME");
        }
        DBFClose(h);
    }
    auto& q = dm.qManevra;
    for (int run = 0; run < 3; ++run) {
        auto t0 = Clock::now();
        const auto numbers = rr::exchange::MinDbfNumbers(folder);
        q.close();
        q.setSql(rr::exchange::MissingFromMinDbfSql(dm.prefixSchema));
        q.paramByName("marci") = rr::data::Value(rr::exchange::detail::TextArray(numbers));
        q.open();
        const int listed = q.recordCount();
        q.close();
        auto t1 = Clock::now();
        q.setSql("select p.idsectie, s.denumire as sectia, s.cod, p.nume, p.prenume, p.marca from " + dm.prefixSchema +
                 "personal as p join " + dm.prefixSchema + "sectii as s on p.idsectie = s.id where s.tip = 1 and p.inacord "
                 "order by s.cod, s.denumire, p.idsectie, p.nume, p.prenume, p.id");
        q.open();
        const int all = q.recordCount();
        q.close();
        auto t2 = Clock::now();
        std::printf("check 4: min.dbf of %zu rows, %d listed: %.3f s; plain select of the %d piece-workers: %.3f s (%.1fx)\n",
                    numbers.size(), listed, seconds(t0, t1), all, seconds(t1, t2), seconds(t0, t1) / seconds(t1, t2));
    }

    // The Access table: 22 records of cause 7 a person (and a record of another cause each).
    // Written by the tests' JET 4 writer and read through mdbtools' library.
    const std::string mdb = folder + "/Prezenta.mdb";
    {
        using T = rr::test::JetColumn::Type;
        rr::test::JetTable table{"risultati",
                                 {{"CODICEMECCA", T::Text, 20}, {"DATA", T::Date}, {"CODPROFILO", T::Long},
                                  {"sedeappa", T::Text, 50}},
                                 {}};
        for (int k = 0; k < 10; ++k) {
            table.columns.push_back({"causale_" + std::to_string(k), T::Text, 10});
            table.columns.push_back({"risultato_" + std::to_string(k), T::Long});
        }
        table.rows.reserve(220000);
        char badge[24], date[24];
        for (int p = 1; p <= kPeople; ++p)
            for (int d = 2, n = 0; n < 22; ++d) {
                if (d == 7 || d == 8 || d == 14 || d == 15 || d == 21 || d == 22 || d == 28 || d == 29) continue;
                std::snprintf(badge, sizeof badge, "001%06d", p);
                std::snprintf(date, sizeof date, "2022-05-%02d", d);
                std::vector<rr::test::JetCell> cells{std::string(badge), std::string(date), std::string("100"),
                                                     std::string("S1"), std::string("1"), std::string("480"),
                                                     std::string("7"), std::string("30")};
                for (int k = 2; k < 10; ++k) {
                    cells.push_back(std::string("0"));
                    cells.push_back(std::string("0"));
                }
                table.rows.push_back(std::move(cells));
                ++n;
            }
        rr::test::WriteJetDatabase(mdb, {table});
    }
    for (int run = 0; run < 3; ++run) {
        // The file's table read alone, whole, as the import reads it (not in the listing's figure).
        auto r0 = Clock::now();
        const std::size_t read = rr::exchange::ReadCauseSlots(mdb).rows();
        auto r1 = Clock::now();
        auto t0 = Clock::now();
        rr::exchange::ListCauseRecords(dm, mdb, 2022, 5, "S1", "7", q);
        const int people = q.recordCount();
        q.close();
        auto t2 = Clock::now();
        const long long records = co.count("arhiva");
        // The stored function again over the copied records, timed on its own (not in the listing's figure).
        q.setSql("select * from " + dm.prefixSchema + "prezenta_pe_causale() order by nume, marca");
        q.open();
        q.close();
        auto t3 = Clock::now();
        q.setSql("select * from " + dm.prefixSchema + "arhiva order by marca, data");
        q.open();
        const int rows = q.recordCount();
        q.close();
        auto t4 = Clock::now();
        std::printf("by cause: %lld records, %d people: read, chosen, copied and listed %.3f s; "
                    "plain select of the %d records: %.3f s (%.1fx); the stored function alone %.3f s (%.1fx); "
                    "the table read alone, whole (%zu rows): %.3f s\n",
                    records, people, seconds(t0, t2), rows, seconds(t3, t4), seconds(t0, t2) / seconds(t3, t4),
                    seconds(t2, t3), seconds(t2, t3) / seconds(t3, t4), read, seconds(r0, r1));
    }
    std::printf("digests: arhiva %s, the listing %s\n",
                co.scalar("select md5(string_agg(concat_ws('/', marca, data, minute), ' ' order by marca, data, minute)) "
                          "from :schema.arhiva")
                    .c_str(),
                co.scalar("select md5(string_agg(p::text, ' ' order by p.nume, p.marca)) from :schema.prezenta_pe_causale() p")
                    .c_str());
    return 0;
}
