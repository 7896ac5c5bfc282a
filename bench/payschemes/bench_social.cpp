// The social aid of a month at 5,000 beneficiaries, in the same run against the test server
// (RIRADUR_TEST_PGPORT), in interleaved rounds (each work and its plain statement in turn), each
// run rolled back after it is timed:
// - the recompute against one plain UPDATE of as many stat_social rows;
// - the transfer to card against the same plain UPDATE;
// - the statement's rows (calcul_stat_ajutor_social) against one plain SELECT of the month's
//   stat_social rows joined to their beneficiaries.
// Target: each within 3x of its plain statement (ratio of the medians).

#include "BenchRounds.h"
#include "data/Connection.h"
#include "data/Tdm.h"
#include "payschemes/SocialAid.h"
#include "ground/Dialogs.h"
#include "support/CompanyFixture.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// The seconds of one run of `step`, rolled back after the clock stops.
double rolledBack(rr::data::Connection& db, const std::function<void()>& step)
{
    db.begin();
    const double t = rr::bench::seconds(step);
    db.rollback();
    return t;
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
    auto recompute = [&] { return rolledBack(db, [&] { rr::payschemes::RecomputeSocialAid(dm); }); };
    auto plainUpdate = [&] {
        return rolledBack(db, [&] {
            db.execParams("update " + p + "stat_social set suma_calc = suma_calc + 1, suma_card = 0 where luna = $1 and anul = $2",
                          month);
        });
    };
    auto transfer = [&] { return rolledBack(db, [&] { rr::payschemes::TransferSocialAidToCard(dm); }); };
    auto statement = [&] {
        return rolledBack(db, [&] { db.exec(rr::payschemes::SocialAidStatementSql(p, dm.lunaCurenta, dm.anulCurent)); });
    };
    auto plainSelect = [&] {
        return rolledBack(db, [&] {
            db.execParams("select s.id, a.id, a.nume, a.prenume, a.cnp, a.suma, s.suma_calc, s.incalzire, s.diferente, s.suma_card "
                          "from " + p + "stat_social s join " + p + "ajutor_social a on a.id = s.idpers where s.luna = $1 and "
                          "s.anul = $2 order by a.nume, a.prenume, a.id",
                          month);
        });
    };
    std::printf("bench_social: %d beneficiaries\n", kBeneficiaries);
    const int rounds = rr::bench::roundsWanted();
    const auto a = rr::bench::RunRounds("recompute / plain UPDATE", "recompute", "plain UPDATE", rounds, recompute, plainUpdate);
    const auto b = rr::bench::RunRounds("transfer to card / plain UPDATE", "transfer", "plain UPDATE", rounds, transfer, plainUpdate);
    const auto c = rr::bench::RunRounds("statement rows / plain SELECT", "statement rows", "plain SELECT", rounds, statement, plainSelect);
    const bool ok1 = rr::bench::JudgeRatio(a, 3.0);
    const bool ok2 = rr::bench::JudgeRatio(b, 3.0);
    const bool ok3 = rr::bench::JudgeRatio(c, 3.0);
    return ok1 && ok2 && ok3 ? 0 : 2;
}
