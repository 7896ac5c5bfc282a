// The company restore of a company with 10,000 employees and 12 months of pay lines (about
// 130,000 rows), against the server's own tools loading the same schema in the same run:
// pg_restore --data-only of a custom-format dump, and psql of a plain (COPY) data-only dump,
// each into the emptied schema in one transaction. The restore reads the in-program dump (the
// backup's INSERT lines), checks it and loads it in one transaction. The restore and
// pg_restore run in interleaved rounds (argument 1 or RR_BENCH_ROUNDS, at least five), psql
// after pg_restore in each round on a clock of its own; the medians and minima are printed, with
// the ratios of the medians of the restore to each anchor. Every load must leave the same rows. Needs the test server
// (RIRADUR_TEST_PG*); run it on a durable cluster (fsync on) for figures that mean something.
// Target: the restore within 1.5x of pg_restore (ratio of the medians).

#include "admin/CompanyRestore.h"
#include "admin/SchemaDump.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"
#include "support/CompanyFixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "BenchRounds.h"

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    const int rounds = rr::bench::roundsWanted(argc > 1 ? std::atoi(argv[1]) : 5);
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard(&dialogs);
    rr::test::OpenCompany co("benchrestore");
    auto& dm = co.dm();
    const long long section = co.addSection("Productie");
    co.addEmployees(section, 10000);
    // Texts that need escaping in both formats.
    co.exec("update :schema.personal set prenume = 'Ștefan O''Brien \\ tab\there', functia = E'linia1\\nlinia2' "
            "where id % 7 = 0; "
            "insert into :schema.salarizare (idpers, luna, anul, tarifar, orelucrate, avans) select p.id, l, " +
            std::to_string(dm.anulCurent) + ", 4000 + p.id % 50, 168, 500.25 from :schema.personal p, generate_series(1, 12) l "
            "where l <> " + std::to_string(dm.lunaCurenta) + "; analyze;");
    const std::string schema = dm.prefixSchema.substr(0, dm.prefixSchema.size() - 1);
    const long long rows = std::stoll(co.scalar(
        "select (select count(*) from :schema.personal) + (select count(*) from :schema.salarizare)"));

    const fs::path dir = fs::temp_directory_path() / ("rr_bench_restore_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const auto& p = dm.db.params;
    const std::string conn = " --host " + p.host + " --port " + std::to_string(p.port) + " --username " + p.user;

    // The three dumps of the same data.
    const std::string ours = (dir / "ours.sql").string();
    const std::string custom = (dir / "custom.dump").string();
    const std::string plain = (dir / "plain.sql").string();
    if (!rr::admin::DumpCompanySchema(dm.db, ours, schema, {})) return 1;
    if (std::system(("pg_dump" + conn + " --format=custom --data-only --schema " + schema + " --file " + custom + " " +
                     p.database).c_str()) != 0 ||
        std::system(("pg_dump" + conn + " --data-only --disable-triggers --no-owner --schema " + schema + " --file " +
                     plain + " " + p.database).c_str()) != 0) {
        std::fprintf(stderr, "pg_dump failed\n");
        return 1;
    }

    // Every table's rows, to check that each load leaves the same data.
    auto checksum = [&] {
        return co.scalar("select (select md5(string_agg(x::text, '|' order by id)) from :schema.personal x) || "
                         "(select md5(string_agg(x::text, '|' order by id)) from :schema.salarizare x)");
    };
    const std::string expected = checksum();
    auto empty = [&] { co.exec("select :schema.empty_schema('" + schema + "'); checkpoint;"); };

    std::vector<double> tPsql;
    const std::string pgRestore = "pg_restore" + conn + " --dbname " + p.database +
                                  " --data-only --disable-triggers --single-transaction --schema " + schema + " " + custom;
    const std::string psql = "psql --quiet --set ON_ERROR_STOP=1 --single-transaction" + conn + " --dbname " + p.database +
                             " --file " + plain + " > /dev/null";
    auto tool = [&](const std::string& command, const char* name) {
        empty();
        const double t = rr::bench::seconds([&] {
            if (std::system(command.c_str()) != 0) {
                std::fprintf(stderr, "%s failed\n", name);
                std::exit(1);
            }
        });
        if (checksum() != expected) {
            std::fprintf(stderr, "%s left other rows\n", name);
            std::exit(1);
        }
        return t;
    };
    const auto r = rr::bench::RunRounds(
        "restore / pg_restore", "restore (in-program dump, checked)", "pg_restore --data-only (custom dump)", rounds,
        [&] {
            empty();   // the restore empties the schema itself, in its transaction; the same start
            rr::admin::RestoreResult restored;
            const double t = rr::bench::seconds([&] { restored = rr::admin::applyDump(dm.db, {schema, std::stoll(dm.idFirma)}, ours); });
            if (!restored.ok()) {
                std::fprintf(stderr, "restore failed: %s\n", restored.message.c_str());
                std::exit(1);
            }
            if (checksum() != expected) {
                std::fprintf(stderr, "the restore left other rows\n");
                std::exit(1);
            }
            return t;
        },
        [&] {
            const double t = tool(pgRestore, "pg_restore");
            tPsql.push_back(tool(psql, "psql"));
            return t;
        });
    std::printf("restore benchmark: %lld rows (10000 employees, 12 months of pay lines), %d rounds\n", rows, rounds);
    std::printf("dump sizes: in-program %.1f MB, custom %.1f MB, plain %.1f MB\n", double(fs::file_size(ours)) / 1e6,
                double(fs::file_size(custom)) / 1e6, double(fs::file_size(plain)) / 1e6);
    std::printf("  psql of a plain COPY dump (after pg_restore in each round): median %.2f s, minimum %.2f s; "
                "restore / psql: ratio of medians %.2fx\n",
                rr::bench::median(tPsql), rr::bench::minimum(tPsql), r.medianWork() / rr::bench::median(tPsql));
    const bool met = rr::bench::JudgeRatio(r, 1.5);
    fs::remove_all(dir);
    return met ? 0 : 2;
}
