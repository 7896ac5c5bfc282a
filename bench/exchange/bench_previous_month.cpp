// The takeover of an earlier period over 10,000 persons: the source company's computed pay run
// (calcul_stat of a 10,000-employee company) taken into the pay lines and bases of an open
// company of the same fiscal code one month later, timed against the source's calcul_stat
// alone, in interleaved rounds. Each takeover runs in a transaction rolled back after it is timed
// (its own transaction a savepoint of it), so each round takes the same run into the same
// company as the first.
// Against the test server (RIRADUR_TEST_PGPORT). Target: within 2x (ratio of the medians).

#include "data/Connection.h"
#include "data/Tdm.h"
#include "exchange/PreviousMonthTakeover.h"
#include "ground/Dialogs.h"
#include "support/CompanyFixture.h"

#include <cstdio>
#include <string>

#include "BenchRounds.h"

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

    int rows = 0;
    rr::exchange::PreviousMonthResult r;
    const auto rounds = rr::bench::RunRounds(
        "takeover of the earlier period / calcul_stat", "takeover", "the source's calcul_stat alone", rr::bench::roundsWanted(),
        [&] {
            co.dm().db.begin();
            const double t = rr::bench::seconds([&] { r = rr::exchange::TakePreviousMonth(co.dm(), source->dm().numeSchema); });
            co.dm().db.rollback();
            return t;
        },
        [&] {
            return rr::bench::seconds([&] {
                rows = co.dm().db.exec("select * from \"" + source->dm().numeSchema + "\".calcul_stat(0, " + std::to_string(s) +
                                       ", " + std::to_string(a) + ", 0, 0, 1)")
                           .rows();
            });
        });
    std::printf("  calcul_stat %d rows; the takeover %d pay lines, %d bases\n", rows, r.payLines, r.bases);
    return rr::bench::JudgeRatio(rounds, 2.0) ? 0 : 2;
}
