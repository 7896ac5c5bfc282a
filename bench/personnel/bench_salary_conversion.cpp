// The 2018 equivalent gross of 10,000 employees (the search and the one-transaction write)
// against a plain update of the same rows (rolled back), in interleaved rounds. Against the
// test server (RIRADUR_TEST_PGPORT). Target: within 5x of the plain update (ratio of the
// medians), under 3 s.

#include "data/Tdm.h"
#include "personnel/SalaryConversion.h"
#include "support/CompanyFixture.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "BenchRounds.h"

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

    auto plainUpdate = [&] {
        return rr::bench::seconds([&] {
            dm.db.exec("begin");
            dm.db.exec("update " + p + "modificari20172018 set sb2018 = sb2017 + 1, pensie2018 = 1, sanatate2018 = 1, deducere2018 = 0, "
                       "impozit2018 = 1, net2018 = net2017");
            dm.db.exec("rollback");
        });
    };
    size_t rowsRead = 0;
    cv::RunOutcome out;
    auto conversion = [&] {
        return rr::bench::seconds([&] {
            const auto rows = cv::ConversionRows(dm.db, p, pay.sections[0]);
            out = cv::ComputeAndWrite(dm.db, p, rows);
            rowsRead = rows.size();
        });
    };
    const auto r = rr::bench::RunRounds("2018 conversion / plain update", "read, search, write", "plain update",
                                        rr::bench::roundsWanted(), conversion, plainUpdate);
    std::printf("rows: %zu, written: %d, not reached: %zu\n", rowsRead, out.written, out.notReached.size());
    const bool ratio = rr::bench::JudgeRatio(r, 5.0);
    const bool limit = rr::bench::JudgeSeconds(r, 3.0);
    return ratio && limit ? 0 : 2;
}
