// The company backup of a company with 10,000 employees and 12 months of pay lines, against
// pg_dump of the same schema in the backup's format (--inserts --column-inserts --data-only),
// in the same run: the dump alone, and the whole backup (dump and 7zz) against pg_dump followed
// by the same 7zz packing. The restore has a benchmark of its own (bench_restore). Needs the
// test server (RIRADUR_TEST_PGPORT). Target: within 1.5x of pg_dump.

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
#include "BenchClock.h"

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
    auto t0 = Clock::now();
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "pg_dump failed\n");
        return 1;
    }
    auto t1 = Clock::now();
    rr::admin::SevenZip zip;
    if (!zip.create((dir / "pg_dump.7z").string(), {pgOut}, "pelt_kamrod").ok())
        return 1;
    auto t2 = Clock::now();

    // The in-program dump alone.
    const std::string ours = (dir / "ours.sql").string();
    auto t3 = Clock::now();
    if (!rr::admin::DumpCompanySchema(dm.db, ours, schema, {}))
        return 1;
    auto t4 = Clock::now();

    // The whole backup.
    rr::admin::CompanyBackup backup(dm);
    backup.workingFolder = dir.string();
    backup.temporaryFolder = dir.string();
    auto t5 = Clock::now();
    if (backup.SaveBackup(true) != rr::admin::BackupOutcome::Made)
        return 1;
    auto t6 = Clock::now();

    const double pgDump = ms(t0, t1), pgDumpPacked = ms(t0, t2), dump = ms(t3, t4), whole = ms(t5, t6);
    std::printf("employees: 10000, pay lines: %lld; dump sizes: pg_dump %.1f MB, in-program %.1f MB\n", pay,
                double(fs::file_size(pgOut)) / 1e6, double(fs::file_size(ours)) / 1e6);
    std::printf("pg_dump (--inserts --column-inserts --data-only): %8.1f ms\n", pgDump);
    std::printf("in-program dump:                                  %8.1f ms  ratio %.2f (target <= 1.5)\n", dump,
                dump / pgDump);
    std::printf("pg_dump + 7zz:                                    %8.1f ms\n", pgDumpPacked);
    std::printf("backup (in-program dump + 7zz):                   %8.1f ms  ratio %.2f (target <= 1.5)\n", whole,
                whole / pgDumpPacked);
    fs::remove_all(dir);
    return 0;
}
