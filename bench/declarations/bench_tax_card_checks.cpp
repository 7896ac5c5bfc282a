// The tax-card checks, the clearing of the amounts outside activity and the completion of the
// gross income for 10,000 employees with the twelve pay lines of the working year, each set
// against one bare statement over the same rows in the same run (a SELECT for the checks, an
// UPDATE for the corrections), best of three, the pay lines put back (and vacuumed) before each
// timed statement. Target: each under 3 s and within 4 times of its bare statement. Needs the
// test server (RIRADUR_TEST_PGPORT).

#include "declarations/taxcards/TaxCardChecks.h"

#include "data/Connection.h"
#include "data/Tdm.h"
#include "support/CompanyFixture.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "BenchClock.h"

using rr::bench::Clock;
using rr::bench::ms;
using namespace rr::declarations::taxcards;

namespace {

double timed(const std::function<void()>& f)
{
    const auto t0 = Clock::now();
    f();
    return ms(t0, Clock::now());
}

} // namespace

int main()
{
    rr::test::OpenCompany co("benchverif");
    const auto t0 = Clock::now();
    co.addPayCompany({.sections = 10, .perSection = 1000});
    const std::string p = co.prefix();
    const int year = co.dm().anulCurent;
    const std::string y = std::to_string(year);
    rr::data::Connection& su = co.setupDb();
    su.execParams("insert into " + p + "salarizare (idpers, luna, anul) select e.id, m, $1 from " + p +
                      "personal e, generate_series(1, 12) as m where not exists (select 1 from " + p +
                      "salarizare s where s.idpers = e.id and s.luna = m and s.anul = $1)",
                  {year});
    // a tenth hired in the year's May, a tenth leaving in its September, a tenth outside the base function
    su.exec("update " + p + "personal set dataangajarii = case when id % 10 = 1 then make_date(" + y +
            ", 5, 10) else make_date(" + std::to_string(year - 3) + ", 1, 1) end, dataplecarii = case when id % 10 = 2 "
            "then make_date(" + y + ", 9, 30) end, arefunctiedebaza = id % 10 <> 3, tipvenitff2 = 1");
    const std::string reset = "update " + p + "salarizare set tb = 4000, venitnet = 3500, deducere = 300, altededuceri = 20, "
                              "venitdebaza = 3180, impozit = 318, salbrut = 3900, stimulente = case when idpers % 7 = 0 "
                              "then null else 100 end where anul = " + y;
    // (vacuumed after, so that no timed statement pays for the rows left behind by the last)
    auto putBack = [&] {
        su.exec("begin; set local riradur.istoric = 'on'; " + reset + "; commit");
        su.exec("vacuum analyze " + p + "salarizare");
    };
    putBack();
    su.exec("analyze");
    const long long people = std::stoll(co.scalar("select count(*) from :schema.personal"));
    const long long lines = std::stoll(co.scalar("select count(*) from :schema.salarizare where anul = " + y));
    std::printf("company of %lld employees, %lld pay lines of %d, made in %.0f ms\n", people, lines, year,
                ms(t0, Clock::now()));
    std::fflush(stdout);

    rr::data::Connection& db = co.dm().db;
    const double inf = 1e18;
    double checks = inf, checksBare = inf, clearing = inf, clearingBare = inf, completion = inf, completionBare = inf;
    long long found = 0, cleared = 0, completed = 0;
    for (int round = 0; round < 3; ++round) {
        putBack();
        const double c = timed([&] {
            found = FillTaxCardChecks(db, p, year);
            found += db.exec(InvalidEmployeeCnpSql(p)).rows();
            DropVerif(db);
        });
        putBack();
        const double cb = timed([&] {
            db.exec("select p.id, s.luna, s.venitdebaza + s.impozit + s.deducere from " + p + "personal p join " + p +
                    "salarizare s on s.idpers = p.id where s.anul = " + y + " and (s.deducere < 0 or s.luna > 0)");
        });
        const double cl = timed([&] { cleared = ClearOutsideActivity(co.dm()); });
        putBack();
        const double clb = timed([&] {
            rr::data::Transaction tx(db);
            MarkTaxCardWriter(db);
            db.exec("update " + p + "salarizare set tb = 0, venitnet = 0, deducere = 0, altededuceri = 0, venitdebaza = 0, "
                    "impozit = 0 where anul = " + y);
            tx.commit();
        });
        putBack();
        const double co_ = timed([&] { completed = CompleteGrossIncome(co.dm()); });
        putBack();
        const double cob = timed([&] {
            rr::data::Transaction tx(db);
            MarkTaxCardWriter(db);
            db.exec("update " + p + "salarizare set stimulente = coalesce(stimulente, 0), tb = salbrut + "
                    "coalesce(stimulente, 0) where anul = " + y);
            tx.commit();
        });
        checks = std::min(checks, c);
        checksBare = std::min(checksBare, cb);
        clearing = std::min(clearing, cl);
        clearingBare = std::min(clearingBare, clb);
        completion = std::min(completion, co_);
        completionBare = std::min(completionBare, cob);
        std::printf("round %d: checks %.0f ms (bare select %.0f); clearing %.0f ms (bare update %.0f); completion %.0f ms "
                    "(bare update %.0f)\n",
                    round + 1, c, cb, cl, clb, co_, cob);
        std::fflush(stdout);
    }
    std::printf("found %lld rows, cleared %lld lines, completed %lld lines\n", found, cleared, completed);
    bool ok = true;
    auto report = [&](const char* what, double t, double bare) {
        std::printf("best %s: %.0f ms, bare statement %.0f ms, ratio %.2f (target under 3000 ms, within 4)\n", what, t, bare,
                    t / bare);
        ok = ok && t < 3000 && t <= 4 * bare;
    };
    report("checks", checks, checksBare);
    report("clearing", clearing, clearingBare);
    report("completion", completion, completionBare);
    return ok ? 0 : 2;
}
