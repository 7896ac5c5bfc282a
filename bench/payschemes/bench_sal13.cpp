// The thirteenth salary of a 10,000-employee company in 20 sections with twelve pay lines each:
// calcul_date_sal13 of every section and the validation against a plain fetch of the year's
// pay lines they read, and the rebuild of the twelve months against one UPSERT of as many rows
// into a table of the same shape (emptied before each, off the clock), each in interleaved
// rounds. Needs the test server (RIRADUR_TEST_PGPORT). Targets: within 3x (functions) and 5x
// (rebuild), ratios of the medians.

#include "payschemes/Sal13.h"

#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Tdm.h"
#include "support/CompanyFixture.h"

#include <QGuiApplication>

#include <chrono>
#include <cstdio>

#include "BenchRounds.h"

using rr::bench::Clock;
using rr::bench::ms;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    rr::test::OpenCompany co("benchsal13");
    auto& dm = co.dm();
    const auto t0 = Clock::now();
    const rr::test::PayCompany pay = co.addPayCompany({.sections = 20, .perSection = 500});
    const std::string y = std::to_string(dm.anulCurent), m = std::to_string(dm.lunaCurenta);
    // The other eleven months of the year, as the history writers make them.
    co.exec("update :schema.salarizare set salbaza = 2000 + idpers % 11 * 100");
    co.exec("set riradur.istoric = 'on'; insert into :schema.salarizare (idpers, luna, anul, salbaza, tarifar, salbrut, "
            "salbazalucrat, orelucrate, seflucrat, zileco) select s.idpers, g, s.anul, s.salbaza, s.tarifar, s.salbrut, "
            "s.salbazalucrat, s.orelucrate, s.seflucrat, s.zileco from :schema.salarizare s cross join generate_series(1, 12) g "
            "where s.luna = " + m + " and s.anul = " + y + " and g <> " + m + "; reset riradur.istoric; analyze;");
    const long long lines = std::stoll(co.scalar("select count(*) from :schema.salarizare where anul = " + y));
    std::printf("company of 10,000 employees in 20 sections, %lld pay lines in the year, made in %.0f ms\n", lines,
                ms(t0, Clock::now()));

    const int rounds = rr::bench::roundsWanted();
    bool ok = true;
    int fetched = 0;
    auto plain = [&] {
        return rr::bench::seconds([&] {
            fetched = dm.db.exec("select idpers, luna, salbaza, tarifar, salbrut, salbazalucrat from " + dm.prefixSchema +
                                 "salarizare where anul = " + y)
                          .rows();
        });
    };

    rr::data::Query q(&dm.db, "tSal13");
    int rows = 0;
    const auto bases = rr::bench::RunRounds("calcul_date_sal13 of the 20 sections / plain fetch", "calcul_date_sal13",
                                            "plain fetch of the year's pay lines", rounds,
                                            [&] {
                                                return rr::bench::seconds([&] {
                                                    rows = 0;
                                                    for (long long section : pay.sections) {
                                                        rr::payschemes::BindSal13Bases(dm, q, dm.anulCurent, 0, section);
                                                        q.open();
                                                        rows += q.recordCount();
                                                        q.close();
                                                    }
                                                });
                                            },
                                            plain);
    std::printf("  calcul_date_sal13 of the 20 sections: %d rows; the plain fetch %d pay lines\n", rows, fetched);
    ok = rr::bench::JudgeRatio(bases, 3.0) && ok;

    int paid = 0;
    const auto valid = rr::bench::RunRounds(
        "validare_sal13 / plain fetch", "validare_sal13", "plain fetch of the year's pay lines", rounds,
        [&] { return rr::bench::seconds([&] { paid = rr::payschemes::ValidateSal13(dm, dm.anulCurent, 100, 0); }); }, plain);
    ok = rr::bench::JudgeRatio(valid, 3.0) && ok;
    auto a = Clock::now();
    auto premiums = dm.db.exec("select * from " + dm.prefixSchema + "sal13_prime(" + y + ", 100, 0)");
    const double primeMs = ms(a, Clock::now());
    a = Clock::now();
    auto bareUpdate = dm.db.exec("update " + dm.prefixSchema + "salarizare set salariul13 = salariul13 + 1 where luna = " + m +
                                 " and anul = " + y);
    const double bareMs = ms(a, Clock::now());
    std::printf("  validare_sal13: %d persons paid; its premiums alone (%d rows) %.0f ms, a bare UPDATE of the %lld pay lines "
                "%.0f ms (one run each, no target)\n",
                paid, premiums.rows(), primeMs, bareUpdate.affectedRows(), bareMs);

    co.exec("create table :schema.bench_baze (like :schema.baze_sal13 including all)");
    long long upserted = 0, rebuilt = 0;
    std::size_t passedOver = 0;
    const auto rebuild = rr::bench::RunRounds(
        "rebuild of twelve months / one UPSERT", "rebuild", "one UPSERT of as many rows", rounds,
        [&] {
            const double t = rr::bench::seconds([&] { passedOver = rr::payschemes::RebuildBaseSalaries(dm, 1, 12).size(); });
            rebuilt = std::stoll(co.scalar("select count(*) from :schema.baze_sal13"));
            return t;
        },
        [&] {
            co.exec("truncate :schema.bench_baze");
            return rr::bench::seconds([&] {
                upserted = dm.db.exec("insert into " + dm.prefixSchema + "bench_baze (idpers, anul, luna, salbaza, salbazalucrat) "
                                      "select idpers, anul, luna, salbaza, salbazalucrat from " + dm.prefixSchema +
                                      "salarizare where anul = " + y + " on conflict (idpers, anul, luna) do update set "
                                      "salbaza = excluded.salbaza, salbazalucrat = excluded.salbazalucrat")
                               .affectedRows();
            });
        });
    std::printf("  rebuild of twelve months: %lld rows (%zu passed over); the UPSERT %lld rows\n", rebuilt, passedOver, upserted);
    ok = rr::bench::JudgeRatio(rebuild, 5.0) && ok;
    return ok ? 0 : 2;
}
