// The progress bar's arithmetic: 64-bit counts scaled to the 32-bit bar, the percentage, the
// time left in "[hh:mm:ss]" and the refresh at most once per tenth of a second.

#include "controls/ProgressEstimate.h"

#include <gtest/gtest.h>

using rr::controls::ProgressEstimate;

namespace {

// A clock the test moves by hand (milliseconds).
struct ManualClock {
    std::int64_t now = 1'000'000;
    ProgressEstimate::Clock clock()
    {
        return [this] { return now; };
    }
};

} // namespace

TEST(ProgressEstimate, CountsBeyond32BitsAreScaledByPowersOfTen)
{
    struct Case {
        std::int64_t max;
        int scale;
        std::int32_t baseMax;
    } cases[] = {
        {100, 1, 100},
        {2147483647, 1, 2147483647},
        {2147483648, 2, 214748364},
        {5000000000, 2, 500000000},
        {21474836470, 2, 2147483647},
        {21474836480, 3, 214748364},
        {9223372036854775807, 11, 922337203},
        {0, 1, 0},
    };
    for (const auto& c : cases) {
        ProgressEstimate p;
        p.SetMax(c.max);
        EXPECT_EQ(p.scaleCount(), c.scale) << c.max;
        EXPECT_EQ(p.baseMaximum(), c.baseMax) << c.max;
        EXPECT_EQ(p.max(), c.max);
    }
}

TEST(ProgressEstimate, PositionAndMinimumFollowTheScaleAndStopAtTheMaximum)
{
    struct Case {
        std::int64_t max, pos;
        std::int32_t basePos;
        const char* percent;
    } cases[] = {
        {5000000000, 2500000000, 250000000, "50%"},
        {5000000000, 4999999999, 499999999, "99%"},
        {5000000000, 7000000000, 500000000, "100%"},   // beyond the maximum: full
        {100, 25, 25, "25%"},
        {100, 100, 100, "100%"},
    };
    for (const auto& c : cases) {
        ManualClock t;
        ProgressEstimate p(t.clock());
        p.SetMax(c.max);
        p.SetPos(c.pos);
        EXPECT_EQ(p.basePosition(), c.basePos) << c.pos;
        EXPECT_EQ(p.pos(), c.pos);
        EXPECT_EQ(p.percentText(), c.percent) << c.pos;
    }
    ProgressEstimate p;
    p.SetMax(5000000000);
    p.SetMin(6000000000);
    EXPECT_EQ(p.baseMinimum(), 500000000);
    EXPECT_EQ(p.min(), 6000000000);
    p.SetMin(1000000000);
    EXPECT_EQ(p.baseMinimum(), 100000000);
}

TEST(ProgressEstimate, TextShowsCaptionPercentageAndTimeLeft)
{
    struct Step {
        std::int64_t advanceMs;
        std::int64_t pos;
    };
    struct Case {
        const char* caption;
        std::int64_t max;
        std::vector<Step> steps;
        const char* text;
    } cases[] = {
        // Ten seconds for a quarter: thirty seconds left.
        {"", 100, {{0, 0}, {10000, 25}}, "25% - [00:00:30]"},
        {"Backup", 100, {{0, 0}, {10000, 25}}, "Backup - 25% - [00:00:30]"},
        // 64-bit counts: 100 s for half of 5e9 bytes.
        {"", 5000000000, {{0, 0}, {100000, 2500000000}}, "50% - [00:01:40]"},
        // From one day on the days come first.
        {"", 100, {{0, 0}, {3600000, 1}}, "1% - [4:03:00:00]"},
        // The estimate counts from the first position after the maximum was set.
        {"", 1000, {{0, 100}, {5000, 200}}, "20% - [00:00:20]"},
        // Right after the maximum the text is the caption alone.
        {"Restore", 100, {}, "Restore"},
        // Less than a thousandth: nothing to show yet.
        {"Restore", 5000000000, {{0, 0}, {1000, 4000}}, "Restore"},
    };
    for (const auto& c : cases) {
        ManualClock t;
        ProgressEstimate p(t.clock());
        p.SetCaption(c.caption);
        p.SetMax(c.max);
        for (const auto& s : c.steps) {
            t.now += s.advanceMs;
            p.SetPos(s.pos);
        }
        EXPECT_EQ(p.text(), c.text) << c.caption << " " << c.max;
    }
}

TEST(ProgressEstimate, RefreshesAtMostOncePerTenthAndNotOnTheSamePercent)
{
    ManualClock t;
    ProgressEstimate p(t.clock());
    p.SetMax(100);
    p.SetPos(0);
    t.now += 1000;
    EXPECT_TRUE(p.SetPos(10));
    const std::string shown = p.text();
    EXPECT_FALSE(p.SetPos(20));                  // the same tenth of a second
    EXPECT_EQ(p.text(), shown);
    EXPECT_EQ(p.basePosition(), 20);             // the bar itself moved
    t.now += 100;
    EXPECT_FALSE(p.SetPos(10));                  // the whole percent shown last
    t.now += 100;
    EXPECT_TRUE(p.SetPos(20));
    EXPECT_EQ(p.percentText(), "20%");
}

TEST(ProgressEstimate, CaptionReplacesTheTextOnlyBeforeTheFirstPosition)
{
    ManualClock t;
    ProgressEstimate p(t.clock());
    p.SetMax(100);
    p.SetCaption("Copie");
    EXPECT_EQ(p.text(), "Copie");
    p.SetPos(0);
    t.now += 1000;
    p.SetPos(50);
    EXPECT_EQ(p.text(), "Copie - 50% - [00:00:01]");
    p.SetCaption("Alta");
    EXPECT_EQ(p.text(), "Copie - 50% - [00:00:01]");
    p.SetMax(200);
    EXPECT_EQ(p.text(), "Alta");
}
