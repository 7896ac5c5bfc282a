// The takeover of an earlier period over 10,000 persons: the source company's computed pay run
// (calcul_stat of a 10,000-employee company) taken into the pay lines and bases of an open
// company of the same fiscal code one month later, timed against the source's calcul_stat
// alone in the same run. Against the test server (RIRADUR_TEST_PGPORT). Target: within 2x.

#include "data/Connection.h"
#include "data/Tdm.h"
#include "exchange/PreviousMonthTakeover.h"
#include "ground/Dialogs.h"
#include "support/CompanyFixture.h"

#include <chrono>
#include <cstdio>
#include <string>

using Clock = std::chrono::steady_clock;

int main()
{
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard(&dialogs);
    rr::test::OpenCompany co("bench_prev");
    auto source = co.addSecondCompany("bench_prev_src");
    source->addPayCompany({10, 1000, 2, 1});
    const int s = source->dm().lunaCurenta, a = source->dm().anulCurent;
    const int luna = s >= 12 ? 1 : s + 1, anul = s >= 12 ? a + 1 : a;
    auto& su = co.setupDb();
    su.execParams("update public.scheme_salarii set cui = 'RO9' where nume = $1 or nume = $2",
                  {co.dm().numeSchema, source->dm().numeSchema});
    su.execParams("update public.scheme_salarii set luna = $1, anul = $2 where nume = $3", {luna, anul, co.dm().numeSchema});
    co.dm().setWorkingMonth(luna, anul);
    co.exec("insert into :schema.parametri (luna, anul, salminim) values (" + std::to_string(luna) + ", " +
            std::to_string(anul) + ", 2000)");
    const long long section = co.addSection("BENCH");
    co.addEmployees(section, 10000);
    co.exec("insert into :schema.bazacalcul (idpers, luna1, anul1) select id, " + std::to_string(s) + ", " +
            std::to_string(a) + " from :schema.personal");

    const auto t0 = Clock::now();
    auto run = co.dm().db.exec("select * from \"" + source->dm().numeSchema + "\".calcul_stat(0, " + std::to_string(s) +
                               ", " + std::to_string(a) + ", 0, 0, 1)");
    const auto t1 = Clock::now();
    const auto r = rr::exchange::TakePreviousMonth(co.dm(), source->dm().numeSchema);
    const auto t2 = Clock::now();
    const double alone = std::chrono::duration<double>(t1 - t0).count();
    const double took = std::chrono::duration<double>(t2 - t1).count();
    std::printf("calcul_stat alone %.2f s (%d rows); takeover %.2f s (%d pay lines, %d bases); ratio %.2f\n", alone,
                run.rows(), took, r.payLines, r.bases, took / alone);
    return 0;
}
