// The monthly declaration's run and save for the month of the shared fixture's company of 10,000
// employees (10 sections of 1,000, 5 bonuses and 2 deductions each): every stage up to the saved,
// rebuilt file, against the engine's rows of the same month fetched whole (calcul_stat of the
// whole company, one row per contract), in interleaved rounds, each run with a fresh run object
// and a folder of its own. Prints the stages' times of the first run, the peak memory of the
// process before the runs and after them. Targets: the run and save within 1.5x of the engine's
// rows fetched (ratio of the medians); the peak memory under 200 MB. Needs the test server
// (RIRADUR_TEST_PGPORT).

#include "declarations/d112/Declaration112Run.h"

#include "data/Connection.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "ground/Dialogs.h"
#include "support/CompanyFixture.h"

#include <sys/resource.h>

#include <cstdio>
#include <filesystem>

#include "BenchRounds.h"
#include "DeclaringCompany.h"

using rr::bench::Clock;
using rr::bench::ms;
using namespace rr::declarations::d112;
namespace fs = std::filesystem;

namespace {

struct TimedHost : RunHost {
    std::string folder;
    std::vector<std::pair<std::string, Clock::time_point>> marks;
    void progress(const std::string& stage) override { marks.emplace_back(stage, Clock::now()); }
    std::optional<int> choose(const std::vector<std::string>&) override { return 0; }
    std::optional<std::string> chooseFolder(const std::string&) override
    {
        marks.emplace_back("Salvare", Clock::now());
        return folder;
    }
};

double PeakMegabytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

} // namespace

int main()
{
    rr::test::OpenCompany co("benchd112run");
    rr::data::Tdm& dm = co.dm();
    const int m = dm.lunaCurenta, y = dm.anulCurent;
    const auto t0 = Clock::now();
    co.addPayCompany({.sections = 10, .perSection = 1000, .bonusesEach = 5, .deductionsEach = 2});
    rr::bench::MakeDeclaringCompany(co, RIRADUR_SOURCE_DIR_BENCH);
    dm.db.exec("analyze");
    std::printf("a company of 10,000 employees made in %.0f ms\n", ms(t0, Clock::now()));
    const double peakBefore = PeakMegabytes();
    std::fflush(stdout);

    rr::ScriptedDialogs quiet;
    rr::DialogServiceGuard guard(&quiet);
    int runs = 0;
    bool saved = true;
    long long engineRows = 0;
    std::string firstFile;
    auto work = [&]() -> double {
        TimedHost host;
        host.folder = (fs::path(dm.installationFolder) / ("iesire" + std::to_string(++runs))).string();
        Declaration112Run run(dm, co.modules().extra_dm(), host);
        RunOptions options;
        options.outputFolder = host.folder;
        const auto a = Clock::now();
        const RunResult result = run.run(options);
        const auto b = Clock::now();
        if (result.outcome != RunResult::Outcome::Saved) {
            std::printf("the run did not save: %s\n", result.message.c_str());
            for (const std::string& t : quiet.texts()) std::printf("  told: %s\n", t.c_str());
            saved = false;
        } else if (runs == 1) {
            firstFile = result.file;
            host.marks.emplace_back("", b);
            for (std::size_t i = 0; i + 1 < host.marks.size(); ++i)
                std::printf("    %-45s %9.1f ms\n", host.marks[i].first.c_str(), ms(host.marks[i].second, host.marks[i + 1].second));
        }
        return std::chrono::duration<double>(b - a).count();
    };
    auto anchor = [&]() -> double {
        return rr::bench::seconds([&] {
            engineRows = dm.db.execParams("select * from " + co.prefix() + "calcul_stat(0, $1, $2, 0, 0, 0)", {m, y}).rows();
        });
    };
    const auto r = rr::bench::RunRounds("D112 run and save / the engine's rows fetched", "run and save", "calcul_stat fetched",
                                        rr::bench::roundsWanted(), work, anchor);
    const double peakAfter = PeakMegabytes();
    std::printf("  engine rows: %lld; file %s (%.1f MB)\n", engineRows, firstFile.c_str(),
                firstFile.empty() ? 0.0 : fs::file_size(firstFile) / 1e6);
    const bool ratio = rr::bench::JudgeRatio(r, 1.5);
    std::printf("  peak memory: %.0f MB after the company was made, %.0f MB after the runs (target under 200 MB): %s\n", peakBefore,
                peakAfter, peakAfter < 200 ? "met" : "MISSED");
    return saved && ratio && peakAfter < 200 ? 0 : 2;
}
