// The bulk commands of the special-operations menu over a company of 10,000 employees: the
// seniority (both phases) and the salary indexation, each against one plain UPDATE (or INSERT)
// of the same rows, in interleaved rounds (target: within 3x, ratio of the medians); the gross
// amounts of two net bonuses each, its rounds and its time against one whole-month calcul_stat,
// in interleaved rounds (target: within 40x). The bonus rows are never analyzed after the
// seniority kind is made. Needs the test server (RIRADUR_TEST_PGPORT).

#include "BenchRounds.h"

#include "admin/BulkPay.h"
#include "data/Connection.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"
#include "support/CompanyFixture.h"

#include <cstdio>
#include <string>

using namespace rr::admin;
using rr::bench::seconds;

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
            "analyze;"
            // The bonus rows' statistics stay those of before the seniority kind had a row, as
            // for a company's first use of the command or a month the last analysis has not seen:
            // the commands must not rest on them (autovacuum's analysis would otherwise come by
            // at some round or other, and which plan a round got would be chance); autovacuum still
            // clears the rounds' dead rows.
            "alter table :schema.persoanesporuri set (autovacuum_analyze_threshold = 2000000000);");
    std::printf("company of %lld employees\n", co.count("personal"));
    const std::string p = dm.prefixSchema;
    const std::string month = " where luna = " + std::to_string(m) + " and anul = " + std::to_string(y);
    const std::string ofKind = " and idspor = " + std::to_string(kind);
    const int rounds = rr::bench::roundsWanted();
    bool ok = true;

    // Seniority, phase 1, against one plain UPDATE of the same columns of the same rows.
    {
        const auto r = rr::bench::RunRounds(
            "Procent vechime, phase 1 / plain UPDATE", "phase 1", "plain UPDATE", rounds,
            [&] { return seconds([&] { RecalculateSeniority(dm); }); },
            [&] {
                return seconds([&] {
                    rr::data::Transaction tx(dm.db);
                    dm.db.exec("update " + p + "personal set vechime_aa = " + std::to_string(y) +
                               " - extract(year from dataangajarii)::int, vechime_ll = 0 where dataangajarii is not null");
                    tx.commit();
                });
            });
        ok = rr::bench::JudgeRatio(r, 3) && ok;
    }

    // Phase 2 making the rows (the rows of the bonus deleted and vacuumed before each, off the clock), against
    // one plain INSERT of the same rows, rolled back.
    {
        long long made = 0;
        const auto r = rr::bench::RunRounds(
            "Procent vechime, phase 2 (rows made) / plain INSERT", "phase 2 making the rows", "plain INSERT", rounds,
            [&] {
                co.exec("delete from :schema.persoanesporuri where idspor = " + std::to_string(kind));
                // and vacuumed away, as a month's rows are not a mass of rows just deleted
                co.exec("vacuum :schema.persoanesporuri");
                return seconds([&] { made = GrantSeniorityBonus(dm).created; });
            },
            [&] {
                return seconds([&] {
                    rr::data::Transaction tx(dm.db);
                    dm.db.exec("insert into " + p + "persoanesporuri (idpers, luna, anul, idspor, procent, suma) select idpers, "
                               "luna, anul, idspor, procent, suma from " + p + "persoanesporuri" + month + ofKind);
                });
            });
        std::printf("  phase 2: %lld rows made\n", made);
        ok = rr::bench::JudgeRatio(r, 3) && ok;
    }
    // Phase 2 with the rows there, against one plain UPDATE of them.
    {
        const auto r = rr::bench::RunRounds(
            "Procent vechime, phase 2 (rows there) / plain UPDATE", "phase 2 with the rows there", "plain UPDATE", rounds,
            [&] { return seconds([&] { GrantSeniorityBonus(dm); }); },
            [&] {
                return seconds([&] {
                    rr::data::Transaction tx(dm.db);
                    dm.db.exec("update " + p + "persoanesporuri set procent = procent + 0" + month + ofKind);
                    tx.commit();
                });
            });
        ok = rr::bench::JudgeRatio(r, 3) && ok;
    }

    // Indexation of all 20 sections, against one plain UPDATE of the same pay lines.
    {
        const auto r = rr::bench::RunRounds(
            "Indexare salarii, 20 sections / plain UPDATE", "indexation", "plain UPDATE of tarifar", rounds,
            [&] { return seconds([&] { IndexSalaries(dm, {"1", true, pay.sections, {}}); }); },
            [&] {
                return seconds([&] {
                    rr::data::Transaction tx(dm.db);
                    dm.db.exec("update " + p + "salarizare set tarifar = tarifar + ceil(tarifar * 0.01)" + month);
                    tx.commit();
                });
            });
        ok = rr::bench::JudgeRatio(r, 3) && ok;
    }

    // Two net bonuses for everybody. Each search starts from the nets alone (its first trial is
    // a gross of 0 for all), so a repetition does the same work as the first.
    const long long n1 = std::stoll(co.scalar("insert into :schema.sporuri (denumire, modcalcul, sume_nete) values ('Net 1', 2, true) returning id"));
    const long long n2 = std::stoll(co.scalar("insert into :schema.sporuri (denumire, modcalcul, sume_nete) values ('Net 2', 2, true) returning id"));
    co.exec("insert into :schema.persoanesporuri (idpers, luna, anul, idspor, procent, suma, net) select id, " + std::to_string(m) +
            ", " + std::to_string(y) + ", k.k, 0, 0, 100 + id % 400 from :schema.personal, (values (" + std::to_string(n1) +
            "), (" + std::to_string(n2) + ")) k (k); analyze;");
    {
        int searchRounds = 0;
        BulkResult last;
        const auto r = rr::bench::RunRounds(
            "Validare sporuri nete / calcul_stat", "net bonuses", "whole-month calcul_stat", rounds,
            [&] { return seconds([&] { last = GrossFromNetBonuses(dm, {}, &searchRounds); }); },
            [&] {
                return seconds([&] { dm.db.execParams("select count(*) from " + p + "calcul_stat(0, $1, $2, 0, 0, 1)", {m, y}); });
            });
        std::printf("  Validare sporuri nete: %s, %lld rows, %zu left out, %d rounds of trials\n",
                    last.done ? "done" : last.refusal.c_str(), last.changed, last.skipped.size(), searchRounds);
        for (size_t i = 0; i < last.skipped.size() && i < 5; ++i) std::printf("  left out: %s\n", last.skipped[i].c_str());
        ok = rr::bench::JudgeRatio(r, 40) && ok;
    }
    return ok ? 0 : 2;
}
