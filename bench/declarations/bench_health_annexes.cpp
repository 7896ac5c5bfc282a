// Annex 2a of 10,000 insured persons and sick-leave annex 2 of 1,000 certificates written to
// PDF, each against the engine's PDF of a plain list of the same rows, one line each, in
// interleaved rounds. Target: within 1.5 times (ratio of the medians). The rows are the declaration's own arithmetic over pay
// rows made here (no server needed).

#include "declarations/insurance/HealthAnnexes.h"

#include "data/Dataset.h"

#include <QGuiApplication>

#include <cstdio>
#include <filesystem>
#include <string>

#include "BenchRounds.h"

using rr::bench::Clock;
using rr::bench::ms;
using namespace rr::declarations::insurance;
namespace fs = std::filesystem;

namespace {

HealthRun Run(int persons, int certificates)
{
    HealthInputs in;
    in.luna = 3;
    in.anul = 2009;
    in.zilelucratoare = 22;
    in.company.numefirma = "ALFA";
    in.company.cui = "123";
    in.company.registrucomertului = "J12/345/2010";
    in.signatory = std::make_pair(std::string("IONESCU"), std::string("ANA"));
    in.houses = {{1, "CJ", true, true}};
    HealthSection s;
    for (int i = 1; i <= persons; ++i) {
        HealthPayRow r;
        r.idpers = i;
        r.cnp = std::to_string(1800101000000LL + i);
        r.nume = "NUME" + std::to_string(i);
        r.prenume = "PRENUME";
        r.salbrut = 2000 + i % 1000;
        r.cass = 110 + i % 50;
        r.idcasaasigurari = 1;
        r.dataangajarii = rr::data::Date{2015, 1 + i % 12, 1 + i % 28};
        if (i <= certificates) {
            r.zilecmu = 3;
            r.suma_cmu = 150;
            HealthCertificate c;
            c.cod = "01";
            c.serie = "CCM";
            c.numar = std::to_string(i);
            c.nrzile = 5;
            c.zilecmu = 3;
            c.sumacmu = 150;
            c.zilecma = 2;
            c.sumacma = 100;
            c.medie = *rr::Decimal::parse("61.25");
            c.loc_pres = std::to_string(1 + i % 4);
            c.dela = rr::data::Date{2009, 3, 2};
            c.panala = rr::data::Date{2009, 3, 6};
            in.certificates[i] = {c};
        }
        s.rows.push_back(std::move(r));
    }
    in.sections = {std::move(s)};
    HealthRun run;
    run.luna = 3;
    run.anul = 2009;
    run.cui = "123";
    run.figures = ComputeHealth(in);
    return run;
}

// The plain list: the same rows and columns, one line each.
double PlainList(const std::vector<Row>& rows, const std::vector<const char*>& columns, const fs::path& pdf)
{
    const auto t0 = Clock::now();
    std::vector<rr::data::FieldDef> defs;
    std::vector<rr::preview::Column> cols;
    for (const char* c : columns) {
        defs.push_back({c, rr::data::FieldType::Text});
        cols.push_back({c, c, 190.0 / double(columns.size())});
    }
    rr::data::MemoryDataset ds("lista", defs);
    rr::preview::Report report("lista", &ds);
    rr::preview::Columns(cols).cells(report.detail(5), 0, 5);
    ds.open();
    for (const Row& r : rows) {
        ds.append();
        for (const char* c : columns) {
            const auto it = r.find(c);
            if (it != r.end() && !it->second.isNull()) ds.field(c).setValue(rr::data::Value(DeclarationValueText(it->second)));
        }
        ds.post();
    }
    ds.first();
    report.writePdf(pdf.string());
    return ms(t0, Clock::now());
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const fs::path out = fs::temp_directory_path() / ("bench_health_annexes_" + std::to_string(::getpid()));
    fs::create_directories(out);
    const HealthRun run = Run(10000, 1000);
    HealthPrintHead head;
    head.employer = "S.C. ALFA S.R.L.";
    head.cui = "123";
    head.luna = 3;
    head.anul = 2009;
    head.houseName = "CASA JUDETEANA CLUJ";

    const int rounds = rr::bench::roundsWanted();
    const auto a2a = rr::bench::RunRounds(
        "annex 2a / plain list", "annex 2a", "plain list of the same rows", rounds,
        [&] {
            return rr::bench::seconds([&] {
                Tqa3a a(run, 1, head);
                a.writePdf((out / "a3a.pdf").string());
            });
        },
        [&] {
            return PlainList(run.figures.a3a, {"cnp", "nume", "prenume", "cat", "sdl", "svl", "ang", "pl"}, out / "lista_a3a.pdf") /
                   1000;
        });
    std::printf("  annex 2a: %zu persons\n", run.figures.a3a.size());
    const bool met2a = rr::bench::JudgeRatio(a2a, 1.5);
    const auto a2 = rr::bench::RunRounds(
        "sick-leave annex 2 / plain list", "annex 2", "plain list of the same rows", rounds,
        [&] {
            return rr::bench::seconds([&] {
                Tqcma2 b(run, head);
                b.writePdf((out / "cma2.pdf").string());
            });
        },
        [&] {
            return PlainList(run.figures.cm2,
                             {"nr_crt", "tip_rectif", "nume_asig", "cnp", "cnp_copil", "cas_asig", "zi_lucrat", "tot_zi_luc",
                              "serie_ccm", "numar_ccm", "serie_ccm_", "numar_ccm_", "data_acord", "cod_indemn", "zi_pre_ang",
                              "zi_fn", "sum_ang", "fn", "data_inc", "data_sf", "baza_calc", "zi_bz_calc", "cod_urg",
                              "cod_contag", "mzbci", "zi_pre", "me_nr", "loc_pres"},
                             out / "lista_cma2.pdf") /
                   1000;
        });
    std::printf("  sick-leave annex 2: %zu certificates\n", run.figures.cm2.size());
    const bool met2 = rr::bench::JudgeRatio(a2, 1.5);
    fs::remove_all(out);
    return met2a && met2 ? 0 : 2;
}
