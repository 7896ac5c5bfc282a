#include "controls/ProgressEstimate.h"

#include <cmath>
#include <cstdio>

namespace rr::controls {

namespace {
std::int64_t steadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
constexpr std::int64_t kInt32Max = 2147483647;
constexpr std::int64_t kDay = 86400000;
} // namespace

ProgressEstimate::ProgressEstimate(Clock clock) : clock_(clock ? std::move(clock) : Clock(steadyMilliseconds))
{
    start_ = clock_();
}

void ProgressEstimate::restartRun()
{
    start_ = clock_();
    percentText_ = "0%";
    remainingText_ = "[~:~:~]";
}

std::int32_t ProgressEstimate::scaled(std::int64_t v) const
{
    if (v != 0)
        for (int i = 1; i < scale_; ++i) v /= 10;
    return std::int32_t(v);
}

void ProgressEstimate::SetMax(std::int64_t v)
{
    restart_ = true;
    lastStamp_ = -1;
    restartRun();
    scale_ = 1;
    lastPercent_ = 0;
    std::int64_t work = v;
    while (work > kInt32Max) {
        work /= 10;
        ++scale_;
    }
    baseMax_ = std::int32_t(work);
    max_ = v;
    text_ = caption_;
}

void ProgressEstimate::SetMin(std::int64_t v)
{
    baseMin_ = scaled(v > max_ ? max_ : v);
    min_ = v;
}

bool ProgressEstimate::SetPos(std::int64_t v)
{
    if (restart_) {
        restartRun();
        restart_ = false;
    }
    basePos_ = scaled(v > max_ ? max_ : v);
    pos_ = v;

    // About one refresh per tenth of a second.
    const std::int64_t now = clock_();
    const std::int64_t stamp = now / 100;
    if (stamp == lastStamp_) return false;
    lastStamp_ = stamp;

    if (baseMax_ == 0) return false;
    const std::int64_t P = basePos_, M = baseMax_;
    if (P * 1000 / M == 10 * std::int64_t(lastPercent_)) return false;

    lastPercent_ = int(P * 100 / M);
    percentText_ = std::to_string(lastPercent_) + "%";
    std::int64_t left = 0;
    if (P != 0) {
        // Rounded to the millisecond before the seconds are cut, so 10 s / 25 * 75 is 30 s.
        const long double span = (long double)(now - start_) / (long double)P * (long double)(M - P);
        left = span > 0 ? std::int64_t(std::llround(span)) : 0;
    }
    remainingText_ = formatRemaining(left);
    text_ = caption_.empty() ? percentText_ + " - " + remainingText_
                             : caption_ + " - " + percentText_ + " - " + remainingText_;
    return true;
}

void ProgressEstimate::SetCaption(std::string caption)
{
    caption_ = std::move(caption);
    if (restart_) text_ = caption_;
}

std::string ProgressEstimate::formatRemaining(std::int64_t ms)
{
    if (ms < 0) ms = 0;
    const std::int64_t days = ms / kDay;
    const std::int64_t rest = (ms % kDay) / 1000;
    char hms[16];
    std::snprintf(hms, sizeof hms, "%02d:%02d:%02d", int(rest / 3600), int(rest / 60 % 60), int(rest % 60));
    return days >= 1 ? "[" + std::to_string(days) + ":" + hms + "]" : std::string("[") + hms + "]";
}

} // namespace rr::controls
