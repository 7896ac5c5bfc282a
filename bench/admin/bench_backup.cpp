// The company backup of a company with 10,000 employees and 12 months of pay lines, against
// pg_dump of the same schema in the backup's format (--inserts --column-inserts --data-only),
// in interleaved rounds: the dump alone, and the whole backup (dump and 7zz) against pg_dump
// followed by the same 7zz packing. The restore has a benchmark of its own (bench_restore). Needs
// the test server (RIRADUR_TEST_PGPORT). Target: within 1.5x of pg_dump (ratio of the medians).

#include "admin/CompanyBackup.h"
#include "admin/SchemaDump.h"
#include "admin/SevenZip.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"
#include "support/CompanyFixture.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

namespace fs = std::filesystem;
#include "BenchRounds.h"

using rr::bench::Clock;
using rr::bench::ms;

int main()
{
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard(&dialogs);
    rr::test::OpenCompany co("benchbackup");
    auto& dm = co.dm();
    const long long section = co.addSection("Productie");
    co.addEmployees(section, 10000);
    co.exec("insert into :schema.salarizare (idpers, luna, anul) select p.id, l, " + std::to_string(dm.anulCurent) +
            " from :schema.personal p, generate_series(1, 12) l where l <> " + std::to_string(dm.lunaCurenta) +
            "; analyze;");
    const std::string schema = dm.prefixSchema.substr(0, dm.prefixSchema.size() - 1);
    const long long pay = co.count("salarizare");

    const fs::path dir = fs::temp_directory_path() / ("rr_bench_backup_" + std::to_string(::getpid()));
    fs::create_directories(dir);

    // pg_dump in the backup's format, to a file (the server trusts the test user: no password).
    const auto& p = dm.db.params;
    const std::string pgOut = (dir / "pg_dump.sql").string();
    const std::string command = "pg_dump --host " + p.host + " --port " + std::to_string(p.port) + " --schema " +
                                schema + " --disable-triggers --no-owner --inserts --column-inserts --data-only "
                                         "--username " + p.user + " " + p.database + " > " + pgOut;
    const int rounds = rr::bench::roundsWanted();
    bool failed = false;
    auto pgDump = [&] {
        return rr::bench::seconds([&] {
            if (std::system(command.c_str()) != 0) failed = true;
        });
    };
    const std::string ours = (dir / "ours.sql").string();
    // The in-program dump alone.
    const auto dump = rr::bench::RunRounds("in-program dump / pg_dump", "in-program dump", "pg_dump", rounds,
                                           [&] {
                                               return rr::bench::seconds([&] {
                                                   if (!rr::admin::DumpCompanySchema(dm.db, ours, schema, {})) failed = true;
                                               });
                                           },
                                           pgDump);
    if (failed) {
        std::fprintf(stderr, "a dump failed\n");
        return 1;
    }
    std::printf("  employees: 10000, pay lines: %lld; dump sizes: pg_dump %.1f MB, in-program %.1f MB\n", pay,
                double(fs::file_size(pgOut)) / 1e6, double(fs::file_size(ours)) / 1e6);
    const bool dumpMet = rr::bench::JudgeRatio(dump, 1.5);

    // The whole backup, against pg_dump and the same packing.
    rr::admin::CompanyBackup backup(dm);
    backup.workingFolder = dir.string();
    backup.temporaryFolder = dir.string();
    rr::admin::SevenZip zip;
    const auto whole = rr::bench::RunRounds(
        "backup (in-program dump + 7zz) / pg_dump + 7zz", "backup", "pg_dump + 7zz", rounds,
        [&] {
            fs::remove_all(dir / "backup");   // the archive of the round before (off the clock)
            return rr::bench::seconds([&] {
                if (backup.SaveBackup(true) != rr::admin::BackupOutcome::Made) failed = true;
            });
        },
        [&] {
            return rr::bench::seconds([&] {
                if (std::system(command.c_str()) != 0) failed = true;
                fs::remove(dir / "pg_dump.7z");
                if (!zip.create((dir / "pg_dump.7z").string(), {pgOut}, "pelt_kamrod").ok()) failed = true;
            });
        });
    if (failed) {
        std::fprintf(stderr, "a backup failed\n");
        return 1;
    }
    const bool wholeMet = rr::bench::JudgeRatio(whole, 1.5);
    fs::remove_all(dir);
    return dumpMet && wholeMet ? 0 : 2;
}
