#include "fakes/FakeTiming.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeWindowServices.h"
#include "platform/Failure.h"
#include "platform/SystemDice.h"
#include "timing/EventTiming.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

namespace kestrova {
namespace {

struct Timing : ::testing::Test, test::FakeTiming {};

TEST_F(Timing, StampIsTheClockPlusTheOffsetRoundedHalfToEven)
{
    clock.set(500'000);
    EXPECT_EQ(timing.TimeStamp("0"), 500'000);
    EXPECT_EQ(timing.TimeStamp("3"), 500'003);
    EXPECT_EQ(timing.TimeStamp("-7"), 499'993);
    EXPECT_EQ(timing.TimeStamp("2.5"), 500'002);
    EXPECT_EQ(timing.TimeStamp("3.5"), 500'004);
}

TEST_F(Timing, StampFailsWhenTheOffsetIsNoNumberOrLeavesThirtyTwoBits)
{
    clock.set(1'000);
    EXPECT_EQ(timing.TimeStamp("2147482647"), std::numeric_limits<std::int32_t>::max());
    EXPECT_THROW(timing.TimeStamp("2147482648"), Failure);
    EXPECT_THROW(timing.TimeStamp("2147483648"), Failure);
    try {
        timing.TimeStamp("", "txtTimeIntervalCursor");
        FAIL() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.control(), "txtTimeIntervalCursor");
    }
}

TEST_F(Timing, StampDoesNotYield)
{
    timing.TimeStamp("1");
    timing.RandomInt(10);
    EXPECT_EQ(windows.yields(), 0);
}

TEST_F(Timing, RandomIntCoversOneToNAndTheSmallCases)
{
    for (const float r : {0.0f, 0.5f, 0.99999994f}) {
        dice.push(r);
        EXPECT_EQ(timing.RandomInt(1), 1);
        dice.push(r);
        EXPECT_EQ(timing.RandomInt(0), 1);
    }
    dice.push(0.0f);
    EXPECT_EQ(timing.RandomInt(-5), 1);
    dice.push(0.99999994f);
    EXPECT_EQ(timing.RandomInt(-5), -4);
    dice.push(0.99999994f);
    EXPECT_EQ(timing.RandomInt(32767), 32767);
    dice.push(1.0f); // a generator that rounds up must not yield n + 1
    EXPECT_EQ(timing.RandomInt(100), 100);
}

TEST(RandomInt, IsUniformForFourAndAHundredWithTheSystemDice)
{
    test::FakeClock clock;
    test::FakeWindowServices windows;
    SystemDice dice(12345);
    EventTiming timing{clock, dice, windows};
    for (const int n : {4, 100}) {
        std::map<int, int> counts;
        const int draws = 200'000;
        for (int i = 0; i < draws; ++i)
            ++counts[timing.RandomInt(static_cast<std::int16_t>(n))];
        ASSERT_EQ(counts.size(), static_cast<std::size_t>(n));
        EXPECT_EQ(counts.begin()->first, 1);
        EXPECT_EQ(counts.rbegin()->first, n);
        const double expected = static_cast<double>(draws) / n;
        for (const auto& [value, count] : counts)
            EXPECT_NEAR(count, expected, 6 * std::sqrt(expected)) << "value " << value << " of " << n;
    }
}

TEST(SystemDice, ConsecutiveDrawsAreNotTiedTogether)
{
    SystemDice dice;
    int equal = 0;
    float last = dice.draw();
    for (int i = 0; i < 1000; ++i) {
        const float next = dice.draw();
        EXPECT_GE(next, 0.0f);
        EXPECT_LT(next, 1.0f);
        equal += next == last;
        last = next;
    }
    EXPECT_LT(equal, 3);
}

TEST_F(Timing, PauseLoopYieldsSixtySixTimesPerCountPlusOne)
{
    const std::pair<std::int16_t, std::int64_t> cases[] = {{300, 301 * 66}, {2, 198}, {0, 66}, {-1, 0}, {-300, 0}};
    for (const auto& [n, yields] : cases) {
        const auto before = windows.yields();
        timing.PauseLoop(n);
        EXPECT_EQ(windows.yields() - before, yields) << "PauseLoop(" << n << ")";
    }
}

TEST_F(Timing, PauseLoopOfTheLargestCountFailsInsteadOfLoopingForever)
{
    EXPECT_THROW(timing.PauseLoop(32767), Failure);
    EXPECT_EQ(windows.yields(), 0);
}

} // namespace
} // namespace kestrova
