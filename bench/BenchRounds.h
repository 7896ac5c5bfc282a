#pragma once
// Interleaved rounds: a benchmark's work and its anchor measured in turn, round after round, so
// that the load of a shared machine falls on both alike. Each round runs the work and the anchor
// once (the work first in odd rounds, the anchor first in even ones); each side returns the
// seconds it measured itself, so a round's setting up (a fresh company, a rollback) stays off the
// clock. The figures printed are every round's pair, the medians and minima of both sides, the
// ratio of the medians (the judged one) and the ratio of the minima.
//
// At least five rounds; RR_BENCH_ROUNDS raises the number.

#include "BenchClock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace rr::bench {

// The seconds `f` takes.
inline double seconds(const std::function<void()>& f)
{
    const auto a = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - a).count();
}

inline double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline double minimum(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

// The number of rounds: `wanted`, at least five, or RR_BENCH_ROUNDS when that is larger.
inline int roundsWanted(int wanted = 5)
{
    int n = std::max(5, wanted);
    if (const char* e = std::getenv("RR_BENCH_ROUNDS")) n = std::max(n, std::atoi(e));
    return n;
}

struct RoundsResult {
    std::string name;
    std::vector<double> work, anchor;   // seconds, one per round
    double medianWork() const { return median(work); }
    double medianAnchor() const { return median(anchor); }
    double minWork() const { return minimum(work); }
    double minAnchor() const { return minimum(anchor); }
    double ratio() const { return medianAnchor() > 0 ? medianWork() / medianAnchor() : 0; }     // judged
    double ratioOfMinima() const { return minAnchor() > 0 ? minWork() / minAnchor() : 0; }
};

// Runs `rounds` interleaved rounds of `work` and `anchor` (each returns its own seconds) and
// prints each round as it ends. `workName` and `anchorName` label the two sides.
inline RoundsResult RunRounds(const std::string& name, const std::string& workName, const std::string& anchorName, int rounds,
                              const std::function<double()>& work, const std::function<double()>& anchor)
{
    RoundsResult r;
    r.name = name;
    std::printf("%s: %d rounds, %s and %s in turn\n", name.c_str(), rounds, workName.c_str(), anchorName.c_str());
    for (int i = 0; i < rounds; ++i) {
        double w = 0, a = 0;
        if (i % 2 == 0) {
            w = work();
            a = anchor();
        } else {
            a = anchor();
            w = work();
        }
        r.work.push_back(w);
        r.anchor.push_back(a);
        std::printf("  round %d: %s %.3f s, %s %.3f s, %.2fx\n", i + 1, workName.c_str(), w, anchorName.c_str(), a, a > 0 ? w / a : 0);
        std::fflush(stdout);
    }
    std::printf("  %s: median %.3f s, minimum %.3f s; %s: median %.3f s, minimum %.3f s\n", workName.c_str(), r.medianWork(),
                r.minWork(), anchorName.c_str(), r.medianAnchor(), r.minAnchor());
    return r;
}

// Prints the ratio of the medians against `target` (at most) and the ratio of the minima; true
// when the ratio of the medians is within the target.
inline bool JudgeRatio(const RoundsResult& r, double target)
{
    const bool met = r.ratio() <= target;
    std::printf("  %s: ratio of medians %.2fx (target <= %.2fx): %s; ratio of minima %.2fx\n", r.name.c_str(), r.ratio(), target,
                met ? "met" : "MISSED", r.ratioOfMinima());
    std::fflush(stdout);
    return met;
}

// Prints the median of the work against an absolute limit in seconds (under); true when met.
inline bool JudgeSeconds(const RoundsResult& r, double limit)
{
    const bool met = r.medianWork() < limit;
    std::printf("  %s: median %.3f s (target under %.3f s): %s\n", r.name.c_str(), r.medianWork(), limit, met ? "met" : "MISSED");
    std::fflush(stdout);
    return met;
}

} // namespace rr::bench
