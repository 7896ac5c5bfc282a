// The new-salary addenda of a section of 10,000 employees with their pay lines changed, against
// a plain insert of those rows and an update of those pay lines (rolled back), in interleaved
// rounds: the first generation once, then each round a generation replacing every addendum and
// the plain statements in turn. Against the test server (RIRADUR_TEST_PGPORT). Target: within
// 3x of the plain statements (ratio of the medians), under 2 s.

#include "data/Tdm.h"
#include "personnel/PersonnelDocuments.h"
#include "support/CompanyFixture.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "BenchRounds.h"

using rr::bench::Clock;
using rr::bench::ms;

int main()
{
    rr::test::OpenCompany co("bench_addenda");
    rr::test::PayCompanyShape shape;
    shape.sections = 1;
    shape.perSection = 10000;
    shape.bonusesEach = 0;
    shape.deductionsEach = 0;
    const rr::test::PayCompany pay = co.addPayCompany(shape);
    rr::data::Tdm& dm = co.dm();
    const std::string luna = std::to_string(dm.lunaCurenta), anul = std::to_string(dm.anulCurent);

    // The plain statements: the same rows inserted, the same pay lines updated, one transaction.
    auto plainStatements = [&] {
        return rr::bench::seconds([&] {
            dm.db.exec("begin");
            dm.db.exec("insert into " + co.prefix() +
                       "personal_acte_aditionale (idpers, data, dela, salariuvechi, salariunou, conformcu, luna, anul, multiplu)"
                       " select idpers, date '2019-01-01', date '2019-01-01', tarifar, 2080, 'H.G. 937/2018', luna, anul, 1 from " +
                       co.prefix() + "salarizare where luna = " + luna + " and anul = " + anul);
            dm.db.exec("update " + co.prefix() + "salarizare set tarifar = 2080 where luna = " + luna + " and anul = " + anul);
            dm.db.exec("rollback");
        });
    };

    rr::personnel::documents::GenerationInput in{"2019-01-01", "2019-01-01", "2080", "H.G. 937/2018", true};
    int n = 0;
    const double plainFirst = plainStatements();
    const double first = rr::bench::seconds(
        [&] { n = rr::personnel::documents::GenerateAddenda(dm.db, co.prefix(), dm.lunaCurenta, dm.anulCurent, pay.people, in); });
    std::printf("employees %d; the first generation %.1f ms beside the plain statements %.1f ms (%.2fx)\n", n, first * 1000,
                plainFirst * 1000, first / plainFirst);
    // A further generation replaces every addendum.
    const auto r = rr::bench::RunRounds("addenda / plain insert + update", "generation replacing all", "plain statements",
                                        rr::bench::roundsWanted(), [&] {
                                            return rr::bench::seconds([&] {
                                                rr::personnel::documents::GenerateAddenda(dm.db, co.prefix(), dm.lunaCurenta,
                                                                                          dm.anulCurent, pay.people, in);
                                            });
                                        },
                                        plainStatements);
    const bool ratio = rr::bench::JudgeRatio(r, 3.0);
    const bool limit = rr::bench::JudgeSeconds(r, 2.0) && first < 2.0;
    return ratio && limit ? 0 : 2;
}
