// The new-salary addenda of a section of 10,000 employees with their pay lines changed, against
// a plain insert of those rows and an update of those pay lines in the same run. Against the
// test server (RIRADUR_TEST_PGPORT). Target: within 3x of the plain statements, under 2 s.

#include "data/Tdm.h"
#include "personnel/PersonnelDocuments.h"
#include "support/CompanyFixture.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "BenchClock.h"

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
    auto t0 = Clock::now();
    dm.db.exec("begin");
    dm.db.exec("insert into " + co.prefix() +
               "personal_acte_aditionale (idpers, data, dela, salariuvechi, salariunou, conformcu, luna, anul, multiplu)"
               " select idpers, date '2019-01-01', date '2019-01-01', tarifar, 2080, 'H.G. 937/2018', luna, anul, 1 from " +
               co.prefix() + "salarizare where luna = " + luna + " and anul = " + anul);
    dm.db.exec("update " + co.prefix() + "salarizare set tarifar = 2080 where luna = " + luna + " and anul = " + anul);
    dm.db.exec("rollback");
    auto t1 = Clock::now();

    rr::personnel::documents::GenerationInput in{"2019-01-01", "2019-01-01", "2080", "H.G. 937/2018", true};
    const int n = rr::personnel::documents::GenerateAddenda(dm.db, co.prefix(), dm.lunaCurenta, dm.anulCurent,
                                                            pay.people, in);
    auto t2 = Clock::now();
    // A second generation replaces every addendum.
    rr::personnel::documents::GenerateAddenda(dm.db, co.prefix(), dm.lunaCurenta, dm.anulCurent, pay.people, in);
    auto t3 = Clock::now();

    const double plain = ms(t0, t1), first = ms(t1, t2), again = ms(t2, t3);
    std::printf("employees                     %d\n", n);
    std::printf("plain insert + update         %8.1f ms\n", plain);
    std::printf("generation                    %8.1f ms  (%.2fx)\n", first, first / plain);
    std::printf("generation replacing all      %8.1f ms  (%.2fx)\n", again, again / plain);
    std::printf("target: within 3x, under 2000 ms: %s\n",
                (first <= 3 * plain && again <= 3 * plain && first < 2000 && again < 2000) ? "met" : "NOT met");
    return 0;
}
