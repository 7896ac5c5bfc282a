// The bulk commands of the special-operations menu over a company of 10,000 employees: the
// seniority (both phases) and the salary indexation, each against one plain UPDATE of the same
// rows in the same run (target: within 3x); the gross amounts of two net bonuses each, its
// rounds and its time against one whole-month calcul_stat of the same run (target: within
// 40x). Needs the test server (RIRADUR_TEST_PGPORT).

#include "BenchClock.h"

#include "admin/BulkPay.h"
#include "data/Connection.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"
#include "support/CompanyFixture.h"

#include <cstdio>
#include <functional>
#include <string>

using namespace rr::admin;

namespace {

double bestMs(int runs, const std::function<void()>& work)
{
    double b = 1e18;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = rr::bench::Clock::now();
        work();
        b = std::min(b, rr::bench::ms(t0, rr::bench::Clock::now()));
    }
    return b;
}

void show(const char* what, double ms, double plain, double target)
{
    std::printf("%-44s %9.1f ms  %5.2fx  %s\n", what, ms, ms / plain, ms <= target * plain ? "(within target)" : "(OUTSIDE TARGET)");
}

} // namespace

int main()
{
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard(&dialogs);
    rr::test::OpenCompany co("benchbulk");
    auto& dm = co.dm();
    const auto pay = co.addPayCompany({20, 500, 0, 0});
    const int m = dm.lunaCurenta, y = dm.anulCurent;
    const long long kind = std::stoll(co.scalar("insert into :schema.sporuri (denumire, modcalcul) values ('Vechime', 0) returning id"));
    co.exec("delete from :schema.transev; insert into :schema.transev (dela, panala, procvech) values (0, 3, 0), (3, 5, 5), "
            "(5, 10, 10), (10, 100, 15);"
            "update :schema.parametri set idsporvechime = " + std::to_string(kind) + ";"
            "update :schema.personal set dataangajarii = date '1990-01-01' + (id * 37 % 12000);"
            "analyze;");
    std::printf("company of %lld employees\n", co.count("personal"));
    const std::string p = dm.prefixSchema;
    const std::string month = " where luna = " + std::to_string(m) + " and anul = " + std::to_string(y);

    // Seniority, phase 1, against one plain UPDATE of the same columns of the same rows.
    const double plain1 = bestMs(3, [&] {
        rr::data::Transaction tx(dm.db);
        dm.db.exec("update " + p + "personal set vechime_aa = " + std::to_string(y) +
                   " - extract(year from dataangajarii)::int, vechime_ll = 0 where dataangajarii is not null");
        tx.commit();
    });
    std::printf("plain UPDATE of the seniority: %.1f ms\n", plain1);
    show("Procent vechime, phase 1", bestMs(3, [&] { RecalculateSeniority(dm); }), plain1, 3);
    co.exec("delete from :schema.persoanesporuri where idspor = " + std::to_string(kind));
    const auto first = rr::bench::Clock::now();
    const BulkResult made = GrantSeniorityBonus(dm);
    const double firstMs = rr::bench::ms(first, rr::bench::Clock::now());
    std::printf("phase 2, first run: %lld rows made\n", made.created);
    // The same rows made by one plain INSERT, rolled back.
    const double plainInsert = bestMs(3, [&] {
        rr::data::Transaction tx(dm.db);
        dm.db.exec("insert into " + p + "persoanesporuri (idpers, luna, anul, idspor, procent, suma) select idpers, luna, anul, "
                   "idspor, procent, suma from " + p + "persoanesporuri" + month + " and idspor = " + std::to_string(kind));
    });
    std::printf("plain INSERT of the same rows: %.1f ms\n", plainInsert);
    show("Procent vechime, phase 2 (rows made)", firstMs, plainInsert, 3);
    const double plain2 = bestMs(3, [&] {
        rr::data::Transaction tx(dm.db);
        dm.db.exec("update " + p + "persoanesporuri set procent = procent + 0" + month + " and idspor = " + std::to_string(kind));
        tx.commit();
    });
    std::printf("plain UPDATE of the bonus rows: %.1f ms\n", plain2);
    show("Procent vechime, phase 2 (rows there)", bestMs(3, [&] { GrantSeniorityBonus(dm); }), plain2, 3);

    // Indexation of all 20 sections, against one plain UPDATE of the same pay lines.
    const double plain3 = bestMs(3, [&] {
        rr::data::Transaction tx(dm.db);
        dm.db.exec("update " + p + "salarizare set tarifar = tarifar + ceil(tarifar * 0.01)" + month);
        tx.commit();
    });
    std::printf("plain UPDATE of tarifar: %.1f ms\n", plain3);
    show("Indexare salarii, 20 sections", bestMs(3, [&] { IndexSalaries(dm, {"1", true, pay.sections, {}}); }), plain3, 3);

    // Two net bonuses for everybody.
    const long long n1 = std::stoll(co.scalar("insert into :schema.sporuri (denumire, modcalcul, sume_nete) values ('Net 1', 2, true) returning id"));
    const long long n2 = std::stoll(co.scalar("insert into :schema.sporuri (denumire, modcalcul, sume_nete) values ('Net 2', 2, true) returning id"));
    co.exec("insert into :schema.persoanesporuri (idpers, luna, anul, idspor, procent, suma, net) select id, " + std::to_string(m) +
            ", " + std::to_string(y) + ", k.k, 0, 0, 100 + id % 400 from :schema.personal, (values (" + std::to_string(n1) +
            "), (" + std::to_string(n2) + ")) k (k); analyze;");
    const double calc = bestMs(1, [&] {
        dm.db.execParams("select count(*) from " + p + "calcul_stat(0, $1, $2, 0, 0, 1)", {m, y});
    });
    std::printf("one whole-month calcul_stat: %.1f ms\n", calc);
    int rounds = 0;
    BulkResult r;
    const auto net = rr::bench::Clock::now();
    r = GrossFromNetBonuses(dm, {}, &rounds);
    const double netMs = rr::bench::ms(net, rr::bench::Clock::now());
    std::printf("Validare sporuri nete: %s, %lld rows, %zu left out, %d rounds\n", r.done ? "done" : r.refusal.c_str(),
                r.changed, r.skipped.size(), rounds);
    show("Validare sporuri nete", netMs, calc, 40);
    for (size_t i = 0; i < r.skipped.size() && i < 5; ++i) std::printf("  left out: %s\n", r.skipped[i].c_str());
    return 0;
}
