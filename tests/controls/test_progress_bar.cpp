// The progress bar widget: 64-bit values through its properties, as forms and the backup
// set them, and the text it shows.

#include "controls/TGProgressBar.h"
#include "WidgetTesting.h"

#include <gtest/gtest.h>

using rr::controls::TGProgressBar;

TEST(TGProgressBar, SixtyFourBitCountsThroughItsProperties)
{
    rr::test::app();
    std::int64_t now = 5'000'000;
    TGProgressBar pb(nullptr, [&now] { return now; });
    pb.setProperty("Caption", "Restaurare");
    pb.setProperty("max", qint64(6000000000));
    EXPECT_EQ(pb.text(), "Restaurare");
    pb.setProperty("pos", qint64(0));
    now += 60000;
    pb.setProperty("pos", qint64(1500000000));
    EXPECT_EQ(pb.property("pos").toLongLong(), 1500000000);
    EXPECT_EQ(pb.estimate().basePosition(), 150000000);
    EXPECT_EQ(pb.text(), "Restaurare - 25% - [00:03:00]");
    now += 200;
    pb.StepIt();
    EXPECT_EQ(pb.pos(), 1500000001);
    pb.setProperty("pos", qint64(9000000000));   // beyond the maximum: drawn full, kept as given
    EXPECT_EQ(pb.property("pos").toLongLong(), 9000000000);
    EXPECT_EQ(pb.estimate().basePosition(), pb.estimate().baseMaximum());
}
