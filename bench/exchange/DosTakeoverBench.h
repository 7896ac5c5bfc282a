#pragma once
// What the benchmarks of the three DOS takeovers share: the record writers of their generated
// folders, the clock, and the plain statements of one employee (the row, twelve pay lines of
// 2024 and the calculation base) that each takeover's own rows are measured against.

#include "BenchClock.h"
#include "BenchRounds.h"
#include "data/Connection.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace rr::bench {

template <class T>
void Put(std::string& rec, size_t at, T v)
{
    std::memcpy(rec.data() + at, &v, sizeof v);   // little-endian host
}
inline void Text(std::string& rec, size_t at, const std::string& t) { std::memcpy(rec.data() + at, t.data(), t.size()); }

inline double Seconds(Clock::time_point a, Clock::time_point b) { return ms(a, b) / 1000.0; }

// One employee by plain statements: the row, the pay lines of 2024 from December back to
// January at `tarifar`, and the calculation base. Its id.
inline long long PlainEmployee(rr::data::Connection& db, const std::string& p, long long section, const std::string& nume,
                               const std::string& prenume, const std::string& marca, const std::string& cnp,
                               const rr::data::Value& tarifar)
{
    const long long who = std::stoll(db.execParams("insert into " + p + "personal (idsectie, nume, prenume, marca, cnp) "
                                                   "values ($1, $2, $3, $4, $5) returning id",
                                                   {section, nume, prenume, marca, cnp})
                                          .scalar()
                                          .value());
    for (int m = 12; m >= 1; --m)
        db.execParams("insert into " + p + "salarizare (idpers, luna, anul, tarifar) values ($1, $2, 2024, $3)", {who, m, tarifar});
    db.execParams("insert into " + p + "bazacalcul (idpers, bazacm1) values ($1, 0)", {who});
    return who;
}

// The takeover of 10,000 employees against the takeover of 1,000 in interleaved rounds (its cost
// linear in its employees: within 13 times, under 60 s), each side also judged against the plain
// statements of as many employees (within 6 times). `takeOver(folder)` times one takeover,
// `plainOf(folder)` the plain statements of the folder's employees; folders[0] holds 1,000 and
// folders[1] 10,000. The exit code: 0, or 2 when a target is missed.
template <class Folder, class TakeOver, class Plain>
int JudgeLinearTakeover(const std::vector<Folder>& folders, TakeOver takeOver, Plain plainOf)
{
    std::vector<double> plain[2];
    auto withPlain = [&](int k, double took) {
        plain[k].push_back(plainOf(folders[std::size_t(k)]));
        std::printf("    the plain statements of %zu employees: %.2f s\n", folders[std::size_t(k)].persons.size(), plain[k].back());
        return took;
    };
    takeOver(folders[0]);
    const auto linear = rr::bench::RunRounds(
        "takeover of 10,000 / of 1,000", "10,000 employees", "1,000 employees", rr::bench::roundsWanted(),
        [&] { return withPlain(1, takeOver(folders[1])); },
        [&] {
            std::printf("    (untimed, emptying the 10,000)\n");
            takeOver(folders[0]);
            return withPlain(0, takeOver(folders[0]));
        });
    bool ok = true;
    for (int k : {1, 0}) {
        rr::bench::RoundsResult againstPlain = linear;
        againstPlain.name = std::string(k ? "takeover of 10,000" : "takeover of 1,000") + " / its plain statements";
        againstPlain.work = k ? linear.work : linear.anchor;
        againstPlain.anchor = plain[k];
        std::printf("  plain statements of %s: median %.3f s, minimum %.3f s\n", k ? "10,000" : "1,000", againstPlain.medianAnchor(),
                    againstPlain.minAnchor());
        ok = rr::bench::JudgeRatio(againstPlain, 6.0) && ok;
    }
    std::printf("  per employee at 10,000 / at 1,000: %.2f (the ratio of the medians over 10)\n", linear.ratio() / 10);
    ok = rr::bench::JudgeRatio(linear, 13.0) && ok;
    ok = rr::bench::JudgeSeconds(linear, 60.0) && ok;
    return ok ? 0 : 2;
}

} // namespace rr::bench
