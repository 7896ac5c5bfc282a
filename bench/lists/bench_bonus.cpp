// The bonus statement and the net-bonus transfer of a 10,000-employee company in one section:
// the time of calcul_stat_suma against a plain select of the month's pay lines, and of the
// transfer against one bare UPDATE of the same rows, in the same run. Needs the test server
// (RIRADUR_TEST_PGPORT). Targets: within 3x and 2x, each under 2 s.

#include "lists/ListCommands.h"

#include "data/DataModule.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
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
    rr::test::OpenCompany co("benchbonus");
    auto& dm = co.dm();
    const auto t0 = Clock::now();
    const rr::test::PayCompany pay = co.addPayCompany({.sections = 1, .perSection = 10000});
    co.exec("update :schema.salarizare set primabruta = 1000 + idpers % 7 * 100, prima_somaj = 0, prima_cas = 0,"
            " prima_sanatate = 0, prima_impozit = 0");
    co.exec("analyze;");
    std::printf("company of 10,000 employees in one section made in %.0f ms\n", ms(t0, Clock::now()));
    const rr::data::Value section(pay.sections.front()), luna(dm.lunaCurenta), anul(dm.anulCurent);

    auto a = Clock::now();
    auto plain = dm.db.execParams("select * from " + dm.prefixSchema + "salarizare where luna = $1 and anul = $2", {luna, anul});
    const double plainMs = ms(a, Clock::now());
    a = Clock::now();
    auto sheet = dm.db.execParams("select * from " + dm.prefixSchema +
                                      "calcul_stat_suma($1, $2, $3, 0, 0, 0, 0, 0) where (prima > 0)", {section, luna, anul});
    const double sheetMs = ms(a, Clock::now());
    std::printf("calcul_stat_suma: %d rows in %.0f ms; plain select of the month's pay lines: %d rows in %.0f ms (%.2fx)\n",
                sheet.rows(), sheetMs, plain.rows(), plainMs, sheetMs / plainMs);

    rr::lists::ListCommands run(dm, co.modules().extra_dm());
    rr::data::Query& q = co.modules().extra_dm().qStatPrime;
    q.close();
    q.paramByName("idsectie") = section;
    q.open();
    a = Clock::now();
    const std::string failure = run.WriteNetBonus(q);
    const double writeMs = ms(a, Clock::now());
    q.close();
    a = Clock::now();
    auto bare = dm.db.execParams("update " + dm.prefixSchema + "salarizare set primaneta = primaneta where luna = $1 and anul = $2",
                                 {luna, anul});
    const double bareMs = ms(a, Clock::now());
    std::printf("transfer: %d rows in %.0f ms%s; one bare UPDATE of %lld rows in %.0f ms (%.2fx)\n", sheet.rows(), writeMs,
                failure.empty() ? "" : (" FAILED: " + failure).c_str(), bare.affectedRows(), bareMs, writeMs / bareMs);
    return failure.empty() ? 0 : 1;
}
