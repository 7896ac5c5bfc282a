#include "contributions/NoteShares.h"

#include <algorithm>

namespace rr::contributions {

using rr::Decimal;

int DayNumber(int y, int m, int d)
{
    // Howard Hinnant's days_from_civil.
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int>(doe) - 719468;
}

Decimal ShareFromIntervals(const std::vector<ShareInterval>& intervals, int luna, int anul, Decimal bound)
{
    const int first = DayNumber(anul, luna, 1);
    const int next = luna == 12 ? DayNumber(anul + 1, 1, 1) : DayNumber(anul, luna + 1, 1);
    const int days = next - first;
    Decimal s;
    for (const ShareInterval& i : intervals) {
        const int from = std::max(i.deLa, first), to = std::min(i.panaLa, next - 1);
        if (to < from) continue;
        s += i.procent * Decimal::fromInt(to - from + 1);
    }
    Decimal share = s / Decimal::fromInt(days);
    if (share > bound) share = bound;
    if (share < Decimal{}) share = Decimal{};
    return share;
}

std::optional<std::string> IntervalsFault(const std::vector<ShareInterval>& intervals)
{
    std::vector<ShareInterval> sorted = intervals;
    for (const ShareInterval& i : sorted)
        if (i.panaLa < i.deLa) return std::string(kIntervalReversed);
    std::sort(sorted.begin(), sorted.end(), [](const ShareInterval& a, const ShareInterval& b) { return a.deLa < b.deLa; });
    for (std::size_t k = 1; k < sorted.size(); ++k)
        if (sorted[k].deLa <= sorted[k - 1].panaLa) return std::string(kIntervalsOverlap);
    return std::nullopt;
}

} // namespace rr::contributions
