// The pension declaration of 10,000 employees in 10 sections, computed (its rows written to
// `a11` and the month's `a12` row in one transaction) and saved as a11.dbf and a12.dbf, set
// against reading the cumulated pay `qCalculCumulat` alone in the same run; and the
// labour-inspectorate commission of the same company against reading the sections'
// `calcul_stat` rows alone. Target: each within 1.5 times of its read, the two files under
// 1 s. Needs the test server (RIRADUR_TEST_PGPORT).

#include "declarations/insurance/ItmDeclaration.h"
#include "declarations/insurance/PensionDeclaration.h"

#include "data/Connection.h"
#include "data/DataModule.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "support/CompanyFixture.h"

#include <cstdio>
#include <filesystem>

#include "BenchClock.h"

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
    const auto r0 = Clock::now();
    const long long cumulated = db.exec(rr::data::BindText(rr::data::Textra_dm::kCalculCumulatSql, co.dm().binding())).rows();
    const auto r1 = Clock::now();
    const PensionRun run = FillPensionAnnexes(co.dm(), false, false);
    const auto r2 = Clock::now();
    const std::filesystem::path out = std::filesystem::path(co.folder()) / "pensii";
    std::filesystem::create_directories(out);
    SavePensionFiles(run, std::string(RIRADUR_SOURCE_DIR) + "/dist/data", out.string());
    const auto r3 = Clock::now();

    const auto s0 = Clock::now();
    long long lines = 0;
    for (long long s : company.sections)
        lines += db.execParams("select salbrut, suma_st, suma_cma, suma_cmr, suma_cml, participarelaprofit from " + co.prefix() +
                                   "calcul_stat($1, $2, $3, 0, 1, 1)",
                               {s, m, y})
                     .rows();
    const auto s1 = Clock::now();
    const ItmFigures itm = ComputeItm(co.dm());
    const auto s2 = Clock::now();

    const double alone = ms(r0, r1), computed = ms(r1, r2), files = ms(r2, r3), read = ms(s0, s1), commission = ms(s1, s2);
    std::printf("cumulated rows: %lld, annex 1.1 rows: %zu\n", cumulated, run.a11.size());
    std::printf("qCalculCumulat alone: %.0f ms\nthe pension computation: %.0f ms\nratio: %.2f (target within 1.5)\n"
                "the two files: %.0f ms (target under 1000 ms)\n",
                alone, computed, computed / alone, files);
    std::printf("sections' pay rows: %lld, staff %lld, fund %lld\nthe rows alone: %.0f ms\nthe commission: %.0f ms\n"
                "ratio: %.2f (target within 1.5)\n",
                lines, itm.staff, itm.fund, read, commission, commission / read);
    return computed <= 1.5 * alone && files < 1000 && commission <= 1.5 * read ? 0 : 2;
}
