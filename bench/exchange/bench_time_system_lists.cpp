// The time system's lists over 10,000 employees: the check of min.dbf (10,000 rows, written
// through shapelib) against the piece-workers, and the listing of one cause over 220,000
// records of 10,000 people (read row by row from an Access file through mdbtools' library, each
// record chosen and sent into arhiva as it is read, arranged by prezenta_pe_causale()). Each is
// measured against a plain select of the same rows in interleaved rounds, the listing's rows
// also as digests (of arhiva and of the function's rows in the listing's order) to compare
// versions by. Against the test server (RIRADUR_TEST_PGPORT). Target: within 3x (ratio of the
// medians), under 5 s (median).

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

#include "BenchRounds.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

using rr::bench::Clock;

namespace {
double seconds(Clock::time_point a, Clock::time_point b) { return rr::bench::ms(a, b) / 1000; }

bool Judge(const rr::bench::RoundsResult& r)
{
    const bool ratio = rr::bench::JudgeRatio(r, 3.0);
    const bool limit = rr::bench::JudgeSeconds(r, 5.0);
    return ratio && limit;
}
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
    const int rounds = rr::bench::roundsWanted();
    bool ok = true;
    std::size_t numbered = 0;
    int listed = 0, jobRateWorkers = 0;
    ok = Judge(rr::bench::RunRounds(
             "check 4 / plain select", "check 4", "plain select of the job-rate workers", rounds,
             [&] {
                 return rr::bench::seconds([&] {
                     const auto numbers = rr::exchange::MinDbfNumbers(folder);
                     numbered = numbers.size();
                     q.close();
                     q.setSql(rr::exchange::MissingFromMinDbfSql(dm.prefixSchema));
                     q.paramByName("marci") = rr::data::Value(rr::exchange::detail::TextArray(numbers));
                     q.open();
                     listed = q.recordCount();
                     q.close();
                 });
             },
             [&] {
                 return rr::bench::seconds([&] {
                     q.setSql("select p.idsectie, s.denumire as sectia, s.cod, p.nume, p.prenume, p.marca from " + dm.prefixSchema +
                              "personal as p join " + dm.prefixSchema + "sectii as s on p.idsectie = s.id where s.tip = 1 and "
                              "p.inacord order by s.cod, s.denumire, p.idsectie, p.nume, p.prenume, p.id");
                     q.open();
                     jobRateWorkers = q.recordCount();
                     q.close();
                 });
             })) &&
         ok;
    std::printf("  check 4: min.dbf of %zu rows, %d listed; %d job-rate workers\n", numbered, listed, jobRateWorkers);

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
    long long records = 0;
    int people = 0, rows = 0;
    ok = Judge(rr::bench::RunRounds(
             "by cause / plain select", "read, chosen, copied and listed", "plain select of the records", rounds,
             [&] {
                 // The file's table read alone, whole, as the import reads it (off the clock).
                 const auto r0 = Clock::now();
                 const std::size_t read = rr::exchange::ReadCauseSlots(mdb).rows();
                 const auto r1 = Clock::now();
                 const auto t0 = Clock::now();
                 rr::exchange::ListCauseRecords(dm, mdb, 2022, 5, "S1", "7", q);
                 people = q.recordCount();
                 q.close();
                 const auto t2 = Clock::now();
                 records = co.count("arhiva");
                 // The stored function again over the copied records, timed on its own (off the clock).
                 const auto t3 = Clock::now();
                 q.setSql("select * from " + dm.prefixSchema + "prezenta_pe_causale() order by nume, marca");
                 q.open();
                 q.close();
                 const auto t4 = Clock::now();
                 std::printf("  the stored function alone %.3f s; the table read alone, whole (%zu rows): %.3f s\n", seconds(t3, t4),
                             read, seconds(r0, r1));
                 return seconds(t0, t2);
             },
             [&] {
                 return rr::bench::seconds([&] {
                     q.setSql("select * from " + dm.prefixSchema + "arhiva order by marca, data");
                     q.open();
                     rows = q.recordCount();
                     q.close();
                 });
             })) &&
         ok;
    std::printf("  by cause: %lld records, %d people; %d records selected\n", records, people, rows);
    std::printf("digests: arhiva %s, the listing %s\n",
                co.scalar("select md5(string_agg(concat_ws('/', marca, data, minute), ' ' order by marca, data, minute)) "
                          "from :schema.arhiva")
                    .c_str(),
                co.scalar("select md5(string_agg(p::text, ' ' order by p.nume, p.marca)) from :schema.prezenta_pe_causale() p")
                    .c_str());
    return ok ? 0 : 2;
}
