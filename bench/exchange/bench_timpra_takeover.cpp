// The whole-company takeover from the second DOS program's record files: a generated folder of
// 1,000 and of 10,000 employees in month 12 (11 earlier pay lines each, 5 bonuses each, a bank
// account and a dependant for one in three), each against the same rows inserted one plain
// statement each (rolled back), in interleaved rounds (the takeover empties the company's tables
// first, so each round takes over into the same company; the database vacuumed before each
// takeover, off the clock): the 10,000 takeover
// and its plain statements, then the 1,000 takeover (after an untimed one emptying the 10,000)
// and its plain statements. Against the test server (RIRADUR_TEST_PGPORT). Targets (medians of
// the rounds): within 6x of the plain statements, the 10,000 under 60 s, per employee at 10,000
// within 1.3x of that at 1,000 (the 10,000 takeover within 13x the 1,000 one).

#include "BenchRounds.h"
#include "DosTakeoverBench.h"
#include "data/Connection.h"
#include "data/Tdm.h"
#include "exchange/TimpraFiles.h"
#include "exchange/TimpraTakeover.h"
#include "ground/Dialogs.h"
#include "support/CompanyFixture.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using rr::bench::Clock;
using rr::bench::PlainEmployee;
using rr::bench::Put;
using rr::bench::Seconds;
using rr::bench::Text;



void WriteFolder(const std::string& folder, int people)
{
    fs::create_directories(folder);
    std::string benef(200, '\0');
    Put<std::int16_t>(benef, 170, 2024);
    Put<std::int16_t>(benef, 174, 12);
    std::ofstream(folder + "/benef.sta", std::ios::binary) << benef;
    std::string firma(350, '\0');
    Text(firma, 0, "FIRMA BENCH");
    std::ofstream(folder + "/firma.sat", std::ios::binary) << firma;
    std::ofstream sectie(folder + "/sectie.sat", std::ios::binary), personal(folder + "/personal.sat", std::ios::binary),
        ff1(folder + "/ff1.sat", std::ios::binary), xp(folder + "/xpersona.sat", std::ios::binary),
        intretin(folder + "/intretin.sat", std::ios::binary), codcase(folder + "/codcase.sat", std::ios::binary),
        sporuri(folder + "/sporuri.sat", std::ios::binary), persspor(folder + "/persspor.sat", std::ios::binary);
    for (int s = 1; s <= 10; ++s) {
        std::string r(77, '\0');
        Put<std::int16_t>(r, 0, std::int16_t(s));
        Text(r, 2, "SECTIA " + std::to_string(s));
        sectie << r;
    }
    for (int k = 1; k <= 5; ++k) {
        std::string r(40, '\0');
        Text(r, 2, "SPOR " + std::to_string(k));
        r[23] = 1;
        sporuri << r;
    }
    std::string house(267, '\0');
    Text(house, 0, "BV");
    codcase << house;
    for (int i = 1; i <= people; ++i) {
        std::string p(640, '\0');
        Put<std::int16_t>(p, 0, std::int16_t(1 + i % 10));
        Put<std::int32_t>(p, 2, i);
        Text(p, 37, "FUNCTIA " + std::to_string(i % 50));
        Put<std::int32_t>(p, 58, 4000 + i % 100);
        Put<float>(p, 86, 8.0f);
        Put<std::int16_t>(p, 141, 168);
        Put<std::int32_t>(p, 436, i);
        personal << p;
        std::string f(907, '\0');
        Text(f, 1, "NUME" + std::to_string(i));
        Text(f, 37, "PRENUME");
        Put<double>(f, 73, 1800101000000.0 + i);
        Text(f, 115, "LOC" + std::to_string(i % 300));
        Text(f, 196, "JUD" + std::to_string(i % 40));
        Text(f, 357, "01.02.2015");
        Put<std::int32_t>(f, 380, i);
        for (int m = 1; m <= 12; ++m) Put<std::int32_t>(f, 381 + 32 * m, 4000 + m);
        ff1 << f;
        std::string x(916, '\0');
        Put<std::int32_t>(x, 37, i);
        if (i % 3 == 0) {
            x[224] = char(1 + i % 12);
            Text(x, 164, "RO" + std::to_string(i));
        }
        xp << x;
        std::string b(337, '\0');
        Put<std::int32_t>(b, 0, i);
        for (int k = 0; k < 5; ++k) Put<float>(b, 77 + 4 * size_t(k), 5.0f + float(k));
        persspor << b;
        if (i % 3 == 0) {
            std::string d(470, '\0');
            Text(d, 8, "COPIL" + std::to_string(i));
            Text(d, 100, "01.01.2020");
            Text(d, 122, "LOC1");
            Text(d, 203, "JUD1");
            Put<std::int32_t>(d, 387, i);
            intretin << d;
        }
    }
}

// The same rows inserted one plain statement each, in one transaction, rolled back.
double PlainStatements(rr::data::Tdm& dm, const rr::exchange::TimpraFolder& f, long long section)
{
    auto& db = dm.db;
    const std::string p = dm.prefixSchema;
    const auto t0 = Clock::now();
    db.exec("begin");
    db.exec("set local riradur.istoric = 'on'");
    for (const auto& x : f.persons) {
        const auto& id = f.identities[f.identityByKey.at(x.key)];
        const long long who = PlainEmployee(db, p, section, id.nume, id.prenume, std::to_string(x.marca + 100000000), id.cnp, x.tarifar);
        for (int k = 0; k < 5; ++k)
            db.execParams("insert into " + p + "persoanesporuri (idpers, idspor, procent, luna, anul) values ($1, $2, $3, 12, 2024)",
                          {who, k + 1, 5 + k});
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
    rr::test::OpenCompany co("bench_timpra");
    auto& dm = co.dm();
    co.addSection("BENCH");
    const long long plainSection = std::stoll(co.scalar("select min(id) from " + co.prefix() + "sectii"));
    std::vector<rr::exchange::TimpraFolder> folders;
    for (int people : {1000, 10000}) {
        const std::string folder = co.folder() + "/salarii" + std::to_string(people);
        WriteFolder(folder, people);
        const auto t0 = Clock::now();
        folders.push_back(rr::exchange::ReadTimpraFolder(folder, true));
        std::printf("%d employees: the folder read in %.2f s\n", people, Seconds(t0, Clock::now()));
    }
    auto takeOver = [&](const rr::exchange::TimpraFolder& f) {
        // Off the clock: the rows the previous takeover deleted vacuumed away, as they are between
        // two takeovers of a company.
        dm.db.exec("vacuum analyze");
        const auto t0 = Clock::now();
        const auto r = rr::exchange::TakeOverTimpra(dm, f);
        const double took = Seconds(t0, Clock::now());
        dm.setWorkingMonth(12, 2024);
        std::printf("    %zu employees: takeover %.2f s (%d persons, %d dependants), %.3f ms per employee\n", f.persons.size(), took,
                    r.persons, r.dependants, 1000 * took / double(f.persons.size()));
        std::fflush(stdout);
        return took;
    };
    return rr::bench::JudgeLinearTakeover(folders, takeOver, [&](const auto& f) { return PlainStatements(dm, f, plainSection); });
}
