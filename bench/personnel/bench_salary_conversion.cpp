// The 2018 equivalent gross of 10,000 employees (the search and the one-transaction write)
// against a plain update of the same rows in the same run. Against the test server
// (RIRADUR_TEST_PGPORT). Target: within 5x of the plain update, under 3 s.

#include "data/Tdm.h"
#include "personnel/SalaryConversion.h"
#include "support/CompanyFixture.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "BenchClock.h"

using rr::bench::Clock;
using rr::bench::ms;

int main()
{
    rr::test::OpenCompany co("bench_conversion");
    rr::test::PayCompanyShape shape;
    shape.sections = 1;
    shape.perSection = 10000;
    shape.bonusesEach = 0;
    shape.deductionsEach = 0;
    const rr::test::PayCompany pay = co.addPayCompany(shape);
    rr::data::Tdm& dm = co.dm();
    const std::string p = co.prefix();
    co.setupDb().exec("insert into " + p + "modificari20172018 (idpers, sb2017, net2017) select id, 3000, 1500 + (id % 2000) from " +
                      p + "personal");
    namespace cv = rr::personnel::conversion;

    auto t0 = Clock::now();
    dm.db.exec("begin");
    dm.db.exec("update " + p + "modificari20172018 set sb2018 = sb2017 + 1, pensie2018 = 1, sanatate2018 = 1, deducere2018 = 0, "
               "impozit2018 = 1, net2018 = net2017");
    dm.db.exec("rollback");
    auto t1 = Clock::now();

    const auto rows = cv::ConversionRows(dm.db, p, pay.sections[0]);
    const cv::RunOutcome out = cv::ComputeAndWrite(dm.db, p, rows);
    auto t2 = Clock::now();

    const double plain = ms(t0, t1), conv = ms(t1, t2);
    std::printf("rows: %zu, written: %d, not reached: %zu\n", rows.size(), out.written, out.notReached.size());
    std::printf("plain update: %.1f ms\n2018 computation (read, search, write): %.1f ms\nratio: %.2fx (target within 5x, under 3000 ms)\n",
                plain, conv, conv / plain);
    return 0;
}
