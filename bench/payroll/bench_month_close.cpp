// The month close of a company with 10,000 employees, 5 bonuses and 2 kept deductions each,
// against a COPY of the same number of rows into a table shaped like the pay lines, in the same
// run. Needs the test server (RIRADUR_TEST_PGPORT). Target: under 10 s, within 5x of the COPY.

#include "data/Connection.h"
#include "data/Tdm.h"
#include "payroll/MonthClose.h"
#include "ground/Dialogs.h"
#include "support/CompanyFixture.h"

#include <libpq-fe.h>

#include <chrono>
#include <cstdio>
#include <string>

using Clock = std::chrono::steady_clock;

namespace {
double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }
} // namespace

int main()
{
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard(&dialogs);
    rr::test::OpenCompany co("benchmonthclose");
    auto& dm = co.dm();
    auto t0 = Clock::now();
    co.addPayCompany({10, 1000, 5, 2});
    co.exec("update :schema.retineri set sepastreaza = true; analyze;");
    auto t1 = Clock::now();
    std::printf("company of %lld employees made in %.2f s\n", co.count("personal"), seconds(t0, t1));

    rr::payroll::MonthClose close(rr::payroll::MonthCloseInputOf(dm));
    int lastStep = -1;
    Clock::time_point stepStart = Clock::now();
    close.progress = [&](const rr::payroll::MonthCloseProgress& p) {
        if (p.step == lastStep) return;
        const auto now = Clock::now();
        if (lastStep >= 0) std::printf("  step %d: %.2f s\n", lastStep, seconds(stepStart, now));
        lastStep = p.step;
        stepStart = now;
    };
    t0 = Clock::now();
    const auto result = close.run();
    t1 = Clock::now();
    std::printf("  step %d and commit: %.2f s\n", lastStep, seconds(stepStart, t1));
    const double closeSeconds = seconds(t0, t1);
    const long long rows = result.rowsWritten;

    // The same number of rows by COPY, in one transaction, into a table like the pay lines.
    rr::data::Connection db;
    db.open(dm.db.params);
    db.exec("begin; create temporary table bench_copy (like " + dm.prefixSchema + "salarizare including defaults) on commit drop");
    t0 = Clock::now();
    db.exec("copy bench_copy (idpers, luna, anul, tarifar, orelucrate, salbrut) from stdin");
    std::string chunk;
    for (long long k = 0; k < rows; ++k) {
        chunk += std::to_string(k + 1) + "\t4\t2026\t" + std::to_string(3500 + k % 60 * 100) + "\t168\t" + std::to_string(4000 + k % 97) + "\n";
        if (chunk.size() > 1 << 16) {
            PQputCopyData(db.raw(), chunk.data(), int(chunk.size()));
            chunk.clear();
        }
    }
    if (!chunk.empty()) PQputCopyData(db.raw(), chunk.data(), int(chunk.size()));
    PQputCopyEnd(db.raw(), nullptr);
    while (PGresult* r = PQgetResult(db.raw())) PQclear(r);
    db.exec("commit");
    t1 = Clock::now();
    const double copySeconds = seconds(t0, t1);

    std::printf("month close: %.2f s, %lld rows written, %.0f rows/s (new month %d/%d)\n", closeSeconds, rows,
                rows / closeSeconds, result.luna, result.anul);
    std::printf("COPY of %lld rows: %.2f s, %.0f rows/s\n", rows, copySeconds, rows / copySeconds);
    std::printf("close / COPY: %.1fx (target: under 10 s, within 5x)\n", closeSeconds / copySeconds);
    return 0;
}
