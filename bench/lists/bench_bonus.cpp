// The bonus statement and the net-bonus transfer of a 10,000-employee company in one section:
// the time of calcul_stat_suma against a plain select of the month's pay lines, and of the
// transfer against one bare UPDATE of the same rows, each in interleaved rounds. Needs the test
// server (RIRADUR_TEST_PGPORT). Targets: within 3x and 2x (ratios of the medians), each under 2 s
// (median).

#include "lists/ListCommands.h"

#include "data/DataModule.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "support/CompanyFixture.h"

#include <QGuiApplication>

#include <chrono>
#include <cstdio>

#include "BenchRounds.h"

using rr::bench::Clock;
using rr::bench::ms;

// Gets the exit code from two comparisons over the same month: 1 if any transfer round returned a
// failure text, otherwise 2 if a target was missed, otherwise 0.
int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QGuiApplication is constructed, so this has to come
    // first; a platform already set in the environment is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    rr::test::OpenCompany co("benchbonus");
    auto& dm = co.dm();
    const auto t0 = Clock::now();
    const rr::test::PayCompany pay = co.addPayCompany({.sections = 1, .perSection = 10000});
    // % and * bind equally, left to right: id 10 gives 1000 + 3 * 100 = 1300, and the amounts run
    // from 1000 to 1600.
    co.exec("update :schema.salarizare set primabruta = 1000 + idpers % 7 * 100, prima_somaj = 0, prima_cas = 0,"
            " prima_sanatate = 0, prima_impozit = 0");
    co.exec("analyze;");
    std::printf("company of 10,000 employees in one section made in %.0f ms\n", ms(t0, Clock::now()));
    const rr::data::Value section(pay.sections.front()), luna(dm.lunaCurenta), anul(dm.anulCurent);

    const int rounds = rr::bench::roundsWanted();
    int plainRows = 0, sheetRows = 0;
    const auto sheet = rr::bench::RunRounds(
        "calcul_stat_suma / plain select", "calcul_stat_suma", "plain select of the month's pay lines", rounds,
        [&] {
            return rr::bench::seconds([&] {
                sheetRows = dm.db.execParams("select * from " + dm.prefixSchema +
                                                 "calcul_stat_suma($1, $2, $3, 0, 0, 0, 0, 0) where (prima > 0)",
                                             {section, luna, anul})
                                .rows();
            });
        },
        [&] {
            return rr::bench::seconds([&] {
                // No section in the condition: the company has a single one, so the month's lines
                // are that section's lines.
                plainRows = dm.db.execParams("select * from " + dm.prefixSchema + "salarizare where luna = $1 and anul = $2",
                                             {luna, anul})
                                .rows();
            });
        });
    std::printf("  calcul_stat_suma: %d rows; the plain select %d rows\n", sheetRows, plainRows);
    bool ok = rr::bench::JudgeRatio(sheet, 3.0);
    // The judging stands left of && so that it runs even when ok is already false.
    ok = rr::bench::JudgeSeconds(sheet, 2.0) && ok;

    rr::lists::ListCommands run(dm, co.modules().extra_dm());
    rr::data::Query& q = co.modules().extra_dm().qStatPrime;
    std::string failure;
    long long updated = 0;
    const auto transfer = rr::bench::RunRounds(
        "transfer / bare UPDATE", "transfer", "one bare UPDATE", rounds,
        [&] {
            q.close();   // the statement's rows opened off the clock
            q.paramByName("idsectie") = section;
            q.open();
            // WriteNetBonus hands back a text, empty on success. A later good round does not clear
            // failure, so one bad round is enough to decide the exit code.
            const double t = rr::bench::seconds([&] {
                const std::string f = run.WriteNetBonus(q);
                if (!f.empty()) failure = f;
            });
            q.close();
            return t;
        },
        [&] {
            return rr::bench::seconds([&] {
                // Setting the column to itself keeps the amounts, yet PostgreSQL still writes a
                // new version of each matched row, so this costs a real write of the month.
                updated = dm.db.execParams("update " + dm.prefixSchema +
                                               "salarizare set primaneta = primaneta where luna = $1 and anul = $2",
                                           {luna, anul})
                              .affectedRows();
            });
        });
    // The temporary string behind c_str() lives until the end of this full expression, so printf
    // can still read it.
    std::printf("  transfer: %d rows%s; the bare UPDATE %lld rows\n", sheetRows, failure.empty() ? "" : (" FAILED: " + failure).c_str(),
                updated);
    ok = rr::bench::JudgeRatio(transfer, 2.0) && ok;
    ok = rr::bench::JudgeSeconds(transfer, 2.0) && ok;
    return !failure.empty() ? 1 : ok ? 0 : 2;
}
