// The yearly return of 2015 for a company of 10,000 filing employees and 2,000 persons of the
// civil-contract register, twelve pay lines or payments each: the generation (the grouped
// reads, the document from the template, the file) set against the bare grouped sum queries
// over the same rows plus pugixml writing as many elements with as many attributes from
// memory into a file, in interleaved rounds. Target: under 3 s (median) and within 3 times of
// the bare work (ratio of the medians). Needs the test server (RIRADUR_TEST_PGPORT).

#include "declarations/d205/YearlyReturn.h"

#include "data/Connection.h"
#include "data/Tdm.h"
#include "support/CompanyFixture.h"

#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "BenchRounds.h"

using rr::bench::Clock;
using rr::bench::ms;
using namespace rr::declarations::d205;
namespace fs = std::filesystem;

int main()
{
    rr::test::OpenCompany co("bench205");
    const auto t0 = Clock::now();
    rr::data::Connection& su = co.setupDb();
    su.execParams("update public.scheme_salarii set cui = 'RO1234567', numefirma = 'BENCH', prefix = 1, sufix = 2, "
                  "localitate = 'Cluj', telefon = '0264', email = 'a@b.ro', luna = 1, anul = 2014 where id = $1",
                  {co.dm().idFirma});
    co.addPayCompany({.sections = 10, .perSection = 1000});
    const std::string p = co.prefix();
    su.exec("update " + p + "personal set sedepuneff = true, arefunctiedebaza = (id % 3 <> 0)");
    su.exec("insert into " + p + "salarizare (idpers, luna, anul, tb, deducere, altededuceri, venitdebaza, impozit) "
            "select e.id, m, 2015, 4000 + e.id % 997 + 0.5, 300, 12.25, 3300 + e.id % 997, 330.5 from " + p +
            "personal e, generate_series(1, 12) as m");
    su.exec("insert into " + p + "dda (tip, nume, prenume, cnp, tip_plata, divid_d, divid_p) select 1 + i % 14, 'NUME' || i, "
            "'PRENUME', (1700101000000 + i)::text, 1 + i % 2, 100, 50 from generate_series(1, 2000) as i");
    su.exec("insert into " + p + "sdda (idpers, luna, anul, venit, bazaimpozit, impozit) select d.id, m, 2015, 1000, 900.5, "
            "90.25 from " + p + "dda d, generate_series(1, 12) as m");
    su.exec("analyze");
    co.dm().setWorkingMonth(12, 2015);
    co.dm().installationFolder = co.folder();
    fs::create_directories(fs::path(co.folder()) / "data");
    for (const auto& e : fs::directory_iterator(RIRADUR_SOURCE_DIR "/dist/data"))
        if (e.path().filename().string().rfind("decl205", 0) == 0)
            fs::copy_file(e.path(), fs::path(co.folder()) / "data" / e.path().filename(), fs::copy_options::overwrite_existing);
    std::printf("company of %s filing employees and %s register persons, %s pay lines and %s payments of 2015, made in %.0f ms\n",
                co.scalar("select count(*) from :schema.personal where sedepuneff").c_str(),
                co.scalar("select count(*) from :schema.dda").c_str(),
                co.scalar("select count(*) from :schema.salarizare where anul = 2015").c_str(),
                co.scalar("select count(*) from :schema.sdda where anul = 2015").c_str(), ms(t0, Clock::now()));
    std::fflush(stdout);

    const fs::path out = fs::path(co.folder()) / "d205";
    rr::data::Connection& db = co.dm().db;
    long long benefs = 0;
    const auto r = rr::bench::RunRounds(
        "d205 generation / bare sums and elements", "generation", "bare work", rr::bench::roundsWanted(),
        [&] {
            return rr::bench::seconds([&] {
                const GeneratedReturn made = GenerateReturn(co.dm(), {"NUME", "PRENUME", "DIRECTOR"}, false, out.string());
                benefs = made.totals.beneficiaries;
            });
        },
        [&] {
            // The bare work: the grouped sums, then as many elements from memory into a file.
            const auto b0 = Clock::now();
            const rr::data::Result pay = db.exec("select idpers, sum(tb), sum(deducere), sum(altededuceri), sum(venitdebaza), "
                                                 "sum(impozit) from " + p + "salarizare where anul = 2015 group by idpers");
            const rr::data::Result paid = db.exec("select idpers, sum(venit), sum(bazaimpozit), sum(impozit) from " + p +
                                                  "sdda where anul = 2015 group by idpers");
            const auto b1 = Clock::now();
            pugi::xml_document doc;
            pugi::xml_node root = doc.append_child("declaratie205");
            for (int i = 0; i < 15; ++i) root.append_attribute(("a" + std::to_string(i)).c_str()) = i;
            for (int s = 0; s < 14; ++s) {
                pugi::xml_node n = root.append_child("sect_II");
                for (const char* a : {"tip_venit", "nrben", "Tcastig", "Tpierd", "Tbaza", "Timp"}) n.append_attribute(a) = s;
            }
            for (int i = 0; i < pay.rows(); ++i) {
                pugi::xml_node n = root.append_child("benef");
                n.append_attribute("id_inreg") = pay.text(i, 0).c_str();
                n.append_attribute("tip_venit1") = "07";
                n.append_attribute("den1") = "NUME PRENUME";
                n.append_attribute("cifR") = "1800101000000";
                n.append_attribute("tip_salAB") = "1";
                n.append_attribute("tip_plata") = "2";
                n.append_attribute("tip_functie") = "1";
                for (int k = 1; k <= 5; ++k) n.append_attribute(("v" + std::to_string(k)).c_str()) = pay.text(i, k).c_str();
            }
            for (int i = 0; i < paid.rows(); ++i) {
                pugi::xml_node n = root.append_child("benef");
                n.append_attribute("id_inreg") = paid.text(i, 0).c_str();
                n.append_attribute("tip_venit1") = "02";
                n.append_attribute("den1") = "NUME PRENUME";
                n.append_attribute("cif1") = "1800101000000";
                n.append_attribute("tip_plata") = "2";
                for (int k = 1; k <= 3; ++k) n.append_attribute(("v" + std::to_string(k)).c_str()) = paid.text(i, k).c_str();
            }
            doc.save_file((out / "bare.xml").c_str(), "  ");
            const auto b2 = Clock::now();
            std::printf("  bare: sums %.0f ms, elements and file %.0f ms\n", ms(b0, b1), ms(b1, b2));
            return ms(b0, b2) / 1000;
        });
    std::printf("beneficiaries: %lld\n", benefs);
    const bool ratio = rr::bench::JudgeRatio(r, 3.0);
    const bool limit = rr::bench::JudgeSeconds(r, 3.0);
    return ratio && limit ? 0 : 2;
}
