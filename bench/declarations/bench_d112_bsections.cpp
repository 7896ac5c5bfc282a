// The B sections of the monthly declaration: 10,000 employees of whom 2,000 have a second
// contract (12,000 pay lines, all 2,000 persons on the B path with two contract lines, one B2 and
// one B4 each) and 1,000 more a medical-leave certificate of the month (on the B path too, with
// their B3 and D; the shared company gives others theirs). The persons' stage is set against
// reading the same pay lines and certificates alone, in interleaved rounds (each with a fresh run
// state). Target: within 3 times (ratio of the medians), under 15 s. Needs the test server
// (RIRADUR_TEST_PGPORT).

#include "declarations/d112/Declaration112Run.h"
#include "declarations/d112/PersonLoop.h"

#include "data/Connection.h"
#include "data/Tdm.h"
#include "support/CompanyFixture.h"

#include <chrono>
#include <cstdio>

#include "BenchRounds.h"
#include "DeclaringCompany.h"

using rr::bench::Clock;
using rr::bench::ms;
using namespace rr::declarations::d112;

int main()
{
    rr::test::OpenCompany co("benchd112b");
    const int m = co.dm().lunaCurenta, y = co.dm().anulCurent;
    const auto t0 = Clock::now();
    co.addPayCompany({.sections = 10, .perSection = 1000});
    rr::data::Connection& db = co.dm().db;
    const std::string q = co.prefix();
    // a second contract for the first 2,000, a certificate of the month for the next 1,000
    db.exec("insert into " + q + "personal (nume, prenume, marca, idsectie, cnp, idcompartiment, idformatie, arefunctiedebaza, "
            "dataangajarii, orepezi, idcasaasigurari) select nume, prenume, 'B' || marca, idsectie, cnp, idcompartiment, idformatie, "
            "false, dataangajarii, 4, idcasaasigurari from " + q + "personal p order by p.id limit 2000");
    db.execParams("insert into " + q + "salarizare (idpers, luna, anul, tarifar, orelucrate) select id, $1, $2, 2000, 84 from " + q +
                      "personal where marca like 'B%'",
                  {m, y});
    db.execParams("insert into " + q + "concediimedicale (idpers, luna, anul, serie, numar, cod, dinaltaluna, data_acord, dela, panala, "
                      "nrzile, zilecmu, sumacmu, zilecma, sumacma, baza_calc, zi_bz_calc, medie, loc_pres, cod_diagnostic, seriei, numari) "
                      "select p.id, $1, $2, 'AB', p.id::text, '01', false, make_date($2, $1, 2), make_date($2, $1, 2), make_date($2, $1, 6), "
                      "5, 5, 500, 0, 0, 15000, 90, 166.6666, 1, '001', ' AB ', (p.id - 1)::text from " + q +
                      "personal p where arefunctiedebaza order by p.id offset 2000 limit 1000",
                  {m, y});
    db.exec("analyze");
    // The shared company has certificates of its own: every person (by CNP) with one of the month
    // gets a D section, but for the codes of the work-accident insurance and code 11.
    const int withCertificate = std::stoi(
        db.execParams("select count(distinct p.cnp) from " + q + "personal p join " + q +
                          "concediimedicale c on c.idpers = p.id where c.luna = $1 and c.anul = $2 and not coalesce(c.dinaltaluna, false) "
                          "and c.cod not in ('02', '03', '04', '11')",
                      {m, y})
            .text(0, 0));
    std::printf("a company of 10,000 employees, 2,000 second contracts and 1,000 certificates made in %.0f ms\n", ms(t0, Clock::now()));
    std::fflush(stdout);

    // The pay lines and the certificates alone.
    long long lines = 0, certificates = 0;
    auto alone = [&] {
        return rr::bench::seconds([&] {
            lines = rr::declarations::d112::ReadPersonsPayLines(db, q, m, y).rows();
            certificates =
                db.execParams("select * from " + q + "concediimedicale where luna = $1 and anul = $2 and not coalesce(dinaltaluna, false)", {m, y})
                    .rows();
        });
    };

    // The persons' stage.
    int persons = 0, twoLines = 0, withD = 0, payLines = 0;
    auto stage = [&] {
        RunState s;
        rr::bench::StartPersonsStage(s, m, y, {q});
        const double t = rr::bench::seconds([&] { ReadPersons(db, s, false); });
        persons = twoLines = withD = 0;
        for (pugi::xml_node a = s.root.first_child(); a; a = a.next_sibling()) {
            ++persons;
            int b1 = 0;
            for (pugi::xml_node b = a.child("asiguratB1"); b; b = b.next_sibling("asiguratB1")) ++b1;
            if (b1 == 2) ++twoLines;
            if (a.child("asiguratD")) ++withD;
        }
        payLines = s.payLines;
        return t;
    };
    const auto r = rr::bench::RunRounds("the persons' stage / the pay lines and certificates alone", "the persons' stage",
                                        "the rows alone", rr::bench::roundsWanted(), stage, alone);
    std::printf("pay lines: %lld (read by the stage: %d), certificates: %lld, persons: %d, with two contract lines: %d, "
                "with a certificate line: %d (persons with a certificate of the month: %d)\n",
                lines, payLines, certificates, persons, twoLines, withD, withCertificate);
    const bool ratio = rr::bench::JudgeRatio(r, 3.0);
    const bool limit = rr::bench::JudgeSeconds(r, 15.0);
    return persons == 10000 && twoLines == 2000 && withD == withCertificate && payLines == lines && ratio && limit ? 0 : 2;
}
