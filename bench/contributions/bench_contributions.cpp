// The contributions owed by a 10,000-employee company (10 sections of 1,000): the time of the
// computation over every section, of the list made and written to PDF, and of the month's
// average staff number. Needs the test server (RIRADUR_TEST_PGPORT).

#include "contributions/AverageStaff.h"
#include "contributions/Contributions.h"
#include "contributions/ContributionsList.h"

#include "data/Tdm.h"
#include "preview/Report.h"
#include "support/CompanyFixture.h"

#include <QDate>
#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;
#include "BenchClock.h"

using rr::bench::Clock;
using rr::bench::ms;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    rr::test::OpenCompany co("benchcontributions");
    auto& dm = co.dm();
    const auto t0 = Clock::now();
    const rr::test::PayCompany pay = co.addPayCompany({.sections = 10, .perSection = 1000});
    co.exec("analyze;");
    std::printf("company of 10,000 employees made in %.0f ms\n", ms(t0, Clock::now()));

    const auto a = Clock::now();
    const rr::contributions::ContributionResult r = rr::contributions::ComputeTransfers(dm, pay.sections);
    const auto b = Clock::now();
    std::printf("computation: %d employees, CAM %s, CAS withheld %s, in %.0f ms\n", r.bases.nrSalariati,
                r.amounts.sumaCam.toString().c_str(), r.bases.casSalariati.toString().c_str(), ms(a, b));

    const fs::path out = fs::temp_directory_path() / ("bench_contributions-" + std::to_string(::getpid()) + ".pdf");
    bool listed = false;
    const auto c = Clock::now();
    rr::contributions::ShowContributionsList(dm, r, {}, [&](rr::preview::Report& report) {
        report.prepare();
        report.writePdf(out.string());
        listed = true;
    });
    const auto d = Clock::now();
    std::printf("list %s to PDF in %.0f ms\n", listed ? "made and written" : "NOT made", ms(c, d));
    fs::remove(out);

    // Everybody's attendance of the month: worked on weekdays, "S" and "D" at weekends.
    {
        const int days = QDate(dm.anulCurent, dm.lunaCurenta, 1).daysInMonth();
        std::string cols, vals;
        for (int d = 1; d <= days; ++d) {
            const int w = QDate(dm.anulCurent, dm.lunaCurenta, d).dayOfWeek();
            cols += ", causal_" + std::to_string(d);
            vals += w == 6 ? ", 'S'" : w == 7 ? ", 'D'" : ", 'LUC'";
        }
        co.exec("insert into :schema.prezenta (idpers, luna, anul, idsect" + cols + ") select id, " +
                std::to_string(dm.lunaCurenta) + ", " + std::to_string(dm.anulCurent) + ", idsectie" + vals +
                " from :schema.personal; analyze;");
    }
    const auto e = Clock::now();
    const rr::contributions::AverageStaff staff = rr::contributions::ComputeAverageStaff(dm, pay.sections);
    const auto f = Clock::now();
    std::printf("average staff number %s over %d days in %.0f ms\n", staff.text.c_str(), staff.days, ms(e, f));
    return 0;
}
