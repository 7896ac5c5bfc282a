// The personnel list and the leave list of a 10,000-employee company (10 sections of 1,000),
// every section chosen: the time of gathering the rows against a plain select of the month's
// calcul_stat (personnel) and of the year's pay lines (leave), and the time of the layout, in
// the same run. Needs the test server (RIRADUR_TEST_PGPORT). Targets: the gathering within 2x
// of the plain select; each list under 5 s.

#include "lists/ListCommands.h"

#include "data/Tdm.h"
#include "preview/Report.h"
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
    rr::test::OpenCompany co("benchlists");
    auto& dm = co.dm();
    const auto t0 = Clock::now();
    const rr::test::PayCompany pay = co.addPayCompany({.sections = 10, .perSection = 1000});
    co.exec("analyze;");
    dm.tSectii.refresh();
    dm.tPersonal.refresh();
    std::printf("company of 10,000 employees made in %.0f ms\n", ms(t0, Clock::now()));

    rr::lists::ListCommands run(dm, co.modules().extra_dm());
    run.prompts.sections = [&] { return std::optional<std::vector<long long>>(pay.sections); };
    run.prompts.yesNo = [](const std::string&) { return true; };
    double gathered = 0, laidOut = 0;
    int rows = 0, pages = 0;
    run.underWaitWindow = [&](const std::function<void()>& step) {
        const auto a = Clock::now();
        step();
        gathered = ms(a, Clock::now());
    };
    run.preview = [&](rr::preview::Report& r) {
        const auto a = Clock::now();
        r.prepare();
        laidOut = ms(a, Clock::now());
        rows = r.dataset()->recordCount();
        pages = r.pageCount();
        return 1;
    };
    auto plain = [&](const std::string& sql) {
        const auto a = Clock::now();
        auto r = dm.db.execParams(sql, {rr::data::Value(dm.lunaCurenta), rr::data::Value(dm.anulCurent)});
        return std::make_pair(ms(a, Clock::now()), r.rows());
    };

    const auto [selectMs, selectRows] = plain("select * from " + dm.prefixSchema + "calcul_stat(0, $1, $2, 0, 1, 1)");
    auto a = Clock::now();
    run.ListaPersonal();
    double all = ms(a, Clock::now());
    std::printf("personnel list: %d rows, %d pages; gathering %.0f ms (plain calcul_stat %.0f ms, %d rows: %.2fx), "
                "layout %.0f ms, in all %.0f ms\n",
                rows, pages, gathered, selectMs, selectRows, gathered / selectMs, laidOut, all);

    const auto [linesMs, lineRows] = plain("select * from " + dm.prefixSchema +
                                           "salarizare where anul = $2 and luna <= $1");
    a = Clock::now();
    run.ListaConcedii();
    all = ms(a, Clock::now());
    std::printf("leave list: %d rows, %d pages; gathering %.0f ms (plain select of the year's pay lines %.0f ms, %d rows: "
                "%.2fx), layout %.0f ms, in all %.0f ms\n",
                rows, pages, gathered, linesMs, lineRows, gathered / linesMs, laidOut, all);
    return 0;
}
