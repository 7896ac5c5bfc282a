// The pay register of a 10,000-employee company (10 sections of 1,000) to PDF: the time of
// calcul_stat over every section, of the layout into pages and of the rendering into the
// file, for the plain register and for the register with every person's bonus and deduction
// lines, in interleaved rounds (the register with details and the plain one in turn). Needs the
// test server (RIRADUR_TEST_PGPORT). Target: each under 5 s in all (median of the rounds).

#include "statements/TqrStatLichidare.h"

#include "data/Tdm.h"
#include "preview/ReportLayout.h"
#include "support/CompanyFixture.h"

#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;
#include "BenchRounds.h"

using rr::bench::Clock;
using rr::bench::ms;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    rr::test::OpenCompany co("benchstatements");
    auto& dm = co.dm();
    const auto t0 = Clock::now();
    co.addPayCompany({.sections = 10, .perSection = 1000});
    co.exec("analyze;");
    std::printf("company of 10,000 employees made in %.0f ms\n", ms(t0, Clock::now()));

    const fs::path out = fs::temp_directory_path() / ("bench_statements-" + std::to_string(::getpid()) + ".pdf");
    auto registerOf = [&](bool details) {
        auto& q = dm.qManevra;
        q.close();
        q.setSql(rr::statements::TqrStatLichidare::sql(dm.prefixSchema));
        q.paramByName("idsectie") = rr::data::Value(0);
        q.paramByName("luna") = rr::data::Value(dm.lunaCurenta);
        q.paramByName("anul") = rr::data::Value(dm.anulCurent);
        q.paramByName("ordonare") = rr::data::Value(1);
        const auto a = Clock::now();
        q.open();
        const auto b = Clock::now();
        rr::statements::TqrStatLichidare report(dm, &q);
        report.ShowDetails = details;
        report.label("QRLabel49").text = "Total sectie";
        report.prepare();
        const auto c = Clock::now();
        report.writePdf(out.string());
        const auto d = Clock::now();
        std::printf("    %s: %d rows, %d pages; calcul_stat %.0f ms, layout %.0f ms, rendering %.0f ms, in all %.0f ms\n",
                    details ? "with details" : "plain register", q.recordCount(), report.pageCount(), ms(a, b),
                    ms(b, c), ms(c, d), ms(a, d));
        q.close();
        return ms(a, d) / 1000;
    };
    const auto r = rr::bench::RunRounds("the register with details", "with details", "plain register", rr::bench::roundsWanted(),
                                        [&] { return registerOf(true); }, [&] { return registerOf(false); });
    rr::bench::RoundsResult plain = r;
    plain.name = "the plain register";
    plain.work = r.anchor;
    const bool a = rr::bench::JudgeSeconds(r, 5.0);
    const bool b = rr::bench::JudgeSeconds(plain, 5.0);
    fs::remove(out);
    return a && b ? 0 : 2;
}
