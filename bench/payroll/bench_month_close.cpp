// The month close of a company with 10,000 employees in 10 sections, 5 bonuses and 2 kept
// deductions each, against a COPY of as many rows as the close writes into a table shaped like
// the pay lines, in interleaved rounds: each round closes the company's next month (the work of
// every close the same: the same persons, bonuses and kept deductions carried on) and COPYs as
// many rows as the latest close wrote (137,506 the first, 127,505 each later one: the first also
// makes the rolling base's rows). The database is analyzed once, before the first round; between
// the rounds only the closes' own statistics. Needs the test server (RIRADUR_TEST_PGPORT).
//
// After the first close, a digest of every table the close writes (the frozen pay lines and the
// new month's, the rolling base, bonuses, deductions, persons, parameters, accounts, the
// social-aid and outside-payroll rows) is printed, each table also without its ids; the fixture
// is the same in every run, so the digest of one build is compared with another's
// (RR_BENCH_DIGEST=<digest> makes the benchmark say whether they agree). The ids of the new
// month's pay lines follow the order the closing month's lines are stored in, which autovacuum's
// passes during the run may change: the digest of `salarizare` with its ids differs between runs
// of one build now and then, its digest without the ids does not. RR_BENCH_STATEMENTS=1 prints
// the first close's statements, slowest first (RR_BENCH_STATEMENTS=N those of the N-th).
// RR_BENCH_EXPLAIN=<ms> has the server log the plan of every statement of the closes that takes
// longer than that, with its timings (auto_explain; RR_BENCH_EXPLAIN_NESTED=1 the statements of
// the routines too); RR_BENCH_PAUSE=1 keeps the database after the rounds until a line is read.
//
// After the rounds, one more close while a session of the superuser's holds the pay lines and
// the accounts, so that the statistics of the month it makes are refused for them, and then the
// close that follows it, timed: its plans count the month's rows as none.
//
// Targets: the median close under 10 s and within 3x the median COPY; the close after the
// refused statistics under 10 s.

#include "BenchRounds.h"

#include "data/Connection.h"
#include "data/Tdm.h"
#include "ground/Define.h"
#include "payroll/MonthClose.h"
#include "ground/Dialogs.h"
#include "support/CompanyFixture.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using rr::bench::Clock;

namespace {

// The tables the close writes, each digested as its rows' text in order.
const char* const kWrittenTables[] = {"salarizare", "bazacalcul",    "persoanesporuri", "persoaneretineri", "personal",
                                      "parametri",  "conturilabanci", "stat_social",     "sdda",             "sectii",
                                      "persoane_note"};

std::string Digest(rr::data::Connection& db, const std::string& prefix)
{
    std::string all;
    for (const char* t : kWrittenTables) {
        // Serial ids are left out of no table: the fixture and the close give the same ids in every run.
        const std::string d = db.exec("select count(*) || ':' || coalesce(md5(string_agg(x::text, E'\\n' order by x::text)), '') from " +
                                      prefix + t + " x")
                                  .scalar()
                                  .value_or("");
        // and without the ids: a difference in the ids alone is one of the order the rows were made in
        const std::string v = db.exec("select md5(coalesce(string_agg(y, E'\\n' order by y), '')) from (select (to_jsonb(x) - 'id')::text as y from " +
                                      prefix + t + " x) z")
                                  .scalar()
                                  .value_or("");
        std::printf("  digest %-16s %s (without ids %s)\n", t, d.c_str(), v.c_str());
        all += d;
    }
    return db.execParams("select md5($1)", {all}).scalar().value_or("");
}

struct Timed {
    int step;
    std::string sql;
    double ms;
    long long rows;
};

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
    std::printf("company of %lld employees made in %.2f s\n", co.count("personal"), rr::bench::ms(t0, Clock::now()) / 1000);

    rr::data::Connection db;
    db.open(dm.db.params);
    const bool showStatements = std::getenv("RR_BENCH_STATEMENTS") != nullptr;
    // RR_BENCH_STATEMENTS=N: the N-th close's statements (1, the first, for any other value).
    const int statementsOf = showStatements ? std::max(1, std::atoi(std::getenv("RR_BENCH_STATEMENTS"))) - 1 : 0;
    if (const char* explain = std::getenv("RR_BENCH_EXPLAIN")) {
        // The close opens a session of its own: the plans' logging is set on the benchmark's
        // database, for the sessions opened after it (the superuser's setting up).
        const std::string ms = std::to_string(std::atoi(explain));
        std::string sets;
        for (const std::string& s : std::vector<std::string>{"session_preload_libraries = 'auto_explain'", "auto_explain.log_min_duration = " + ms,
                                                             "auto_explain.log_analyze = on",
                                                             std::string("auto_explain.log_nested_statements = ") +
                                                                 (std::getenv("RR_BENCH_EXPLAIN_NESTED") ? "on" : "off")})
            sets += "execute format('alter database %I set " + rr::ReplaceText(s, "'", "''", false) + "', current_database()); ";
        co.exec("do $$ begin " + sets + "end $$");
    }

    long long lastRows = 0;
    int closes = 0;
    std::string digest;
    std::vector<Timed> statements;
    auto work = [&]() -> double {
        rr::payroll::MonthClose close(rr::payroll::MonthCloseInputOf(dm));
        if (showStatements)
            close.statementTimed = [&](int step, const std::string& sql, double ms, long long rows) {
                if (closes == statementsOf) statements.push_back({step, sql, ms, rows});
                else if (ms > 500) std::printf("    slow: step %d %.0f ms %lld rows %.120s\n", step, ms, rows, sql.c_str());
            };
        int lastStep = -1;
        Clock::time_point stepStart = Clock::now();
        std::string steps;
        close.progress = [&](const rr::payroll::MonthCloseProgress& p) {
            if (p.step == lastStep) return;
            const auto now = Clock::now();
            if (lastStep >= 0) steps += " step " + std::to_string(lastStep) + " " + std::to_string(int(rr::bench::ms(stepStart, now))) + " ms,";
            lastStep = p.step;
            stepStart = now;
        };
        const auto a = Clock::now();
        const auto result = close.run();
        const auto b = Clock::now();
        steps += " step " + std::to_string(lastStep) + " and commit " + std::to_string(int(rr::bench::ms(stepStart, b))) + " ms";
        lastRows = result.rowsWritten;
        std::printf("  close of %d/%d: %lld rows written;%s\n", dm.lunaCurenta, dm.anulCurent, lastRows, steps.c_str());
        if (closes++ == 0) digest = Digest(db, dm.prefixSchema);
        rr::payroll::RebindToCompanyMonth(co.modules());
        // No ANALYZE between the closes: the next close relies on the statistics the close
        // leaves (month after month, as a catching-up user closes them).
        return std::chrono::duration<double>(b - a).count();
    };
    // The same number of rows by COPY, in one transaction, into a table like the pay lines.
    auto anchor = [&]() -> double {
        const long long rows = lastRows > 0 ? lastRows : 137506;
        db.exec("begin; create temporary table bench_copy (like " + dm.prefixSchema + "salarizare including defaults) on commit drop");
        const auto a = Clock::now();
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
        return std::chrono::duration<double>(Clock::now() - a).count();
    };
    const auto r = rr::bench::RunRounds("month close / COPY of its rows", "close", "COPY", rr::bench::roundsWanted(), work, anchor);

    std::printf("digest of the tables the first close wrote: %s\n", digest.c_str());
    bool same = true;
    if (const char* want = std::getenv("RR_BENCH_DIGEST")) {
        same = digest == want;
        std::printf("  %s the digest given (%s)\n", same ? "the same as" : "DIFFERENT FROM", want);
    }
    if (showStatements) {
        std::sort(statements.begin(), statements.end(), [](const Timed& a, const Timed& b) { return a.ms > b.ms; });
        double total = 0;
        for (const auto& s : statements) total += s.ms;
        std::printf("close %d's %zu statements, %.0f ms in all; by kind (step, count, total ms, the statement's start):\n",
                    statementsOf + 1, statements.size(), total);
        std::map<std::pair<int, std::string>, std::pair<int, double>> kinds;
        for (const auto& s : statements) {
            auto& k = kinds[{s.step, s.sql.substr(0, 70)}];
            ++k.first;
            k.second += s.ms;
        }
        std::vector<std::pair<double, std::string>> byKind;
        for (const auto& [key, v] : kinds) {
            char line[200];
            std::snprintf(line, sizeof line, "  step %d %3d x %8.1f ms  %s", key.first, v.first, v.second, key.second.c_str());
            byKind.push_back({v.second, line});
        }
        std::sort(byKind.rbegin(), byKind.rend());
        for (const auto& [ms, line] : byKind) std::printf("%s\n", line.c_str());
        std::printf("the slowest statements:\n");
        for (size_t i = 0; i < statements.size() && i < 8; ++i)
            std::printf("  step %d %8.1f ms %7lld rows  %.150s\n", statements[i].step, statements[i].ms, statements[i].rows,
                        statements[i].sql.c_str());
    }
    // A close whose statistics another maintenance held: the pay lines and the accounts held by
    // a session of the superuser's for the whole of that close, so that its analysis of them is
    // given up and the next close plans the month on statistics older than it (as after an
    // anti-wraparound autovacuum, or an administrator's VACUUM, at the wrong moment). That next
    // close is timed.
    double afterRefused = 0;
    {
        rr::data::Connection holder;
        holder.open(co.setupDb().params);
        holder.exec("begin; lock table " + dm.prefixSchema + "salarizare, " + dm.prefixSchema +
                    "conturilabanci in share update exclusive mode");
        work();
        holder.exec("commit");
        afterRefused = work();
    }
    if (std::getenv("RR_BENCH_PAUSE")) {
        // The company stays for a look from outside until a line is read.
        std::printf("database %s kept until a line is read\n", dm.db.params.database.c_str());
        std::fflush(stdout);
        std::getchar();
    }
    const bool ratio = rr::bench::JudgeRatio(r, 3.0);
    const bool limit = rr::bench::JudgeSeconds(r, 10.0);
    const bool refused = afterRefused < 10.0;
    std::printf("  the close after one whose statistics were held: %.3f s, %.2fx the median close (target under 10.000 s): %s\n",
                afterRefused, afterRefused / r.medianWork(), refused ? "met" : "MISSED");
    return ratio && limit && refused && same ? 0 : 2;
}
