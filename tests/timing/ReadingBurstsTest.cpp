#include "timing/ReadingBursts.h"

#include "fakes/FakeDice.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

TEST(ReadingBursts, ShortBurstsMostlyDownNeverAboveTheTopWithPausesBetween)
{
    test::FakeDice dice(11);
    ReadingBursts bursts(dice);
    // Asks for up (0.05 < 0.15) at the very top: the page goes down.
    dice.push(0.0f);
    dice.push(0.05f);
    dice.push(0.0f);
    const ScrollBurst first = bursts.next();
    EXPECT_TRUE(first.down);
    EXPECT_EQ(first.notches, 2);
    EXPECT_EQ(first.deltaY(), 200);
    EXPECT_EQ(first.pauseAfterMs, 800);

    int up = 0;
    constexpr int kCount = 4000;
    for (int i = 0; i < kCount; ++i) {
        const ScrollBurst burst = bursts.next();
        ASSERT_GE(burst.notches, 2);
        ASSERT_LE(burst.notches, 5);
        ASSERT_GE(burst.pauseAfterMs, 800);
        ASSERT_LE(burst.pauseAfterMs, 4000);
        ASSERT_GE(bursts.netNotchesDown(), 0);
        EXPECT_EQ(burst.deltaY(), (burst.down ? 100 : -100) * burst.notches);
        up += burst.down ? 0 : 1;
    }
    EXPECT_NEAR(static_cast<double>(up) / kCount, 0.15, 0.02);
}

} // namespace
} // namespace kestrova
