// The persons paid outside the payroll at 10,000 persons: the month's statement calcul_stat_dda
// against a plain join of dda and sdda (target: within 3x), and the import and the export of
// the payments file of 10,000 lines against a COPY of as many rows into a table (target:
// within 5x), all in the same run against the test server (RIRADUR_TEST_PGPORT).

#include "data/Connection.h"
#include "data/Tdm.h"
#include "payschemes/Conventions.h"
#include "shell/Dialogs.h"
#include "support/CompanyFixture.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

using Clock = std::chrono::steady_clock;

namespace {
double best(int runs, const std::function<void()>& step)
{
    double out = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto a = Clock::now();
        step();
        out = std::min(out, std::chrono::duration<double>(Clock::now() - a).count());
    }
    return out;
}
} // namespace

int main()
{
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard(&dialogs);
    rr::test::OpenCompany co("bench_conventions");
    auto& dm = co.dm();
    dm.setWorkingMonth(5, 2022);
    co.exec("delete from :schema.parametri where luna = 5 and anul = 2022; insert into :schema.parametri (luna, anul, "
            "salmediu, salminim, procentsomajangajat, procentcasangajat, procentcassangajat) values (5, 2022, 6095, 2550, "
            "0, 25, 10)");
    constexpr int kPersons = 10000;
    co.exec("insert into :schema.dda (tip, nume, prenume, cnp, platestesomaj, platestepensie, platestesanatate, "
            "plafon_pensie, plafon_sanatate, deducere, procentimpozit, tip_plata) select 1 + i % 16, 'NUME' || i, "
            "'PRENUME' || i, (1800101000000 + i)::text, false, i % 3 <> 0, true, i % 4, i % 5, (i % 2) * 40, 10, 2 "
            "from generate_series(1, " + std::to_string(kPersons) + ") as i");
    co.exec("insert into :schema.sdda (idpers, luna, anul, zile, venit, suma_card) select id, 5, 2022, 1, "
            "1000 + (id * 397) % 40000, (id % 3) * 100 from :schema.dda");
    co.exec("analyze :schema.dda; analyze :schema.sdda");
    auto& db = dm.db;
    const std::string p = dm.prefixSchema;
    const double stat = best(5, [&] { db.exec("select * from " + p + "calcul_stat_dda(5, 2022)"); });
    const double join = best(5, [&] {
        db.exec("select d.*, s.* from " + p + "dda d join " + p + "sdda s on s.idpers = d.id and s.luna = 5 and s.anul = 2022");
    });
    std::printf("calcul_stat_dda, %d persons: %.3f s; plain join %.3f s; ratio %.2f (target within 3x)\n", kPersons, stat,
                join, stat / join);

    std::string file;
    const double exportTime = best(3, [&] { file = rr::payschemes::ExportPaymentBytes(dm); });
    const double importTime = best(3, [&] { rr::payschemes::ImportPaymentBytes(dm, file); });
    const double importNew = best(3, [&] {
        db.exec("delete from " + p + "sdda; delete from " + p + "dda");
        rr::payschemes::ImportPaymentBytes(dm, file);
    });
    db.exec("create table " + p + "bench_copy as select * from " + p + "sdda where false");
    std::string rows;
    {
        auto r = db.exec("select idpers, luna, anul, venit from " + p + "sdda");
        for (int i = 0; i < r.rows(); ++i)
            rows += r.text(i, 0) + "\t" + r.text(i, 1) + "\t" + r.text(i, 2) + "\t" + r.text(i, 3) + "\n";
    }
    const double copy = best(3, [&] {
        db.exec("truncate " + p + "bench_copy");
        db.copyIn("copy " + p + "bench_copy (idpers, luna, anul, venit) from stdin");
        db.putCopyData(rows);
        db.endCopy();
    });
    std::printf("payments file, %d lines: export %.3f s, import of known persons %.3f s, of new persons %.3f s; COPY of "
                "as many rows %.3f s; ratios %.2f, %.2f and %.2f (target within 5x)\n",
                kPersons, exportTime, importTime, importNew, copy, exportTime / copy, importTime / copy, importNew / copy);
    return 0;
}
