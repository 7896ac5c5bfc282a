// The takeovers from the time system over 10,000 employees: the CSV file and the Access table of
// 220,000 records (22 working days each) and min.dbf of 10,000 rows, each timed against a copy of the rows it
// wrote made by the server itself in the same run (a set-based insert of the same rows).
// The sheet file of the month's rows is timed against plain file output of the same rows.
// The min.dbf import runs in interleaved rounds against both its copies (a table of its own and
// the pay-line table itself, undone), the pay lines vacuumed before each import, off the clock.
// Against the test server (RIRADUR_TEST_PGPORT). Target:
// within 5x of the copy (for min.dbf the ratio of the medians, against each copy), under 20 s.

#include "data/Tdm.h"
#include "exchange/AccessDatabase.h"
#include "exchange/AttendanceFiles.h"
#include "exchange/AttendanceImport.h"
#include "exchange/PieceWorkImport.h"
#include "ground/Dialogs.h"
#include "data/Connection.h"
#include "support/CompanyFixture.h"
#include "support/JetWriter.h"

#include <shapefil.h>

#include "BenchRounds.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

using Clock = std::chrono::steady_clock;

namespace {
double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }
} // namespace

int main()
{
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard(&dialogs);
    rr::test::OpenCompany co("bench_exchange");
    auto& dm = co.dm();
    dm.setWorkingMonth(5, 2022);
    co.exec("delete from :schema.parametri where luna = 5 and anul = 2022; "
            "insert into :schema.parametri (luna, anul, zilelucratoare) values (5, 2022, 22)");
    const long long section = co.addSection("BENCH");
    constexpr int kPeople = 10000;
    co.addEmployees(section, kPeople);
    co.exec("update :schema.salarizare set orelucrate = 168, tarifar = 4000 where luna = 5 and anul = 2022");

    const std::string folder = co.folder();
    const std::string csv = folder + "/risultati.csv";
    {
        std::ofstream out(csv);
        char line[128];
        for (int p = 1; p <= kPeople; ++p)
            for (int d = 2, n = 0; n < 22; ++d) {
                if (d == 7 || d == 8 || d == 14 || d == 15 || d == 21 || d == 22 || d == 28 || d == 29) continue;
                std::snprintf(line, sizeof line, "00001%06d,2022-05-%02d,213,1,480,S%d\n", p, d, p % 7);
                out << line;
                ++n;
            }
    }
    auto t0 = Clock::now();
    const auto outcome = rr::exchange::ImportAttendanceCsv(dm, csv);
    auto t1 = Clock::now();
    co.exec("create table :schema.bench_copy as select * from :schema.prezenta where false");
    auto t2 = Clock::now();
    co.exec("insert into :schema.bench_copy select * from :schema.prezenta; "
            "insert into :schema.risultati (marca, data, causale, minute_causale, codprofilo, sedeappa) "
            "select marca, data, causale, minute_causale, codprofilo, sedeappa from :schema.risultati");
    auto t3 = Clock::now();
    std::printf("CSV attendance: %d records, %d employees: %.2f s; server copy of the same rows: %.2f s (%.1fx)\n",
                outcome.records, outcome.employees, seconds(t0, t1), seconds(t2, t3), seconds(t0, t1) / seconds(t2, t3));

    // The same month from the Access database, written by the tests' JET 4 writer: its table
    // `risultati` of 220,000 rows, read through mdbtools' library.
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
        char badge[24], date[24], site[24];
        for (int p = 1; p <= kPeople; ++p)
            for (int d = 2, n = 0; n < 22; ++d) {
                if (d == 7 || d == 8 || d == 14 || d == 15 || d == 21 || d == 22 || d == 28 || d == 29) continue;
                std::snprintf(badge, sizeof badge, "001%06d", p);
                std::snprintf(date, sizeof date, "2022-05-%02d", d);
                std::snprintf(site, sizeof site, "S%d", p % 7);
                std::vector<rr::test::JetCell> cells{std::string(badge), std::string(date), std::string("213"),
                                                     std::string(site), std::string("1"), std::string("480")};
                for (int k = 1; k < 10; ++k) {
                    cells.push_back(std::string("0"));
                    cells.push_back(std::string("0"));
                }
                table.rows.push_back(std::move(cells));
                ++n;
            }
        rr::test::WriteJetDatabase(mdb, {table});
    }
    // The table's read through the library alone, then the whole import.
    t0 = Clock::now();
    std::vector<std::string> names{"codicemecca", "data", "codprofilo", "sedeappa"};
    for (int k = 0; k < 10; ++k) {
        names.push_back("causale_" + std::to_string(k));
        names.push_back("risultato_" + std::to_string(k));
    }
    const std::size_t read = rr::exchange::ReadAccessTable(mdb, "risultati", names).rows();
    t1 = Clock::now();
    std::printf("Access table read: %zu rows: %.2f s\n", read, seconds(t0, t1));
    t0 = Clock::now();
    const auto access = rr::exchange::ImportAttendanceAccess(dm, mdb);
    t1 = Clock::now();
    // Against the server's copy of the sheet's rows alone, and of those with 220,000 records
    // of the time system (the rows the import reads).
    co.exec("truncate :schema.bench_copy; create table :schema.bench_records as select * from :schema.risultati where false");
    t2 = Clock::now();
    co.exec("insert into :schema.bench_copy select * from :schema.prezenta");
    t3 = Clock::now();
    co.exec("insert into :schema.bench_records select * from :schema.risultati limit 220000");
    const auto t4 = Clock::now();
    std::printf("Access attendance: %d records, %d employees: %.2f s; server copy of the sheet's rows: %.2f s (%.1fx), "
                "of those and 220,000 records: %.2f s (%.1fx)\n",
                access.records, access.employees, seconds(t0, t1), seconds(t2, t3), seconds(t0, t1) / seconds(t2, t3),
                seconds(t2, t4), seconds(t0, t1) / seconds(t2, t4));

    // The sheet file of the month's 10,000 rows, against plain file output of the same rows.
    std::vector<long long> ids;
    {
        auto r = dm.db.exec("select id from " + dm.prefixSchema + "prezenta order by nume, prenume, id");
        for (int i = 0; i < r.rows(); ++i) ids.push_back(std::atoll(r.rawValue(i, 0)));
    }
    const std::string exportFolder = folder + "/export";
    std::filesystem::create_directories(exportFolder);
    t0 = Clock::now();
    const auto exported = rr::exchange::ExportAttendanceSheet(dm, exportFolder, ids, ",");
    t1 = Clock::now();
    {
        auto r = dm.db.exec("select * from " + dm.prefixSchema + "prezenta order by nume, prenume, id");
        std::ofstream plain(folder + "/plain.txt", std::ios::binary);
        std::string line;
        for (int i = 0; i < r.rows(); ++i) {
            line.clear();
            for (int c = 0; c < r.columns(); ++c) {
                line += r.rawValue(i, c);
                line += ';';
            }
            line += "\r\n";
            plain << line;
        }
    }
    t2 = Clock::now();
    std::printf("Sheet file: %d rows: %.2f s; plain file output of the same rows: %.2f s (%.1fx)\n", exported.rows,
                seconds(t0, t1), seconds(t1, t2), seconds(t0, t1) / seconds(t1, t2));

    const std::string dbf = folder + "/min.dbf";
    DBFHandle h = DBFCreate(dbf.c_str());
    DBFAddField(h, "luna", FTInteger, 2, 0);
    DBFAddField(h, "anul", FTInteger, 4, 0);
    DBFAddField(h, "marca", FTString, 10, 0);
    DBFAddField(h, "min_acord", FTDouble, 10, 2);
    DBFAddField(h, "min_regie", FTDouble, 10, 2);
    DBFAddField(h, "randament", FTDouble, 8, 2);
    DBFAddField(h, "valminac", FTInteger, 10, 0);
    DBFAddField(h, "min_norm", FTInteger, 10, 0);
    for (int i = 0; i < kPeople; ++i) {
        DBFWriteIntegerAttribute(h, i, 0, 5);
        DBFWriteIntegerAttribute(h, i, 1, 2022);
        DBFWriteStringAttribute(h, i, 2, std::to_string(i + 1).c_str());
        DBFWriteDoubleAttribute(h, i, 3, 6900);
        DBFWriteDoubleAttribute(h, i, 4, 60);
        DBFWriteDoubleAttribute(h, i, 5, 95 + i % 10);
        DBFWriteIntegerAttribute(h, i, 6, 1000);
        DBFWriteIntegerAttribute(h, i, 7, 7000);
    }
    DBFClose(h);
    co.exec("create table :schema.bench_sal as select * from :schema.salarizare where false");
    // The same pay lines copied into the pay-line table itself, with its indexes and its
    // closed-month guard (as another month, undone).
    std::string columns;
    {
        auto r = dm.db.exec("select string_agg(quote_ident(attname), ', ' order by attnum) from pg_attribute "
                            "where attrelid = '" + dm.prefixSchema + "salarizare'::regclass and attnum > 0 and "
                            "not attisdropped and attname not in ('id', 'luna')");
        columns = r.text(0, 0);
    }
    int applied = 0;
    std::vector<double> intoTable;
    // Each round rewrites the same 10,000 pay lines and undoes 10,000 more; whether the server's
    // autovacuum happened to clean them between two rounds decided the next round's time. The
    // pay lines are vacuumed before every import, off the clock, so each round starts alike.
    auto import = [&] {
        co.exec("vacuum :schema.salarizare");
        const double t = rr::bench::seconds([&] { applied = rr::exchange::ImportPieceWork(dm, folder, true).applied; });
        rr::data::Transaction tx(dm.db);
        intoTable.push_back(rr::bench::seconds([&] {
            dm.db.exec("insert into " + dm.prefixSchema + "salarizare (luna, " + columns + ") select 6, " + columns + " from " +
                       dm.prefixSchema + "salarizare where luna = 5 and anul = 2022");
        }));
        return t;
    };
    auto copy = [&] {
        co.exec("truncate :schema.bench_sal");
        return rr::bench::seconds([&] { co.exec("insert into :schema.bench_sal select * from :schema.salarizare where luna = 5 and anul = 2022"); });
    };
    const auto r = rr::bench::RunRounds("min.dbf import / server copy of the pay lines", "min.dbf import", "server copy",
                                        rr::bench::roundsWanted(), import, copy);
    rr::bench::RoundsResult itself = r;
    itself.name = "min.dbf import / copy into the pay-line table itself";
    itself.anchor = intoTable;
    std::printf("min.dbf: %d rows; into the pay-line table itself: median %.3f s, minimum %.3f s\n", applied, itself.medianAnchor(),
                itself.minAnchor());
    const bool a = rr::bench::JudgeRatio(r, 5.0);
    const bool b = rr::bench::JudgeRatio(itself, 5.0);
    return a && b ? 0 : 2;
}
