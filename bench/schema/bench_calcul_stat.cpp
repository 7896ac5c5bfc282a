// The pay calculation of a whole company as the program runs it all day on one connection:
// N employees (argument 1, default 10 000) in 20 sections, each with a percent bonus and a
// fixed one, a deduction, meal tickets, and one in ten with a medical certificate. calcul_stat
// is called `calls` times (argument 2, default 25) in one session for the whole company and as
// many times section by section as the pay register does, every call's rows fetched whole to
// the client; the first call and the steady state (the median of calls 11 on) are printed
// beside a plain select of the same rows (personal joined with salarizare) fetched whole, the
// anchor. Every call must give the rows of the first: the digest that compares them is taken
// after the clock stops, as the anchor's rows are only fetched. Needs the test server
// (scripts/test.sh, or RIRADUR_TEST_PG*); RR_BENCH_PAUSE=seconds prints the database's name
// and waits that long before the calls, to look at the plans with psql. Targets: steady state within 1.2x of the first call;
// at 100 000 employees within 4x of the plain select.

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

double seconds(const std::function<void()>& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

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
    const int calls = argc > 2 ? std::max(20, std::atoi(argv[2])) : 25;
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
    // The anchor: the same rows, plain, fetched whole.
    const std::string bare = "select p.*, s.* from salarii0001.personal p "
                             "join salarii0001.salarizare s on s.idpers = p.id and s.luna = 3 and s.anul = 2025 "
                             "order by p.idsectie, p.ordine, p.nume, p.prenume, p.id";
    std::vector<double> tBare;
    int rowsBare = 0;
    for (int i = 0; i < 5; ++i) tBare.push_back(seconds([&] { rowsBare = db.exec(bare).rows(); }));

    // The whole company, `calls` times in this session.
    std::vector<double> tWhole;
    std::string first, wrong;
    int rowsWhole = 0;
    for (int i = 0; i < calls; ++i) {
        rr::data::Result r;
        tWhole.push_back(seconds([&] {
            r = db.exec("select * from salarii0001.calcul_stat(0, 3, 2025, 0, 1, 1)");
            rowsWhole = r.rows();
        }));
        const std::string d = digest(r);
        if (i == 0) first = d;
        else if (d != first) wrong = "whole company, call " + std::to_string(i + 1);
    }
    // Section by section, as the pay register runs it, `calls` rounds.
    std::vector<double> tSections;
    std::vector<std::string> firstSection(kSections + 1);
    int rowsSections = 0;
    for (int i = 0; i < calls; ++i) {
        double round = 0;
        rowsSections = 0;
        for (int s = 1; s <= kSections; ++s) {
            rr::data::Result r;
            round += seconds([&] {
                r = db.exec("select * from salarii0001.calcul_stat(" + std::to_string(s) + ", 3, 2025, 0, 1, 1)");
                rowsSections += r.rows();
            });
            const std::string d = digest(r);
            if (i == 0) firstSection[s] = d;
            else if (d != firstSection[s]) wrong = "section " + std::to_string(s) + ", call " + std::to_string(i + 1);
        }
        tSections.push_back(round);
    }

    const double bestBare = *std::min_element(tBare.begin(), tBare.end());
    auto steady = [](const std::vector<double>& t) { return median(std::vector<double>(t.begin() + 10, t.end())); };
    auto early = [](const std::vector<double>& t) { return median(std::vector<double>(t.begin(), t.begin() + 5)); };
    std::printf("calcul_stat benchmark, %d employees, %d sections, %d calls in one session, rows fetched whole\n",
                employees, kSections, calls);
    std::printf("  plain select personal+salarizare : %7d rows  best %8.3f s\n", rowsBare, bestBare);
    std::printf("  calcul_stat, whole company       : %7d rows  first %8.3f s  calls 1-5 %8.3f s  steady (11-%d) %8.3f s\n",
                rowsWhole, tWhole[0], early(tWhole), calls, steady(tWhole));
    std::printf("  calcul_stat, %2d sections         : %7d rows  first %8.3f s  calls 1-5 %8.3f s  steady (11-%d) %8.3f s\n",
                kSections, rowsSections, tSections[0], early(tSections), calls, steady(tSections));
    std::printf("  steady / first: %.2f (whole company), %.2f (by section); target <= 1.2\n", steady(tWhole) / tWhole[0],
                steady(tSections) / tSections[0]);
    std::printf("  calcul_stat / plain select: %.2f first, %.2f steady (whole company); %.2f steady (by section)\n",
                tWhole[0] / bestBare, steady(tWhole) / bestBare, steady(tSections) / bestBare);
    std::printf("  rows/s, steady: %.0f (whole company), %.0f (by section)\n", rowsWhole / steady(tWhole),
                rowsSections / steady(tSections));
    if (!wrong.empty()) {
        std::printf("  DIFFERENT ROWS: %s\n", wrong.c_str());
        return 1;
    }
    return rowsWhole == employees && rowsSections == employees ? 0 : 1;
}
