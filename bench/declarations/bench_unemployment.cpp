// The unemployment declaration of 10,000 employees in 10 sections, computed (its rows written
// to `cap1` and `cap2` in one transaction) and saved as cap1.dbf and cap2.dbf; set against
// reading the same sections' `calcul_stat` rows alone, in the same run. Target: the computation
// within 1.5 times of that read, the two files under 1 s. Needs the test server
// (RIRADUR_TEST_PGPORT).

#include "declarations/insurance/UnemploymentDeclaration.h"

#include "data/Connection.h"
#include "data/Tdm.h"
#include "support/CompanyFixture.h"

#include <cstdio>
#include <filesystem>

#include "BenchClock.h"

using rr::bench::Clock;
using rr::bench::ms;
using namespace rr::declarations::insurance;

int main()
{
    rr::test::OpenCompany co("benchsomaj");
    const int m = co.dm().lunaCurenta, y = co.dm().anulCurent;
    const auto t0 = Clock::now();
    const rr::test::PayCompany company = co.addPayCompany({.sections = 10, .perSection = 1000});
    co.setupDb().execParams("update public.scheme_salarii set cui = '1234567' where id = $1", {co.dm().idFirma});
    co.dm().db.exec("analyze");
    std::printf("company of 10,000 employees made in %.0f ms\n", ms(t0, Clock::now()));
    std::fflush(stdout);

    rr::data::Connection& db = co.dm().db;
    const auto r0 = Clock::now();
    long long lines = 0;
    for (long long s : company.sections)
        lines += db.execParams("select * from " + co.prefix() + "calcul_stat($1, $2, $3, 0, 1, 0)", {s, m, y}).rows();
    const auto r1 = Clock::now();

    const auto c0 = Clock::now();
    const UnemploymentRun run = FillUnemploymentAnnexes(co.dm(), false);
    const auto c1 = Clock::now();

    const std::filesystem::path out = std::filesystem::path(co.folder()) / "somaj";
    std::filesystem::create_directories(out);
    const auto f0 = Clock::now();
    SaveUnemploymentFiles(run, std::string(RIRADUR_SOURCE_DIR) + "/dist/data", out.string());
    const auto f1 = Clock::now();

    const double alone = ms(r0, r1), computed = ms(c0, c1), files = ms(f0, f1);
    std::printf("pay rows: %lld, chapter 1 rows: %zu\n", lines, run.cap1.size());
    std::printf("the pay rows alone: %.0f ms\nthe computation: %.0f ms\nratio: %.2f (target within 1.5)\n"
                "the two files: %.0f ms (target under 1000 ms)\n",
                alone, computed, computed / alone, files);
    return computed <= 1.5 * alone && files < 1000 ? 0 : 2;
}
