// The personnel list and the leave list of a 10,000-employee company (10 sections of 1,000),
// every section chosen: the time of gathering the rows against a plain select of the month's
// calcul_stat (personnel) and of the year's pay lines (leave), and the time of the layout, in
// interleaved rounds. Needs the test server (RIRADUR_TEST_PGPORT). Targets: the gathering within
// 2x of the plain select (ratio of the medians); each list under 5 s (median).

#include "lists/ListCommands.h"

#include "data/Tdm.h"
#include "preview/Report.h"
#include "support/CompanyFixture.h"

#include <QGuiApplication>

#include <chrono>
#include <cstdio>

#include "BenchRounds.h"

#include <vector>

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
    int plainRows = 0;
    auto plain = [&](const std::string& sql) {
        return [&, sql] {
            return rr::bench::seconds([&] {
                plainRows = dm.db.execParams(sql, {rr::data::Value(dm.lunaCurenta), rr::data::Value(dm.anulCurent)}).rows();
            });
        };
    };
    bool ok = true;
    auto list = [&](const char* name, const char* anchorName, const std::function<void()>& command, const std::string& sql) {
        std::vector<double> whole;
        const auto r = rr::bench::RunRounds(
            std::string(name) + ": gathering / plain select", "gathering", anchorName, rr::bench::roundsWanted(),
            [&] {
                whole.push_back(rr::bench::seconds(command));
                std::printf("    %d rows, %d pages; layout %.0f ms, in all %.0f ms\n", rows, pages, laidOut, whole.back() * 1000);
                return gathered / 1000;
            },
            plain(sql));
        std::printf("  %s: the plain select %d rows; in all median %.0f ms (target under 5000 ms): %s\n", name, plainRows,
                    rr::bench::median(whole) * 1000, rr::bench::median(whole) < 5 ? "met" : "MISSED");
        ok = rr::bench::JudgeRatio(r, 2.0) && rr::bench::median(whole) < 5 && ok;
    };
    list("personnel list", "plain calcul_stat", [&] { run.ListaPersonal(); },
         "select * from " + dm.prefixSchema + "calcul_stat(0, $1, $2, 0, 1, 1)");
    list("leave list", "plain select of the year's pay lines", [&] { run.ListaConcedii(); },
         "select * from " + dm.prefixSchema + "salarizare where anul = $2 and luna <= $1");
    return ok ? 0 : 2;
}
