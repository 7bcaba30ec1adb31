#include "fakes/FakeTiming.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeScheduler.h"
#include "platform/SystemDice.h"
#include "timing/EventTiming.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

namespace kestrova {
namespace {

struct Timing : ::testing::Test, test::FakeTiming {};

TEST_F(Timing, StampIsTheClocksWholeSecondsPlusTheOffset)
{
    clock.set(500'000'999);
    EXPECT_EQ(timing.Now(), 500'000);
    EXPECT_EQ(timing.TimeStamp(3), 500'003);
    EXPECT_EQ(timing.TimeStamp(-7), 499'993);
}

TEST_F(Timing, StampIsEmptyWhenTheSumLeavesThirtyTwoBits)
{
    clock.set(1'000'000);
    EXPECT_EQ(timing.TimeStamp(2147482647), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(timing.TimeStamp(2147482648), std::nullopt);
    EXPECT_EQ(timing.TimeStamp(std::int64_t{1} << 40), std::nullopt);
    EXPECT_EQ(timing.TimeStamp(-(std::int64_t{1} << 40)), std::nullopt);
}

TEST_F(Timing, AnEventIsDueAtTheFirstMomentTheStampOfNowPassesItsStamp)
{
    clock.set(EventTiming::DueAt(1000) - 1);
    EXPECT_EQ(timing.Now(), 1000);
    clock.advance(1);
    EXPECT_EQ(timing.Now(), 1001);
}

TEST_F(Timing, AMomentSecondsFromNowKeepsThePartOfASecondAndItsStampWithinThirtyTwoBits)
{
    clock.set(1'000'000'437);
    EXPECT_EQ(timing.After(2), 1'000'002'437);
    EXPECT_EQ(timing.After(1), 1'000'001'437);
    // Due once the stamp of now passes the stamp one second short of it, which must fit.
    EXPECT_EQ(timing.After(2147483647 - 1'000'000 + 1), (std::int64_t{2147483647} + 1) * 1000 + 437);
    EXPECT_EQ(timing.After(2147483647 - 1'000'000 + 2), std::nullopt);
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
    test::FakeScheduler scheduler{clock};
    SystemDice dice(12345);
    EventTiming timing{scheduler, dice};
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

} // namespace
} // namespace kestrova
