#pragma once
// What the benchmarks of the three DOS takeovers share: the record writers of their generated
// folders, the clock, and the plain statements of one employee (the row, twelve pay lines of
// 2024 and the calculation base) that each takeover's own rows are measured against.

#include "BenchClock.h"
#include "data/Connection.h"

#include <cstring>
#include <string>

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

} // namespace rr::bench
