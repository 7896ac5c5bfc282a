// The whole-company takeover from the schools edition's record files: a generated folder of 1,000
// and of 10,000 employees in month 12 with the eleven archives of the earlier months, five
// bonuses of the education scheme and the union dues each, a bank account and a dependant for
// one in three. In interleaved rounds (the takeover empties the company's tables first, so each
// round takes over into the same company): the 10,000 takeover, the 1,000 takeover, and the
// 1,000 employees' rows inserted one plain statement each (rolled back; at 10,000 they take
// minutes a round). Against the test server (RIRADUR_TEST_PGPORT). Targets (medians of the
// rounds): linear in its employees, the 10,000 takeover within 10.5x the 1,000 one; the 1,000
// within 6x of its plain statements; the 10,000 under 60 s.

#include "BenchRounds.h"
#include "DosTakeoverBench.h"
#include "data/Connection.h"
#include "data/Tdm.h"
#include "exchange/BonusSchemes.h"
#include "exchange/SchoolsFiles.h"
#include "exchange/SchoolsTakeover.h"
#include "ground/Dialogs.h"
#include "support/CompanyFixture.h"


#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using rr::bench::Clock;
using rr::bench::PlainEmployee;
using rr::bench::Put;
using rr::bench::Seconds;
using rr::bench::Text;


std::string Person(int i)
{
    std::string p(963, '\0');
    Text(p, 0, "S" + std::to_string(1 + i % 10));
    Put<std::int16_t>(p, 5, std::int16_t(i % 30000));
    Text(p, 38, "FUNCTIA " + std::to_string(i % 50));
    Put<std::int32_t>(p, 215, 3000 + i % 100);
    Put<float>(p, 225, 10.0f);
    Put<float>(p, 237, 5.0f);
    Put<float>(p, 285, 12.0f);
    Put<float>(p, 301, 15.0f);
    Put<float>(p, 269, 7.0f);
    Put<float>(p, 476, 1.0f);
    Put<std::uint16_t>(p, 510, 168);
    p[729] = 8;
    Put<std::int32_t>(p, 731, i);
    Put<std::int32_t>(p, 647, 3000 + i % 100);
    Put<std::int32_t>(p, 559, 3500 + i % 100);
    if (i % 3 == 0) {
        p[820] = char(1 + i % 6);
        Text(p, 116, "RO" + std::to_string(i));
    }
    return p;
}

void WriteFolder(const std::string& folder, int people)
{
    fs::create_directories(folder);
    std::string benef(200, '\0');
    Put<std::int16_t>(benef, 170, 2024);
    Put<std::int16_t>(benef, 174, 12);
    std::ofstream(folder + "/benef.sta", std::ios::binary) << benef;
    std::string firma(250, '\0');
    Text(firma, 0, "SCOALA BENCH");
    std::ofstream(folder + "/firma.dat", std::ios::binary) << firma;
    std::ofstream(folder + "/xpersona.dat", std::ios::binary) << std::string(559, '\0');
    std::ofstream sectie(folder + "/sectie.dat", std::ios::binary), personal(folder + "/personal.dat", std::ios::binary),
        ff1(folder + "/ff1.dat", std::ios::binary), intretin(folder + "/intretin.dat", std::ios::binary),
        codcase(folder + "/codcase.dat", std::ios::binary);
    for (int s = 1; s <= 10; ++s) {
        std::string r(36, '\0');
        Text(r, 0, "S" + std::to_string(s));
        Text(r, 5, "SECTIA " + std::to_string(s));
        sectie << r;
    }
    std::string house(267, '\0');
    Text(house, 0, "BV");
    codcase << house;
    std::string archive;
    for (int i = 1; i <= people; ++i) {
        const std::string p = Person(i);
        personal << p;
        archive += p;
        std::string f(1346, '\0');
        Text(f, 0, "NUME" + std::to_string(i));
        Text(f, 16, "PRENUME");
        Put<double>(f, 32, 1800101000000.0 + i);
        Text(f, 50, "LOC" + std::to_string(i % 300));
        Text(f, 66, "JUD" + std::to_string(i % 40));
        Text(f, 126, "01.02.2015");
        Put<std::int32_t>(f, 148, i);
        for (int m = 1; m <= 12; ++m) Put<std::int32_t>(f, 128 + 78 * size_t(m) + 24, 4000 + m);
        ff1 << f;
        if (i % 3 == 0) {
            std::string d(159, '\0');
            Text(d, 16, "COPIL" + std::to_string(i));
            Put<std::int32_t>(d, 113, i);
            intretin << d;
        }
    }
    for (int m = 1; m <= 11; ++m) {
        char name[32];
        std::snprintf(name, sizeof name, "/arhiva%02d.dat", m);
        std::ofstream(folder + name, std::ios::binary) << archive;
    }
}

// The same rows inserted one plain statement each, in one transaction, rolled back.
double PlainStatements(rr::data::Tdm& dm, const rr::exchange::SchoolsFolder& f, long long section)
{
    auto& db = dm.db;
    const std::string p = dm.prefixSchema;
    const auto t0 = Clock::now();
    db.exec("begin");
    db.exec("set local riradur.istoric = 'on'");
    for (const auto& x : f.persons) {
        const auto& id = f.identities[f.identityByKey.at(x.key)];
        const long long who = PlainEmployee(db, p, section, id.nume, id.prenume, std::to_string(x.key + 100000000), id.cnp, x.tarifar);
        for (const auto& s : x.bonuses)
            db.execParams("insert into " + p + "persoanesporuri (idpers, idspor, procent, luna, anul) values ($1, $2, $3, 12, 2024)",
                          {who, s.id, s.procent});
        db.execParams("insert into " + p + "persoaneretineri (idpers, idretinere, procent, luna, anul) values ($1, 1, 1, 12, 2024)", {who});
        if (x.key % 3 == 0) {
            db.execParams("insert into " + p + "conturilabanci (idpers, luna, anul, nr_cont, idbanca) values ($1, 12, 2024, 'RO', 1)", {who});
            db.execParams("insert into " + p + "coasigurati (idpers, nume) values ($1, 'COPIL')", {who});
        }
    }
    db.exec("rollback");
    return Seconds(t0, Clock::now());
}

} // namespace

int main()
{
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard(&dialogs);
    rr::test::OpenCompany co("bench_schools");
    auto& dm = co.dm();
    co.exec("delete from :schema.sporuri; delete from :schema.retineri; delete from :schema.bazesporuri; "
            "delete from :schema.bazelasporuri;");
    co.setupDb().execParams("update " + co.prefix() + "parametri set tipsalarizare = 1 where luna = $1 and anul = $2",
                            {dm.lunaCurenta, dm.anulCurent});
    rr::exchange::LoadBonusScheme(dm, rr::exchange::BonusScheme::Education);
    co.addSection("BENCH");
    const long long plainSection = std::stoll(co.scalar("select min(id) from " + co.prefix() + "sectii"));
    std::vector<rr::exchange::SchoolsFolder> folders;
    for (int people : {1000, 10000}) {
        const std::string folder = co.folder() + "/scoli" + std::to_string(people);
        WriteFolder(folder, people);
        const auto t0 = Clock::now();
        folders.push_back(rr::exchange::ReadSchoolsFolder(folder));
        std::printf("%d employees: the folder read in %.2f s\n", people, Seconds(t0, Clock::now()));
    }
    std::vector<double> plain;
    auto takeOver = [&](const rr::exchange::SchoolsFolder& f) {
        // Off the clock: the rows the previous takeover deleted vacuumed away, as they are between
        // two takeovers of a company (without it each repetition reads more dead index entries and
        // the 1,000 takeover took 6.7, 8.3, 26, 33 and 48 s in five rounds).
        dm.db.exec("vacuum analyze");
        const auto t0 = Clock::now();
        const auto r = rr::exchange::TakeOverSchools(dm, f);
        const double took = Seconds(t0, Clock::now());
        dm.setWorkingMonth(12, 2024);
        std::printf("    %zu employees: takeover %.2f s (%d persons, %d dependants), %.3f ms per employee\n", f.persons.size(), took,
                    r.persons, r.dependants, 1000 * took / double(f.persons.size()));
        std::fflush(stdout);
        return took;
    };
    // Each timed takeover empties the rows of a takeover of its own size: the 10,000 one follows
    // a 1,000 one (the timed 1,000 of the round before, or one untimed), and the 1,000 one follows
    // an untimed 1,000 one. After it, the 1,000 employees' rows by plain statements (rolled back).
    takeOver(folders[0]);
    const auto linear = rr::bench::RunRounds(
        "takeover of 10,000 / of 1,000", "10,000 employees", "1,000 employees", rr::bench::roundsWanted(),
        [&] { return takeOver(folders[1]); },
        [&] {
            std::printf("    (untimed, emptying the 10,000)\n");
            takeOver(folders[0]);
            const double took = takeOver(folders[0]);
            plain.push_back(PlainStatements(dm, folders[0], plainSection));
            std::printf("    the plain statements of 1,000 employees: %.2f s\n", plain.back());
            return took;
        });
    rr::bench::RoundsResult againstPlain = linear;
    againstPlain.name = "takeover of 1,000 / its plain statements";
    againstPlain.work = linear.anchor;
    againstPlain.anchor = plain;
    std::printf("  plain statements of 1,000: median %.3f s, minimum %.3f s\n", againstPlain.medianAnchor(), againstPlain.minAnchor());
    const bool a = rr::bench::JudgeRatio(linear, 10.5);
    const bool b = rr::bench::JudgeRatio(againstPlain, 6.0);
    const bool c = rr::bench::JudgeSeconds(linear, 60.0);
    return a && b && c ? 0 : 2;
}
