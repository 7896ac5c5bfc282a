// The pay calculation of a whole company: 10 000 employees in 20 sections, each with a percent
// bonus and a fixed one, a deduction, meal tickets, and one in ten with a medical certificate,
// computed by calcul_stat for the whole company, and section by section as the pay register
// does, against a bare select joining personal and salarizare for the same rows. Prints rows
// per second and the ratio. Needs the test server (scripts/test.sh, or RIRADUR_TEST_PG*).

#include "ShippedSchema.h"
#include "support/TestServer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kEmployees = 10000;
constexpr int kSections = 20;
constexpr int kRuns = 5;

// The best of kRuns timings, in seconds, and the rows of the last run.
double best(const std::function<int()>& run, int& rows)
{
    std::vector<double> t;
    for (int i = 0; i < kRuns; ++i) {
        auto start = std::chrono::steady_clock::now();
        rows = run();
        t.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return *std::min_element(t.begin(), t.end());
}

} // namespace

int main()
{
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
            from generate_series(1, )sql" + std::to_string(kEmployees) + R"sql() i;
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

    auto countRows = [&](const std::string& sql) { return std::stoi(db.exec(sql).text(0, 0)); };
    const std::string bare =
        "select count(*) from (select p.*, s.* from salarii0001.personal p "
        "join salarii0001.salarizare s on s.idpers = p.id and s.luna = 3 and s.anul = 2025) x";
    const std::string whole = "select count(*) from salarii0001.calcul_stat(0, 3, 2025, 0, 1, 1)";

    int rowsBare = 0, rowsWhole = 0, rowsSections = 0;
    double tBare = best([&] { return countRows(bare); }, rowsBare);
    double tWhole = best([&] { return countRows(whole); }, rowsWhole);
    double tSections = best([&] {
        int n = 0;
        for (int s = 1; s <= kSections; ++s)
            n += countRows("select count(*) from salarii0001.calcul_stat(" + std::to_string(s) + ", 3, 2025, 0, 1, 1)");
        return n;
    }, rowsSections);

    std::printf("calcul_stat benchmark, %d employees, best of %d runs\n", kEmployees, kRuns);
    std::printf("  bare select personal+salarizare : %6d rows %8.3f s %10.0f rows/s\n", rowsBare, tBare, rowsBare / tBare);
    std::printf("  calcul_stat, whole company      : %6d rows %8.3f s %10.0f rows/s\n", rowsWhole, tWhole, rowsWhole / tWhole);
    std::printf("  calcul_stat, %2d sections        : %6d rows %8.3f s %10.0f rows/s\n", kSections, rowsSections, tSections,
                rowsSections / tSections);
    std::printf("  ratio calcul_stat / bare select : %.1f (whole company), %.1f (by section)\n", tWhole / tBare,
                tSections / tBare);
    return rowsWhole == kEmployees && rowsSections == kEmployees ? 0 : 1;
}
