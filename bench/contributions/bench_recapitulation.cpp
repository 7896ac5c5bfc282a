// The recapitulation of a 10,000-employee company (10 sections of 1,000) against one
// calcul_stat of the month in the same run (target: within 1.5x), both reports made; and the
// copy of one person's 5 cost-centre periods to a section of 2,000 persons against a bare
// INSERT of the same 10,000 rows (target: within 3x). Best of 3 each. Needs the test server
// (RIRADUR_TEST_PGPORT).

#include "contributions/Recapitulation.h"
#include "reference/CostCentres.h"

#include "data/Connection.h"
#include "data/Tdm.h"
#include "preview/Report.h"
#include "support/CompanyFixture.h"

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

using Clock = std::chrono::steady_clock;

namespace {
double Best(int runs, const std::function<void()>& step)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto a = Clock::now();
        step();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - a).count());
    }
    return best;
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    rr::test::OpenCompany co("benchrecapitulation");
    auto& dm = co.dm();
    const auto t0 = Clock::now();
    const rr::test::PayCompany pay = co.addPayCompany({.sections = 10, .perSection = 1000});
    co.exec("analyze;");
    std::printf("company of 10,000 employees made in %.0f ms\n",
                std::chrono::duration<double, std::milli>(Clock::now() - t0).count());

    const std::string month = std::to_string(dm.lunaCurenta) + ", " + std::to_string(dm.anulCurent);
    const double stat = Best(3, [&] { dm.db.exec("select count(*) from " + dm.prefixSchema + "calcul_stat(0, " + month + ", 0, 0, 1)"); });
    rr::Decimal gross;
    const double recap = Best(3, [&] { gross = rr::contributions::ReadRecapitulation(dm, pay.sections, -1)["salbrut"]; });
    int pages = 0;
    const double reports = Best(3, [&] {
        pages = 0;
        rr::contributions::ShowRecapitulation(dm, pay.sections, 0, -1, {}, [&](rr::preview::Report& r) {
            r.prepare();
            pages += r.pageCount();
        });
    });
    std::printf("calcul_stat of the month %.0f ms; calcul_recapitulatie %.0f ms (%.2fx, target 1.5x), gross %s; "
                "both reports made (%d pages) %.0f ms (%.2fx)\n",
                stat, recap, recap / stat, gross.toString().c_str(), pages, reports, reports / stat);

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
    const double copy = Best(3, [&] {
        written = rr::reference::CopyPeriods(dm.db, dm.prefixSchema, person, rr::reference::CopyScope::Section);
    });
    const double bare = Best(3, [&] {
        rr::data::Transaction tx(dm.db);
        dm.db.exec("delete from " + dm.prefixSchema + "repartizare_centre where idpers <> " + std::to_string(person));
        dm.db.exec("insert into " + dm.prefixSchema + "repartizare_centre (idpers, data_start, data_sfarsit, idcentru) "
                   "select p.id, make_date(2021, g, 1), make_date(2021, g, 20), 1 from " + dm.prefixSchema +
                   "personal p cross join generate_series(1, 5) g where p.idsectie = " + std::to_string(section) +
                   " and p.id <> " + std::to_string(person));
        tx.commit();
    });
    std::printf("copy of 5 periods to a section of 2,000: %lld rows in %.0f ms; bare delete and INSERT of the same rows "
                "%.0f ms (%.2fx, target 3x)\n",
                written, copy, bare, copy / bare);
    return 0;
}
