// The persons paid outside the payroll at 10,000 persons, against the test server
// (RIRADUR_TEST_PGPORT), each target's two sides in interleaved rounds (the ratio of the medians
// judged):
// - the month's statement calcul_stat_dda against a plain join of dda and sdda (target: within 3x);
// - the export of the payments file of 10,000 lines against a COPY (TO STDOUT) of as many rows of
//   the same columns, read from the tables the statement reads (dda, sdda, casesanatate), in the
//   file's order (target: within 5x);
// - the import of 10,000 lines against a COPY of the same lines into the tables the import writes,
//   with their indexes, rolled back after timing and vacuumed away off the clock (target: within
//   5x): for known persons a COPY of
//   the 10,000 payment rows into sdda, where the timed import updates the 10,000 payment rows it
//   finds (their amounts are moved off the file's before each round, untimed); for new persons a
//   COPY of the 10,000 persons into dda and of their payment rows into sdda, where the timed
//   import starts from empty tables (emptied before each round, untimed). The import of a file
//   equal to what is stored (it writes nothing), of a file half of new persons, and a COPY of 4
//   columns into a bare table without indexes are printed too (best of runs, no target).
// The import must also read and check every line, find the persons and make the new ones, which a
// COPY does not; a bare table without indexes writes far less than the import's tables do, so the
// targets are judged on the COPY into the same tables (docs/conventions.md).

#include "data/Connection.h"
#include "data/Tdm.h"
#include "payschemes/Conventions.h"
#include "ground/Dialogs.h"
#include "support/CompanyFixture.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

#include <libpq-fe.h>

#include "BenchRounds.h"

using rr::bench::Clock;

namespace {
// The seconds of step, inside a transaction rolled back after it is timed.
double rolledBack(rr::data::Connection& db, const std::function<void()>& step)
{
    db.exec("begin");
    const double t = rr::bench::seconds(step);
    db.exec("rollback");
    return t;
}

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
    const int rounds = rr::bench::roundsWanted();
    bool ok = true;
    const auto stat = rr::bench::RunRounds(
        "calcul_stat_dda / plain join", "calcul_stat_dda", "plain join", rounds,
        [&] { return rr::bench::seconds([&] { db.exec("select * from " + p + "calcul_stat_dda(5, 2022)"); }); },
        [&] {
            return rr::bench::seconds([&] {
                db.exec("select d.*, s.* from " + p + "dda d join " + p + "sdda s on s.idpers = d.id and s.luna = 5 and s.anul = 2022");
            });
        });
    ok = rr::bench::JudgeRatio(stat, 3.0) && ok;

    std::string file;
    const std::string month = " where s.luna = 5 and s.anul = 2022";
    const auto exported = rr::bench::RunRounds(
        "export / COPY TO STDOUT", "export", "COPY TO STDOUT of as many rows", rounds,
        [&] { return rr::bench::seconds([&] { file = rr::payschemes::ExportPaymentBytes(dm); }); },
        [&] {
            return rr::bench::seconds([&] {
                PGconn* c = db.raw();
                PGresult* r = PQexec(c, ("copy (select d.nume, d.prenume, d.cnp, d.tip, d.tip_plata, s.venit, s.bazaimpozit, "
                                         "s.sumadeducere, s.impozit, d.platestesomaj, d.platestepensie, d.platestesanatate, "
                                         "d.deducere, d.procentimpozit, h.abreviere from " + p + "dda as d join " + p +
                                         "sdda as s on s.idpers = d.id left join " + p + "casesanatate as h on h.id = "
                                         "d.idcasaasigurari" + month + " order by d.nume, d.prenume, d.id) to stdout")
                                            .c_str());
                PQclear(r);
                size_t bytes = 0;
                char* buf = nullptr;
                int n;
                while ((n = PQgetCopyData(c, &buf, 0)) > 0) {
                    bytes += size_t(n);
                    PQfreemem(buf);
                }
                while ((r = PQgetResult(c)) != nullptr) PQclear(r);
                if (bytes == 0) std::printf("COPY TO STDOUT gave nothing\n");
            });
        });
    ok = rr::bench::JudgeRatio(exported, 5.0) && ok;
    // Known persons: every timed import updates the 10,000 payment rows (moved off the file's
    // amounts first, untimed). The COPY's rows are those of the payments as the file stores them,
    // read once after an import (untimed).
    rr::payschemes::ImportPaymentBytes(dm, file);
    std::string knownPayments;
    {
        auto r = db.exec("select idpers, luna, anul, venit, bazaimpozit, sumadeducere, impozit from " + p + "sdda as s" +
                         month + " order by idpers");
        for (int i = 0; i < r.rows(); ++i) {
            for (int k = 0; k < 7; ++k) knownPayments += (k ? "\t" : "") + (r.isNull(i, k) ? std::string("\\N") : r.text(i, k));
            knownPayments += "\n";
        }
    }
    const auto copyPayments = [&](const std::string& payments) {
        db.copyIn("copy " + p + "sdda (idpers, luna, anul, venit, bazaimpozit, sumadeducere, impozit) from stdin");
        db.putCopyData(payments);
        db.endCopy();
    };
    const auto known = rr::bench::RunRounds(
        "import of known persons / COPY of the payment rows", "import, every payment row updated", "COPY into sdda, rolled back",
        rounds,
        [&] {
            db.exec("update " + p + "sdda as s set venit = venit + 1, bazaimpozit = null" + month);
            return rr::bench::seconds([&] { rr::payschemes::ImportPaymentBytes(dm, file); });
        },
        [&] {
            const double t = rolledBack(db, [&] { copyPayments(knownPayments); });
            // The rolled-back rows and their index entries cleared off the clock: left, each
            // round's import would read 10,000 more dead index entries than the last.
            co.exec("vacuum :schema.sdda");
            return t;
        });
    ok = rr::bench::JudgeRatio(known, 5.0) && ok;
    const double importSame = best(5, [&] { rr::payschemes::ImportPaymentBytes(dm, file); });
    // New persons: the same persons (with new ids) and their payment rows, read (untimed) once
    // the first import into empty tables has made them.
    std::string persons, newPayments;
    const auto fresh = rr::bench::RunRounds(
        "import of new persons / COPY of the persons and their payment rows", "import into empty tables",
        "COPY into dda and sdda, rolled back", rounds,
        [&] {
            db.exec("delete from " + p + "sdda; delete from " + p + "dda");
            return rr::bench::seconds([&] { rr::payschemes::ImportPaymentBytes(dm, file); });
        },
        [&] {
            if (persons.empty()) {
                auto r = db.exec("select d.id + 1000000, nume, prenume, cnp, tip, tip_plata, platestesomaj, platestepensie, "
                                 "platestesanatate, procentimpozit, d.deducere, dataangajarii, idcasaasigurari, plafon_sanatate, "
                                 "s.luna, s.anul, s.venit, s.bazaimpozit, s.sumadeducere, s.impozit from " + p + "dda as d join " +
                                 p + "sdda as s on s.idpers = d.id" + month + " order by d.id");
                for (int i = 0; i < r.rows(); ++i) {
                    for (int k = 0; k < 14; ++k) persons += (k ? "\t" : "") + (r.isNull(i, k) ? std::string("\\N") : r.text(i, k));
                    persons += "\n";
                    newPayments += r.text(i, 0);
                    for (int k = 14; k < 20; ++k) newPayments += "\t" + (r.isNull(i, k) ? std::string("\\N") : r.text(i, k));
                    newPayments += "\n";
                }
            }
            const double t = rolledBack(db, [&] {
                db.copyIn("copy " + p + "dda (id, nume, prenume, cnp, tip, tip_plata, platestesomaj, platestepensie, "
                          "platestesanatate, procentimpozit, deducere, dataangajarii, idcasaasigurari, plafon_sanatate) from stdin");
                db.putCopyData(persons);
                db.endCopy();
                copyPayments(newPayments);
            });
            co.exec("vacuum :schema.dda");
            co.exec("vacuum :schema.sdda");
            return t;
        });
    ok = rr::bench::JudgeRatio(fresh, 5.0) && ok;
    // Half the persons known, half new (each run starts with every other person removed, untimed).
    double importHalf = 1e9;
    for (int i = 0; i < 3; ++i) {
        db.exec("delete from " + p + "sdda where idpers in (select id from " + p + "dda where id % 2 = 0); delete from " +
                p + "dda where id % 2 = 0");
        importHalf = std::min(importHalf, best(1, [&] { rr::payschemes::ImportPaymentBytes(dm, file); }));
    }
    db.exec("create table " + p + "bench_copy as select * from " + p + "sdda where false");
    std::string rows;
    {
        auto r = db.exec("select idpers, luna, anul, venit from " + p + "sdda");
        for (int i = 0; i < r.rows(); ++i)
            rows += r.text(i, 0) + "\t" + r.text(i, 1) + "\t" + r.text(i, 2) + "\t" + r.text(i, 3) + "\n";
    }
    const double bare = best(3, [&] {
        db.exec("truncate " + p + "bench_copy");
        db.copyIn("copy " + p + "bench_copy (idpers, luna, anul, venit) from stdin");
        db.putCopyData(rows);
        db.endCopy();
    });
    std::printf("import of %d lines, half of them new persons: %.3f s\n", kPersons, importHalf);
    std::printf("import of the file as stored (nothing written) %.3f s; COPY of 4 columns into a bare table without "
                "indexes %.3f s (the medians: export %.1fx, known %.1fx, new %.1fx of it)\n",
                importSame, bare, exported.medianWork() / bare, known.medianWork() / bare, fresh.medianWork() / bare);
    return ok ? 0 : 2;
}
