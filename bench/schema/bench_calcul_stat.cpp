// The pay calculation of a whole company as the program runs it all day on one connection:
// N employees (argument 1, default 10 000) in 20 sections, each with a percent bonus and a
// fixed one, a deduction, meal tickets, and one in ten with a medical certificate. Every call's
// rows are fetched whole to the client. Three series of interleaved rounds (at least five each,
// RR_BENCH_ROUNDS for more):
//  - the whole company on the session's connection against a plain select of the same rows
//    (personal joined with salarizare) fetched whole, the anchor;
//  - the 20 sections one after the other, as the pay register runs them, against the same anchor;
//  - the steady state (a call of the session after its tenth) against a new session's first call.
// Every call must give the rows of the first: the digest that compares them is taken after the
// clock stops; it is printed, so that two builds are compared (RR_BENCH_DIGEST=<digest> says
// whether they agree). Needs the test server (scripts/test.sh, or RIRADUR_TEST_PG*);
// RR_BENCH_PAUSE=seconds prints the database's name and waits that long before the calls, to
// look at the plans with psql. Targets: at 100 000 employees the whole company within 3x of the
// plain select and under 5 s (an idle machine); the steady state within 1.2x of the first call.

#include "BenchRounds.h"
#include "ShippedSchema.h"
#include "support/TestServer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kSections = 20;

// The digest of a result's rows, to compare calls.
std::string digest(const rr::data::Result& r)
{
    std::string all;
    for (int i = 0; i < r.rows(); ++i) {
        for (int c = 0; c < r.columns(); ++c) {
            all += r.isNull(i, c) ? std::string("\\N") : r.text(i, c);
            all += '\t';
        }
        all += '\n';
    }
    return std::to_string(r.rows()) + ":" + std::to_string(std::hash<std::string>()(all));
}

} // namespace

int main(int argc, char** argv)
{
    const int employees = argc > 1 ? std::max(100, std::atoi(argv[1])) : 10000;
    rr::test::TempDatabase database("bench");
    rr::data::Connection db;
    db.open(database.params());
    rr::test::ShippedSchema().install(db, "salarii0001");

    db.exec(R"sql(
        insert into public.zilelucratoare (luna, anul, zilelucratoare) values (3, 2025, 21);
        select * from salarii0001.parametri_implicite(3, 2025);
        insert into salarii0001.sectii (denumire, tip)
            select 'Sectia ' || s, 1 from generate_series(1, )sql" + std::to_string(kSections) + R"sql() s;
        insert into salarii0001.sporuri (id, denumire, modcalcul, permanent) values
            (1, 'Vechime', 0, true), (2, 'Prima fixa', 2, false);
        insert into salarii0001.retineri (id, denumire) values (1, 'Rata');
        insert into salarii0001.personal (marca, nume, prenume, cnp, idsectie, ordine)
            select i::text, 'Nume' || i, 'Prenume', '1800101123456', 1 + i % )sql" + std::to_string(kSections) + R"sql(, i
            from generate_series(1, )sql" + std::to_string(employees) + R"sql() i;
        insert into salarii0001.salarizare (idpers, luna, anul, tarifar, orelucrate, numartichete, valoare_tichet, avans)
            select id, 3, 2025, 4050 + (id % 50) * 100, case when id % 10 = 0 then 128 else 168 end, 20, 40, 500
            from salarii0001.personal;
        insert into salarii0001.persoanesporuri (idpers, idspor, luna, anul, procent, suma)
            select id, 1, 3, 2025, 5 + id % 20, 0 from salarii0001.personal
            union all
            select id, 2, 3, 2025, 0, 250 from salarii0001.personal;
        insert into salarii0001.persoaneretineri (idpers, idretinere, luna, anul, suma)
            select id, 1, 3, 2025, 150 from salarii0001.personal;
        insert into salarii0001.concediimedicale (idpers, luna, anul, serie, numar, cod, initial, dela, panala, nrzile, medie)
            select id, 3, 2025, 'B', id::text, '01', true, date '2025-03-03', date '2025-03-07', 5, 180
            from salarii0001.personal where id % 10 = 0;
        analyze;
    )sql");

    if (const char* pause = std::getenv("RR_BENCH_PAUSE")) {
        std::printf("database %s\n", database.name().c_str());
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::seconds(std::atoi(pause)));
    }
    using rr::bench::seconds;
    const int rounds = rr::bench::roundsWanted();
    // The anchor: the same rows, plain, fetched whole.
    const std::string bare = "select p.*, s.* from salarii0001.personal p "
                             "join salarii0001.salarizare s on s.idpers = p.id and s.luna = 3 and s.anul = 2025 "
                             "order by p.idsectie, p.ordine, p.nume, p.prenume, p.id";
    const std::string whole = "select * from salarii0001.calcul_stat(0, 3, 2025, 0, 1, 1)";
    int rowsBare = 0, rowsWhole = 0, rowsSections = 0, calls = 0;
    std::string first, wrong;
    std::vector<std::string> firstSection(kSections + 1);
    auto check = [&](const rr::data::Result& r, std::string& want, const std::string& what) {
        const std::string d = digest(r);
        if (want.empty()) want = d;
        else if (d != want) wrong = what;
    };
    auto anchor = [&] { return seconds([&] { rowsBare = db.exec(bare).rows(); }); };
    auto wholeCall = [&](rr::data::Connection& on) {
        rr::data::Result r;
        const double t = seconds([&] { r = on.exec(whole); });
        rowsWhole = r.rows();
        check(r, first, "whole company, call " + std::to_string(++calls));
        return t;
    };
    auto sectionsCall = [&] {
        double t = 0;
        rowsSections = 0;
        for (int s = 1; s <= kSections; ++s) {
            rr::data::Result r;
            t += seconds([&] { r = db.exec("select * from salarii0001.calcul_stat(" + std::to_string(s) + ", 3, 2025, 0, 1, 1)"); });
            rowsSections += r.rows();
            check(r, firstSection[s], "section " + std::to_string(s));
        }
        return t;
    };

    std::printf("calcul_stat benchmark, %d employees, %d sections, rows fetched whole\n", employees, kSections);
    const double firstOfSession = wholeCall(db);
    std::printf("  the session's first call: %.3f s\n", firstOfSession);
    const auto w = rr::bench::RunRounds("whole company / plain select", "calcul_stat", "plain select", rounds,
                                        [&] { return wholeCall(db); }, anchor);
    const auto s = rr::bench::RunRounds("20 sections / plain select", "calcul_stat by section", "plain select", rounds,
                                        sectionsCall, anchor);
    while (calls < 10) wholeCall(db);
    const auto f = rr::bench::RunRounds("steady state / first call", "steady (call 11 on)", "a new session's first", rounds,
                                        [&] { return wholeCall(db); },
                                        [&] {
                                            rr::data::Connection fresh;
                                            fresh.open(database.params());
                                            return wholeCall(fresh);
                                        });
    std::printf("  rows: %d whole company, %d by section, %d plain; %.0f rows/s whole company (median)\n", rowsWhole, rowsSections,
                rowsBare, rowsWhole / w.medianWork());
    std::printf("digest of the whole company's rows: %s\n", first.c_str());
    bool same = true;
    if (const char* want = std::getenv("RR_BENCH_DIGEST")) {
        same = first == want;
        std::printf("  %s the digest given (%s)\n", same ? "the same as" : "DIFFERENT FROM", want);
    }
    bool met = rr::bench::JudgeRatio(f, 1.2);
    if (employees >= 100000) {
        met = rr::bench::JudgeRatio(w, 3.0) && met;
        met = rr::bench::JudgeSeconds(w, 5.0) && met;
    } else {
        std::printf("  whole company: ratio of medians %.2fx, by section %.2fx (the 3x target is judged at 100 000)\n", w.ratio(),
                    s.ratio());
    }
    if (!wrong.empty()) {
        std::printf("  DIFFERENT ROWS: %s\n", wrong.c_str());
        return 1;
    }
    return rowsWhole == employees && rowsSections == employees && same && met ? 0 : 2;
}
