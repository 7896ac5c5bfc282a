// The recapitulation of a 10,000-employee company (10 sections of 1,000) against one
// calcul_stat of the month in the same run (target: within 1.5x), both reports made; and the
// copy of one person's 5 cost-centre periods to a section of 2,000 persons against a bare
// INSERT of the same 10,000 rows (target: within 3x). Each in interleaved rounds against its
// anchor, the ratio of the medians judged. Needs the test server (RIRADUR_TEST_PGPORT).

#include "contributions/Recapitulation.h"
#include "reference/CostCentres.h"

#include "data/Connection.h"
#include "data/Tdm.h"
#include "preview/Report.h"
#include "support/CompanyFixture.h"

#include <QGuiApplication>

#include <chrono>
#include <cstdio>

#include "BenchRounds.h"

using rr::bench::Clock;
using rr::bench::seconds;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    rr::test::OpenCompany co("benchrecapitulation");
    auto& dm = co.dm();
    const auto t0 = Clock::now();
    const rr::test::PayCompany pay = co.addPayCompany({.sections = 10, .perSection = 1000});
    co.exec("analyze;");
    std::printf("company of 10,000 employees made in %.0f ms\n", rr::bench::ms(t0, Clock::now()));

    const std::string month = std::to_string(dm.lunaCurenta) + ", " + std::to_string(dm.anulCurent);
    const int rounds = rr::bench::roundsWanted();
    auto stat = [&] {
        return seconds([&] { dm.db.exec("select count(*) from " + dm.prefixSchema + "calcul_stat(0, " + month + ", 0, 0, 1)"); });
    };
    rr::Decimal gross;
    const auto recap = rr::bench::RunRounds("calcul_recapitulatie / calcul_stat", "calcul_recapitulatie", "calcul_stat of the month",
                                            rounds, [&] {
                                                return seconds([&] {
                                                    gross = rr::contributions::ReadRecapitulation(dm, pay.sections, -1)["salbrut"];
                                                });
                                            },
                                            stat);
    std::printf("  gross %s\n", gross.toString().c_str());
    bool ok = rr::bench::JudgeRatio(recap, 1.5);
    int pages = 0;
    const auto reports = rr::bench::RunRounds("both reports made / calcul_stat", "both reports made", "calcul_stat of the month",
                                              rounds, [&] {
                                                  return seconds([&] {
                                                      pages = 0;
                                                      rr::contributions::ShowRecapitulation(
                                                          dm, pay.sections, 0, -1, {}, [&](rr::preview::Report& r) {
                                                              r.prepare();
                                                              pages += r.pageCount();
                                                          });
                                                  });
                                              },
                                              stat);
    std::printf("  both reports made: %d pages; ratio of medians %.2fx (no target of its own), ratio of minima %.2fx\n", pages,
                reports.ratio(), reports.ratioOfMinima());

    // The copy: 5 periods of one person to the 1,999 others of a section of 2,000.
    const long long section = pay.sections[0];
    co.exec("update :schema.personal set idsectie = " + std::to_string(section) + " where idsectie = " +
            std::to_string(pay.sections[1]));
    co.exec("insert into :schema.centre_cost (denumire, culoare) values ('A', 'clRed'), ('B', 'clLime')");
    const long long person = pay.people[0];
    for (int i = 0; i < 5; ++i)
        co.exec("insert into :schema.repartizare_centre (idpers, idcentru, data_start, data_sfarsit) select " + std::to_string(person) +
                ", min(id), make_date(2021, " + std::to_string(i + 1) + ", 1), make_date(2021, " + std::to_string(i + 1) +
                ", 20) from :schema.centre_cost");
    co.exec("analyze;");
    long long written = 0;
    const auto copy = rr::bench::RunRounds(
        "copy of 5 periods to a section of 2,000 / bare delete and INSERT", "copy", "bare delete and INSERT", rounds,
        [&] {
            return seconds([&] { written = rr::reference::CopyPeriods(dm.db, dm.prefixSchema, person, rr::reference::CopyScope::Section); });
        },
        [&] {
            return seconds([&] {
                rr::data::Transaction tx(dm.db);
                dm.db.exec("delete from " + dm.prefixSchema + "repartizare_centre where idpers <> " + std::to_string(person));
                dm.db.exec("insert into " + dm.prefixSchema + "repartizare_centre (idpers, data_start, data_sfarsit, idcentru) "
                           "select p.id, make_date(2021, g, 1), make_date(2021, g, 20), 1 from " + dm.prefixSchema +
                           "personal p cross join generate_series(1, 5) g where p.idsectie = " + std::to_string(section) +
                           " and p.id <> " + std::to_string(person));
                tx.commit();
            });
        });
    std::printf("  copy: %lld rows written\n", written);
    ok = rr::bench::JudgeRatio(copy, 3) && ok;
    return ok ? 0 : 2;
}
