// The declaration of several companies: five member folders of 2,000 persons each (the health,
// pension and unemployment files as the members' saves write them, and their viramente.dbf),
// cumulated into the open company's tables in one transaction, against reading the same files
// through the dBASE reader alone plus a COPY of as many rows as the run writes, in interleaved
// rounds after a first (warming) run. Targets: within 2 times of that (ratio of the medians),
// under 5 s (median). Needs the test server (RIRADUR_TEST_PGPORT).

#include "declarations/insurance/Cumulation.h"

#include "data/Connection.h"
#include "data/DbfTable.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "declarations/insurance/CumulationMembers.h"
#include "support/CompanyFixture.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "BenchRounds.h"

using rr::bench::Clock;
using rr::bench::ms;
using namespace rr::declarations::insurance;
namespace fs = std::filesystem;

int main()
{
    rr::test::OpenCompany co("benchcumul");
    const int m = co.dm().lunaCurenta, y = co.dm().anulCurent;
    co.exec("insert into :schema.parametri (luna, anul) select " + std::to_string(m) + ", " + std::to_string(y) +
            " where not exists (select 1 from :schema.parametri where luna = " + std::to_string(m) + " and anul = " +
            std::to_string(y) + ");");
    rr::data::Textra_dm& x = co.modules().createExtra();
    const fs::path templ = fs::path(co.folder()) / "data" / "viramente.dbf";
    fs::create_directories(templ.parent_path());
    fs::copy_file(fs::path(rr::test::templates()) / "viramente.dbf", templ, fs::copy_options::overwrite_existing);

    const auto t0 = Clock::now();
    const fs::path root = fs::path(co.folder()) / "membri";
    std::vector<std::string> folders;
    for (int k = 0; k < 5; ++k) {
        rr::test::Member member;
        member.cui = std::to_string(1000 + k);
        member.name = "FIRMA" + std::to_string(k) + "_";
        member.persons = 2000;
        member.houses = {{"CJ", 1000}, {"B" + std::to_string(k), 500}};
        const fs::path f = root / ("f" + std::to_string(k));
        rr::test::WriteMember(f, member, m, y);
        folders.push_back(f.string());
        co.setupDb().execParams("insert into " + co.prefix() + "directoare (denumire) values ($1)", {f.string()});
    }
    std::printf("five member folders of 2,000 persons written in %.0f ms\n", ms(t0, Clock::now()));
    std::fflush(stdout);

    CumulationRun run = CumulateCompanies(co.dm(), x);   // warm
    const std::size_t written = run.a3a.size() + run.a3b.size() + run.a3c.size() + run.cm1.size() + run.cm2.size() +
                                run.a11.size() + run.cap1.size() + 2;
    rr::data::Connection& db = co.dm().db;
    long long records = 0;
    const auto r = rr::bench::RunRounds(
        "cumulation / the files alone and a COPY", "the cumulation", "the files alone and a COPY", rr::bench::roundsWanted(),
        [&] {
            const auto c0 = Clock::now();
            const std::clock_t cpu0 = std::clock();
            run = CumulateCompanies(co.dm(), x);
            const double cpu = double(std::clock() - cpu0) * 1000.0 / CLOCKS_PER_SEC;
            const double t = ms(c0, Clock::now()) / 1000;
            std::printf("  the cumulation: %.0f ms of it on this side's processor\n", cpu);
            return t;
        },
        [&] {
            return rr::bench::seconds([&] {
                records = 0;
                for (const std::string& folder : folders)
                    for (const auto& e : fs::directory_iterator(folder)) {
                        rr::data::DbfTable t("t", e.path().filename().string(), folder);
                        t.open();
                        for (t.first(); !t.eof(); t.next())
                            for (int c = 0; c < t.fieldCount(); ++c) (void)t.field(c).value();
                        records += t.recordCount();
                        t.close();
                    }
                rr::data::Transaction tx(db);
                db.exec("create temporary table bench_copy (nume text, prenume text, cnp bigint, cat text, sdl integer, "
                        "svl integer, ln integer, an integer) on commit drop");
                db.copyIn("copy bench_copy from stdin");
                std::string data;
                for (std::size_t i = 0; i < written; ++i)
                    data += "NUME" + std::to_string(i) + "\tP\t" + std::to_string(1800101000000LL + (long long)i) + "\tAM\t10\t10\t" +
                            std::to_string(m) + "\t" + std::to_string(y) + "\n";
                db.putCopyData(data);
                db.endCopy();
            });   // rolled back
        });
    std::printf("  the files: %lld records; the COPY: %zu rows\n", records, written);
    const bool ratio = rr::bench::JudgeRatio(r, 2.0);
    const bool limit = rr::bench::JudgeSeconds(r, 5.0);
    return ratio && limit ? 0 : 2;
}
