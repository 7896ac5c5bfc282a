// The pension declaration of 10,000 employees in 10 sections, computed (its rows written to
// `a11` and the month's `a12` row in one transaction) and saved as a11.dbf and a12.dbf, set
// against reading the cumulated pay `qCalculCumulat` alone in the same run; and the
// labour-inspectorate commission of the same company against reading the sections'
// `calcul_stat` rows alone; each in interleaved rounds with its read. Target: each within 1.5
// times of its read (ratio of the medians), the two files under 1 s. Needs the test server
// (RIRADUR_TEST_PGPORT).

#include "declarations/insurance/ItmDeclaration.h"
#include "declarations/insurance/PensionDeclaration.h"

#include "data/Connection.h"
#include "data/DataModule.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "support/CompanyFixture.h"

#include <cstdio>
#include <filesystem>

#include "BenchRounds.h"

using rr::bench::Clock;
using rr::bench::ms;
using namespace rr::declarations::insurance;

int main()
{
    rr::test::OpenCompany co("benchpensii");
    const int m = co.dm().lunaCurenta, y = co.dm().anulCurent;
    const auto t0 = Clock::now();
    const rr::test::PayCompany company = co.addPayCompany({.sections = 10, .perSection = 1000});
    co.setupDb().execParams("update public.scheme_salarii set cui = '1234567', registrucomertului = 'J12/345/2010' where id = $1",
                            {co.dm().idFirma});
    co.dm().db.exec("analyze");
    std::printf("company of 10,000 employees made in %.0f ms\n", ms(t0, Clock::now()));
    std::fflush(stdout);

    rr::data::Connection& db = co.dm().db;
    long long cumulated = 0, lines = 0;
    PensionRun run;
    ItmFigures itm;
    const int rounds = rr::bench::roundsWanted();
    const auto pension = rr::bench::RunRounds(
        "pension computation / qCalculCumulat alone", "the pension computation", "qCalculCumulat alone", rounds,
        [&] { return rr::bench::seconds([&] { run = FillPensionAnnexes(co.dm(), false, false); }); },
        [&] {
            return rr::bench::seconds([&] {
                cumulated = db.exec(rr::data::BindText(rr::data::Textra_dm::kCalculCumulatSql, co.dm().binding())).rows();
            });
        });
    const std::filesystem::path out = std::filesystem::path(co.folder()) / "pensii";
    std::filesystem::create_directories(out);
    const auto f0 = Clock::now();
    SavePensionFiles(run, std::string(RIRADUR_SOURCE_DIR) + "/dist/data", out.string());
    const double files = ms(f0, Clock::now());
    const auto commission = rr::bench::RunRounds(
        "the commission / the sections' rows alone", "the commission", "the rows alone", rounds,
        [&] { return rr::bench::seconds([&] { itm = ComputeItm(co.dm()); }); },
        [&] {
            return rr::bench::seconds([&] {
                lines = 0;
                for (long long s : company.sections)
                    lines += db.execParams("select salbrut, suma_st, suma_cma, suma_cmr, suma_cml, participarelaprofit from " +
                                               co.prefix() + "calcul_stat($1, $2, $3, 0, 1, 1)",
                                           {s, m, y})
                                 .rows();
            });
        });
    std::printf("cumulated rows: %lld, annex 1.1 rows: %zu; the two files: %.0f ms (target under 1000 ms)\n", cumulated,
                run.a11.size(), files);
    std::printf("sections' pay rows: %lld, staff %lld, fund %lld\n", lines, itm.staff, itm.fund);
    const bool a = rr::bench::JudgeRatio(pension, 1.5);
    const bool b = rr::bench::JudgeRatio(commission, 1.5);
    return a && b && files < 1000 ? 0 : 2;
}
