// The social aid of a month at 5,000 beneficiaries, in the same run against the test server
// (RIRADUR_TEST_PGPORT), best of 5, each run rolled back after it is timed:
// - the recompute against one plain UPDATE of as many stat_social rows;
// - the transfer to card against the same plain UPDATE;
// - the statement's rows (calcul_stat_ajutor_social) against one plain SELECT of the month's
//   stat_social rows joined to their beneficiaries.
// Target: each within 3x of its plain statement.

#include "BenchClock.h"
#include "data/Connection.h"
#include "data/Tdm.h"
#include "payschemes/SocialAid.h"
#include "ground/Dialogs.h"
#include "support/CompanyFixture.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double bestRolledBack(rr::data::Connection& db, int runs, const std::function<void()>& step)
{
    double out = 1e18;
    for (int i = 0; i < runs; ++i) {
        db.begin();
        const auto a = rr::bench::Clock::now();
        step();
        out = std::min(out, rr::bench::ms(a, rr::bench::Clock::now()));
        db.rollback();
    }
    return out;
}

} // namespace

int main()
{
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard(&dialogs);
    rr::test::OpenCompany co("bench_social");
    auto& dm = co.dm();
    constexpr int kBeneficiaries = 5000;
    co.setupDb().execParams("update " + co.prefix() + "parametri set procent_social = 75, procentcassangajat = 10 where "
                            "luna = $1 and anul = $2",
                            {dm.lunaCurenta, dm.anulCurent});
    co.exec("insert into :schema.ajutor_social (nume, prenume, cnp, suma, cont, plateste_sanatate, procent_impozit) "
            "select 'NUME' || i, 'PRENUME' || i, (1800101000000 + i)::text, 500 + i % 900, case when i % 4 = 0 then null "
            "else 'RO49AAAA' || i end, i % 2 = 0, case i % 3 when 0 then 0 when 1 then 10 else 16 end from "
            "generate_series(1, " + std::to_string(kBeneficiaries) + ") as i");
    co.setupDb().execParams("insert into " + co.prefix() + "stat_social (idpers, luna, anul, incalzire, diferente) select id, $1, $2, "
                            "id % 50, 0 from " + co.prefix() + "ajutor_social",
                            {dm.lunaCurenta, dm.anulCurent});
    co.exec("analyze :schema.ajutor_social; analyze :schema.stat_social");
    auto& db = dm.db;
    const std::string p = dm.prefixSchema;
    const std::vector<rr::data::Value> month{rr::data::Value(dm.lunaCurenta), rr::data::Value(dm.anulCurent)};
    rr::payschemes::RecomputeSocialAid(dm);   // amounts for the transfer and the statement

    // The transaction of the step itself nests inside the timed one.
    const double recompute = bestRolledBack(db, 5, [&] { rr::payschemes::RecomputeSocialAid(dm); });
    const double plainUpdate = bestRolledBack(db, 5, [&] {
        db.execParams("update " + p + "stat_social set suma_calc = suma_calc + 1, suma_card = 0 where luna = $1 and anul = $2",
                      month);
    });
    const double transfer = bestRolledBack(db, 5, [&] { rr::payschemes::TransferSocialAidToCard(dm); });
    const double statement = bestRolledBack(db, 5, [&] {
        db.exec(rr::payschemes::SocialAidStatementSql(p, dm.lunaCurenta, dm.anulCurent));
    });
    const double plainSelect = bestRolledBack(db, 5, [&] {
        db.execParams("select s.id, a.id, a.nume, a.prenume, a.cnp, a.suma, s.suma_calc, s.incalzire, s.diferente, s.suma_card "
                      "from " + p + "stat_social s join " + p + "ajutor_social a on a.id = s.idpers where s.luna = $1 and "
                      "s.anul = $2 order by a.nume, a.prenume, a.id",
                      month);
    });
    std::printf("bench_social: %d beneficiaries, best of 5\n", kBeneficiaries);
    std::printf("  recompute        %8.1f ms   plain UPDATE %8.1f ms   %.2fx (target 3x)\n", recompute, plainUpdate,
                recompute / plainUpdate);
    std::printf("  transfer to card %8.1f ms   plain UPDATE %8.1f ms   %.2fx (target 3x)\n", transfer, plainUpdate,
                transfer / plainUpdate);
    std::printf("  statement rows   %8.1f ms   plain SELECT %8.1f ms   %.2fx (target 3x)\n", statement, plainSelect,
                statement / plainSelect);
    return 0;
}
