// The unemployment declaration of 10,000 employees in 10 sections, computed (its rows written
// to `cap1` and `cap2` in one transaction) and saved as cap1.dbf and cap2.dbf; set against
// reading the same sections' `calcul_stat` rows alone, in interleaved rounds (the computation
// and the read in turn). Target: the computation within 1.5 times of that read (ratio of the
// medians), the two files under 1 s. Needs the test server
// (RIRADUR_TEST_PGPORT).

#include "declarations/insurance/UnemploymentDeclaration.h"

#include "data/Connection.h"
#include "data/Tdm.h"
#include "support/CompanyFixture.h"

#include <cstdio>
#include <filesystem>

#include "BenchRounds.h"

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
    long long lines = 0;
    auto alone = [&] {
        return rr::bench::seconds([&] {
            lines = 0;
            for (long long s : company.sections)
                lines += db.execParams("select * from " + co.prefix() + "calcul_stat($1, $2, $3, 0, 1, 0)", {s, m, y}).rows();
        });
    };
    UnemploymentRun run;
    auto computation = [&] { return rr::bench::seconds([&] { run = FillUnemploymentAnnexes(co.dm(), false); }); };
    const auto r = rr::bench::RunRounds("unemployment computation / the pay rows alone", "the computation", "the pay rows alone",
                                        rr::bench::roundsWanted(), computation, alone);

    const std::filesystem::path out = std::filesystem::path(co.folder()) / "somaj";
    std::filesystem::create_directories(out);
    const auto f0 = Clock::now();
    SaveUnemploymentFiles(run, std::string(RIRADUR_SOURCE_DIR) + "/dist/data", out.string());
    const double files = ms(f0, Clock::now());
    std::printf("pay rows: %lld, chapter 1 rows: %zu; the two files: %.0f ms (target under 1000 ms)\n", lines, run.cap1.size(), files);
    const bool ratio = rr::bench::JudgeRatio(r, 1.5);
    return ratio && files < 1000 ? 0 : 2;
}
