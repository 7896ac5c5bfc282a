// The text exports of the modules menu and the mutual-aid fund import over a 10,000-employee
// company (10 sections of 1,000, 5 bonuses and 2 deductions each, pay lines for every month of
// the year to December): each export against calcul_stat over all sections plus a select of
// the year's pay lines, and the fund's import of 10,000 lines against a bound delete and insert
// per line, each in interleaved rounds (the ratio of the medians printed; no target of their
// own). Needs the test server (RIRADUR_TEST_PGPORT).

#include "data/Connection.h"
#include "data/Tdm.h"
#include "exchange/CarExchange.h"
#include "exchange/ExportChoice.h"
#include "exchange/TextExports.h"
#include "support/CompanyFixture.h"

#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
#include "BenchRounds.h"

using rr::bench::Clock;
using rr::bench::ms;
using namespace rr::exchange;

namespace {

void Ratio(const rr::bench::RoundsResult& r)
{
    std::printf("  %s: ratio of medians %.2fx, ratio of minima %.2fx\n", r.name.c_str(), r.ratio(), r.ratioOfMinima());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    rr::test::OpenCompany co("benchexports");
    auto& dm = co.dm();
    const int year = dm.anulCurent;
    for (int m = 1; m <= 12; ++m)
        co.exec("insert into :schema.parametri (luna, anul, zilelucratoare) select " + std::to_string(m) + ", " +
                std::to_string(year) + ", 22 where not exists (select 1 from :schema.parametri where luna = " +
                std::to_string(m) + " and anul = " + std::to_string(year) + ")");
    dm.setWorkingMonth(12, year);
    const auto t0 = Clock::now();
    const rr::test::PayCompany pay =
        co.addPayCompany({.sections = 10, .perSection = 1000, .bonusesEach = 5, .deductionsEach = 2});
    // the months before December: copies of December's pay lines
    co.exec("insert into :schema.salarizare (idpers, luna, anul, tarifar, orelucrate, zileco, salbrut, salnet, baza_cas, "
            "cas, baza_sanatate, cass, sumaoresuplimentare, numartichete) select s.idpers, g, s.anul, s.tarifar, "
            "s.orelucrate, s.zileco, 5000 + g, 3000 + g, 5000, 1250, 5000, 500, 0, s.numartichete from :schema.salarizare s "
            "cross join generate_series(1, 11) g where s.luna = 12 and s.anul = " + std::to_string(year) + "; analyze;");
    std::printf("company of %zu employees, 12 months of pay lines, made in %.0f ms\n", pay.people.size(),
                ms(t0, Clock::now()));

    auto& db = dm.db;
    const std::string y = std::to_string(year);
    const int rounds = rr::bench::roundsWanted();
    // The reference: calcul_stat over all sections plus a select of the year's pay lines.
    auto reference = [&] {
        const double calc = rr::bench::seconds([&] { db.exec("select * from " + dm.prefixSchema + "calcul_stat(0, 12, " + y + ", 0, 0, 1)"); });
        const double lines = rr::bench::seconds([&] { db.exec("select * from " + dm.prefixSchema + "salarizare where anul = " + y); });
        std::printf("  reference: calcul_stat over all sections %.0f ms + the year's pay lines %.0f ms\n", calc * 1000, lines * 1000);
        return calc + lines;
    };

    ExportChoice all;
    for (const char* n : {"marca", "nume", "prenume", "cnp", "functia", "tarifar", "orelucrate", "zileco", "salbrut",
                          "salnet", "cas", "cass", "impozit", "restplata", "sporuri", "spor1", "spor2", "luna", "anul",
                          "dataangajarii", "platestecas", "myjson_zile_st", "myjson_suma_st"})
        all.entries.push_back({int(all.entries.size()) + 1, n, n});
    all.plecati = all.sporuri = all.retineri = all.cont = all.centru = true;
    const fs::path out = fs::temp_directory_path() / ("bench_exports-" + std::to_string(::getpid()));
    fs::create_directories(out);
    size_t n = 0;
    auto exportRounds = [&](const char* name, auto lines, const char* file) {
        const auto r = rr::bench::RunRounds(name, "export", "reference", rounds,
                                            [&] {
                                                return rr::bench::seconds([&] {
                                                    auto l = lines();
                                                    n = l.size();
                                                    WriteExportFile(out.string(), file, l);
                                                });
                                            },
                                            reference);
        std::printf("  %zu lines\n", n);
        Ratio(r);
    };
    exportRounds("database export, every block / reference", [&] { return DatabaseExportLines(dm, all); }, kDatabaseExportFile);
    exportRounds("cumulated export in December / reference", [&] { return CumulatedExportLines(dm); }, kCumulatedExportFile);
    exportRounds("contributions export / reference", [&] { return ContributionsExportLines(dm); }, kContributionsExportFile);

    // The fund's file of 10,000 lines, imported into the first deduction.
    const long long car = std::stoll(co.scalar("select min(id) from :schema.retineri"));
    auto r = db.exec("select id, marca from " + dm.prefixSchema + "personal order by id");
    {
        std::ofstream f(out / "fond.txt", std::ios::binary);
        for (int i = 0; i < r.rows(); ++i) {
            char line[32];
            std::snprintf(line, sizeof line, "%6s%8d\r\n", r.text(i, 1).c_str(), 100 + i % 500);
            f << line;
        }
    }
    const auto fund = rr::bench::RunRounds(
        "fund import / bound delete and insert per line", "import", "bound delete and insert per line", rounds,
        [&] { return rr::bench::seconds([&] { CarImport(dm, car, (out / "fond.txt").string()); }); },
        [&] {
            return rr::bench::seconds([&] {
                rr::data::Transaction tx(db);
                for (int i = 0; i < r.rows(); ++i) {
                    const long long id = std::stoll(r.text(i, 0));
                    db.execParams("delete from " + dm.prefixSchema + "persoaneretineri where idpers = $1 and luna = 12 and "
                                  "anul = $2 and idretinere = $3", {id, year, car});
                    db.execParams("insert into " + dm.prefixSchema + "persoaneretineri (idpers, luna, anul, idretinere, procent, "
                                  "suma) values ($1, 12, $2, $3, 0, $4)", {id, year, car, 100 + i % 500});
                }
                tx.commit();
            });
        });
    std::printf("  fund import of %d lines\n", r.rows());
    Ratio(fund);
    fs::remove_all(out);
    return 0;
}
