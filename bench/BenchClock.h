#pragma once
// The clock of the benchmarks: the steady clock, and the milliseconds between two of its instants.

#include <chrono>

namespace rr::bench {

using Clock = std::chrono::steady_clock;

inline double ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

} // namespace rr::bench
