// The thirteenth salary of a 10,000-employee company in 20 sections with twelve pay lines each:
// calcul_date_sal13 of every section and the validation against a plain fetch of the year's
// pay lines they read, and the rebuild of the twelve months against one UPSERT of as many rows
// into a table of the same shape, in the same run. Needs the test server (RIRADUR_TEST_PGPORT).
// Targets: within 3x (functions) and 5x (rebuild).

#include "payschemes/Sal13.h"

#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Tdm.h"
#include "support/CompanyFixture.h"

#include <QGuiApplication>

#include <chrono>
#include <cstdio>

#include "BenchClock.h"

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

    auto a = Clock::now();
    auto plain = dm.db.exec("select idpers, luna, salbaza, tarifar, salbrut, salbazalucrat from " + dm.prefixSchema +
                            "salarizare where anul = " + y);
    const double plainMs = ms(a, Clock::now());

    rr::data::Query q(&dm.db, "tSal13");
    int rows = 0;
    a = Clock::now();
    for (long long section : pay.sections) {
        rr::payschemes::BindSal13Bases(dm, q, dm.anulCurent, 0, section);
        q.open();
        rows += q.recordCount();
        q.close();
    }
    const double basesMs = ms(a, Clock::now());
    std::printf("calcul_date_sal13 of the 20 sections: %d rows in %.0f ms; plain fetch of the year's %d pay lines in %.0f ms (%.2fx)\n",
                rows, basesMs, plain.rows(), plainMs, basesMs / plainMs);

    a = Clock::now();
    const int paid = rr::payschemes::ValidateSal13(dm, dm.anulCurent, 100, 0);
    const double validMs = ms(a, Clock::now());
    a = Clock::now();
    auto premiums = dm.db.exec("select * from " + dm.prefixSchema + "sal13_prime(" + y + ", 100, 0)");
    const double primeMs = ms(a, Clock::now());
    a = Clock::now();
    auto bareUpdate = dm.db.exec("update " + dm.prefixSchema + "salarizare set salariul13 = salariul13 + 1 where luna = " + m +
                                 " and anul = " + y);
    const double bareMs = ms(a, Clock::now());
    std::printf("validare_sal13: %d persons paid in %.0f ms (%.2fx the plain fetch); its premiums alone (%d rows) %.0f ms, "
                "a bare UPDATE of the %lld pay lines %.0f ms\n",
                paid, validMs, validMs / plainMs, premiums.rows(), primeMs, bareUpdate.affectedRows(), bareMs);

    co.exec("create table :schema.bench_baze (like :schema.baze_sal13 including all)");
    a = Clock::now();
    auto upsert = dm.db.exec("insert into " + dm.prefixSchema + "bench_baze (idpers, anul, luna, salbaza, salbazalucrat) "
                             "select idpers, anul, luna, salbaza, salbazalucrat from " + dm.prefixSchema +
                             "salarizare where anul = " + y + " on conflict (idpers, anul, luna) do update set "
                             "salbaza = excluded.salbaza, salbazalucrat = excluded.salbazalucrat");
    const double upsertMs = ms(a, Clock::now());
    a = Clock::now();
    const auto passed = rr::payschemes::RebuildBaseSalaries(dm, 1, 12);
    const double rebuildMs = ms(a, Clock::now());
    const long long rebuilt = std::stoll(co.scalar("select count(*) from :schema.baze_sal13"));
    std::printf("rebuild of twelve months: %lld rows in %.0f ms (%zu passed over); one UPSERT of %lld rows in %.0f ms (%.2fx)\n",
                rebuilt, rebuildMs, passed.size(), upsert.affectedRows(), upsertMs, rebuildMs / upsertMs);
    return 0;
}
