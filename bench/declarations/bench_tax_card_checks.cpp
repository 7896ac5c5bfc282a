// The tax-card checks, the clearing of the amounts outside activity and the completion of the
// gross income for 10,000 employees with the twelve pay lines of the working year, each set
// against one bare statement over the same rows (a SELECT for the checks, an UPDATE for the
// corrections) in interleaved rounds, the pay lines put back (and vacuumed) before each timed
// statement, off the clock. Target: each under 3 s (median) and within 4 times of its bare
// statement (ratio of the medians). Needs the test server (RIRADUR_TEST_PGPORT).

#include "declarations/taxcards/TaxCardChecks.h"

#include "data/Connection.h"
#include "data/Tdm.h"
#include "support/CompanyFixture.h"

#include <cstdio>

#include "BenchRounds.h"

using rr::bench::Clock;
using rr::bench::ms;
using namespace rr::declarations::taxcards;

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
    const int rounds = rr::bench::roundsWanted();
    long long found = 0, cleared = 0, completed = 0;
    bool ok = true;
    auto judge = [&](const rr::bench::RoundsResult& r) {
        const bool ratio = rr::bench::JudgeRatio(r, 4.0);
        const bool limit = rr::bench::JudgeSeconds(r, 3.0);
        ok = ok && ratio && limit;
    };
    judge(rr::bench::RunRounds(
        "checks / bare select", "checks", "bare select", rounds,
        [&] {
            putBack();
            return rr::bench::seconds([&] {
                found = FillTaxCardChecks(db, p, year);
                found += db.exec(InvalidEmployeeCnpSql(p)).rows();
                DropVerif(db);
            });
        },
        [&] {
            putBack();
            return rr::bench::seconds([&] {
                db.exec("select p.id, s.luna, s.venitdebaza + s.impozit + s.deducere from " + p + "personal p join " + p +
                        "salarizare s on s.idpers = p.id where s.anul = " + y + " and (s.deducere < 0 or s.luna > 0)");
            });
        }));
    judge(rr::bench::RunRounds(
        "clearing / bare update", "clearing", "bare update", rounds,
        [&] {
            putBack();
            return rr::bench::seconds([&] { cleared = ClearOutsideActivity(co.dm()); });
        },
        [&] {
            putBack();
            return rr::bench::seconds([&] {
                rr::data::Transaction tx(db);
                MarkTaxCardWriter(db);
                db.exec("update " + p + "salarizare set tb = 0, venitnet = 0, deducere = 0, altededuceri = 0, venitdebaza = 0, "
                        "impozit = 0 where anul = " + y);
                tx.commit();
            });
        }));
    judge(rr::bench::RunRounds(
        "completion / bare update", "completion", "bare update", rounds,
        [&] {
            putBack();
            return rr::bench::seconds([&] { completed = CompleteGrossIncome(co.dm()); });
        },
        [&] {
            putBack();
            return rr::bench::seconds([&] {
                rr::data::Transaction tx(db);
                MarkTaxCardWriter(db);
                db.exec("update " + p + "salarizare set stimulente = coalesce(stimulente, 0), tb = salbrut + "
                        "coalesce(stimulente, 0) where anul = " + y);
                tx.commit();
            });
        }));
    std::printf("found %lld rows, cleared %lld lines, completed %lld lines\n", found, cleared, completed);
    return ok ? 0 : 2;
}
