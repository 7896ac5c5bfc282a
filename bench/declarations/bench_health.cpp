// The health declaration of 10,000 employees in 10 sections, two houses, 3,000 co-insured,
// 1,000 medical certificates and 100 beneficiaries of social aid: the run (its rows written to
// the five tables and the two contract lists, every house's sums, in one transaction) against
// reading the same sections' `calcul_stat` rows plus a COPY of as many rows as the run writes,
// in interleaved rounds; then the six files of the larger house. Targets: the run within 2 times
// of that (ratio of the medians), the six files under 1 s. Needs the test server
// (RIRADUR_TEST_PGPORT).

#include "declarations/insurance/HealthDeclaration.h"

#include "data/Connection.h"
#include "data/Tdm.h"
#include "support/CompanyFixture.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "BenchRounds.h"

using rr::bench::Clock;
using rr::bench::ms;
using namespace rr::declarations::insurance;

int main()
{
    rr::test::OpenCompany co("benchsanatate");
    const int m = co.dm().lunaCurenta, y = co.dm().anulCurent;
    const auto t0 = Clock::now();
    const rr::test::PayCompany company = co.addPayCompany({.sections = 10, .perSection = 1000});
    const std::string mm = std::to_string(m), yy = std::to_string(y);
    co.exec("update :schema.casesanatate set sediu = (abreviere = 'CJ');"
            "update :schema.personal set idcasaasigurari = (select id from :schema.casesanatate where abreviere = "
            "case when personal.id % 2 = 0 then 'B' else 'CJ' end);"
            "insert into :schema.coasigurati (idpers, tip, seraporteazalacass, nume, prenume, cnp) select id, id % 3, "
            "id % 5 <> 0, 'COASIGURAT', 'X', '28001010' || lpad(id::text, 5, '0') from :schema.personal order by personal.id limit 3000;"
            "insert into :schema.concediimedicale (idpers, luna, anul, serie, numar, cod, nrzile, zilecmu, sumacmu, zilecma, "
            "sumacma, medie, dela, panala, dinaltaluna) select id, " + mm + ", " + yy + ", 'CCM', id::text, "
            "case when id % 4 = 0 then '08' else '01' end, 5, 3, 300, 2, 200, 61.25, make_date(" + yy + ", " + mm + ", 1), "
            "make_date(" + yy + ", " + mm + ", 5), false from :schema.personal order by personal.id desc limit 1000;"
            "insert into :schema.ajutor_social (nume, prenume, cnp, suma, plateste_sanatate, procent_impozit, idcasaasigurari) "
            "select 'BENEFICIAR' || g, 'X', '17001010' || lpad(g::text, 5, '0'), 500, true, 10, "
            "(select id from :schema.casesanatate where abreviere = 'CJ') from generate_series(1, 100) g;"
            "insert into :schema.stat_social (idpers, luna, anul, suma_calc, incalzire, diferente) select id, " + mm + ", " + yy +
            ", 500, 0, 0 from :schema.ajutor_social;"
            "insert into :schema.coasigurati_sociali (idpers, tip, nume, prenume, cnp) select id, 1, 'SOT', 'Y', '' "
            "from :schema.ajutor_social;");
    co.setupDb().execParams("update public.scheme_salarii set cui = '1234567', registrucomertului = 'J12/345/2010' "
                            "where id = $1",
                            {co.dm().idFirma});
    co.dm().db.exec("analyze");
    std::printf("company of 10,000 employees made in %.0f ms\n", ms(t0, Clock::now()));
    std::fflush(stdout);

    // a first run, so that both sides meet the same warm server
    HealthRun run = FillHealthAnnexes(co.dm(), false, true, 0);
    const HealthFigures& f = run.figures;
    const std::size_t written = f.a3a.size() + f.a3b.size() + f.a3c.size() + 1 + f.cm2.size() + f.an1.size() + f.an2.size();

    rr::data::Connection& db = co.dm().db;
    long long lines = 0;
    auto alone = [&] {
        return rr::bench::seconds([&] {
            lines = 0;
            for (long long s : company.sections)
                lines += db.execParams("select * from " + co.prefix() + "calcul_stat($1, $2, $3, 0, 1, 0)", {s, m, y}).rows();
            rr::data::Transaction tx(db);
            db.exec("create temporary table bench_copy (nume text, prenume text, cnp bigint, cat text, sdl integer, "
                    "svl integer, idcasaasigurari integer) on commit drop");
            db.copyIn("copy bench_copy from stdin");
            std::string data;
            for (std::size_t i = 0; i < written; ++i)
                data += "NUME" + std::to_string(i) + "\tPRENUME\t" + std::to_string(1800101000000LL + (long long)i) +
                        "\tS\t165\t165\t1\n";
            db.putCopyData(data);
            db.endCopy();
        });   // rolled back
    };
    const auto r = rr::bench::RunRounds("the health run / the pay rows and a COPY", "the run", "pay rows and COPY",
                                        rr::bench::roundsWanted(),
                                        [&] { return rr::bench::seconds([&] { run = FillHealthAnnexes(co.dm(), false, true, 0); }); },
                                        alone);

    const std::filesystem::path out = std::filesystem::path(co.folder()) / "sanatate";
    std::filesystem::create_directories(out);
    const long long house = std::stoll(co.scalar("select id from :schema.casesanatate where abreviere = 'CJ'"));
    const auto f0 = Clock::now();
    SaveHealthFiles(run, house, std::string(RIRADUR_SOURCE_DIR) + "/dist/data", out.string());
    const auto f1 = Clock::now();
    const double files = ms(f0, f1);
    std::printf("rows written: %zu (3a %zu, 3b %zu, certificates %zu, lists %zu + %zu)\n", written, run.figures.a3a.size(),
                run.figures.a3b.size(), run.figures.cm2.size(), run.figures.an1.size(), run.figures.an2.size());
    std::printf("pay rows: %lld; the six files: %.0f ms (target under 1000 ms)\n", lines, files);
    const bool ratio = rr::bench::JudgeRatio(r, 2.0);
    return ratio && files < 1000 ? 0 : 2;
}
