// The team piece-rate commands over a company of 10,000 employees in 500 direct and 20
// indirect teams with their links: "Calculeaza K !!!" and "K indirecti" of both variants and
// the transfer, each against one bare UPDATE of sumaacord over the month's pay lines, in
// interleaved rounds. Needs the test server (RIRADUR_TEST_PGPORT). Target: each within 5x of the
// bare UPDATE (ratio of the medians) and under 3 s (median).

#include "data/Connection.h"
#include "data/Tdm.h"
#include "reference/Organizare.h"
#include "ground/Dialogs.h"
#include "support/CompanyFixture.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "BenchRounds.h"

using rr::bench::Clock;
using namespace rr::reference;

int main()
{
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard(&dialogs);
    rr::test::OpenCompany co("benchteamk");
    auto& dm = co.dm();
    const auto t0 = Clock::now();
    co.addPayCompany({20, 500, 0, 0});
    // 20 compartments (one per section), 500 direct teams (25 each) and 20 indirect teams;
    // every employee in a direct team, 5% at the average norm; each compartment and each
    // indirect team linked to its compartment's direct teams
    co.exec(
        "insert into :schema.compartimente (idsectie, denumire, tip) select id, 'COMP ' || id, 0 from :schema.sectii "
        "where denumire like 'SECTIA %';"
        "insert into :schema.formatii (idcompartiment, denumire, cod, tip, valoare_manopera) select c.id, 'DIRECTI ' || c.id || "
        "'-' || g, 'D' || c.id || '-' || g, 0, 100000 + g * 1000 from :schema.compartimente as c, generate_series(1, 25) as g;"
        "insert into :schema.formatii (idcompartiment, denumire, tip) select id, 'INDIRECTI ' || id, 1 from :schema.compartimente;"
        "update :schema.personal as pe set idformatie = f.id, idcompartiment = -1, tarifarlamedie = (pe.id % 20 = 0) from "
        "(select pe2.id as idpers, (select array_agg(f2.id order by f2.id) from :schema.formatii as f2 join :schema.compartimente "
        "as c2 on c2.id = f2.idcompartiment where c2.idsectie = pe2.idsectie and f2.tip = 0) as teams, row_number() over "
        "(partition by pe2.idsectie order by pe2.id) as n from :schema.personal as pe2) as x, :schema.formatii as f "
        "where x.idpers = pe.id and f.id = x.teams[1 + (x.n - 1) % 25];"
        "update :schema.formatii as f set idsef = (select min(id) from :schema.personal where idformatie = f.id) where tip = 0;"
        "insert into :schema.compartimenteformatii (idcompartiment, iddirecti) select idcompartiment, id from :schema.formatii "
        "where tip = 0;"
        "insert into :schema.formatiiformatii (idindirecti, iddirecti) select i.id, d.id from :schema.formatii as i join "
        ":schema.formatii as d on d.idcompartiment = i.idcompartiment and d.tip = 0 where i.tip = 1;"
        "update :schema.parametri set zilelucratoare = 21, normamedie = 168.67;"
        "update :schema.salarizare set orelucrate = 160 + id % 9;"
        "analyze;");
    std::printf("company of %lld employees, %lld teams, %lld links made in %.2f s\n", co.count("personal"), co.count("formatii"),
                co.count("compartimenteformatii") + co.count("formatiiformatii"),
                std::chrono::duration<double>(Clock::now() - t0).count());

    const OrgScope s = OrgScope::of(dm);
    const std::string m = " where luna = " + std::to_string(dm.lunaCurenta) + " and anul = " + std::to_string(dm.anulCurent);
    const auto bare = [&] {
        return rr::bench::seconds([&] {
            rr::data::Transaction tx(dm.db);
            dm.db.exec("update " + dm.prefixSchema + "salarizare set sumaacord = round(tarifar * 1.5)" + m);
            tx.commit();
        });
    };
    const long long lines = co.count("salarizare", "luna = $1 and anul = $2", {dm.lunaCurenta, dm.anulCurent});
    std::printf("the bare UPDATE of sumaacord goes over %lld pay lines\n", lines);
    const int rounds = rr::bench::roundsWanted();
    bool ok = true;
    const auto show = [&](const char* what, const std::function<void()>& work) {
        const auto r = rr::bench::RunRounds(std::string(what) + " / bare UPDATE", what, "bare UPDATE", rounds,
                                            [&] { return rr::bench::seconds(work); }, bare);
        const bool ratio = rr::bench::JudgeRatio(r, 5.0);
        const bool limit = rr::bench::JudgeSeconds(r, 3.0);
        ok = ok && ratio && limit;
    };
    show("Calculeaza K !!! (tree)", [&] { ComputeDirectK(s, KVariant::Tree); });
    show("Calculeaza K !!! (teams form)", [&] { ComputeDirectK(s, KVariant::Brask); });
    show("K indirecti (tree)", [&] { ComputeIndirectKTree(s); });
    show("K indirecti (teams form)", [&] { ComputeIndirectKBrask(s); });
    show("Transfera K in pontaj (tree)", [&] { TransferK(s, KVariant::Tree); });
    show("Transfera K in pontaj (teams form)", [&] { TransferK(s, KVariant::Brask); });
    std::printf("afterwards: %lld direct teams and %lld indirect units with K above 0, %lld pay lines with a piece-rate amount\n",
                co.count("formatii", "tip = 0 and k > 0"), co.count("formatii", "tip = 1 and k > 0") + co.count("compartimente", "k > 0"),
                co.count("salarizare", "sumaacord > 0"));
    return ok ? 0 : 2;
}
