#include "platform/qt/YieldPace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>

namespace kestrova {
namespace {

using namespace std::chrono_literals;
using Step = YieldPace::Step;

// Yields as the Qt window services make them, at a time the test sets.
struct Pacer {
    YieldPace pace;
    YieldPace::Clock::time_point now{std::chrono::hours(1)};

    Step yield() { return pace.coast() ? Step::Return : pace.count(now); }
    // Makes n yields at the current time, counting what each asked for.
    std::map<Step, int> yields(int n)
    {
        std::map<Step, int> steps;
        for (int i = 0; i < n; ++i)
            ++steps[yield()];
        return steps;
    }
};

TEST(YieldPace, AFirstYieldProcessesEventsAndStartsThePace)
{
    Pacer p;
    EXPECT_EQ(p.yield(), Step::Process);
    EXPECT_EQ(p.pace.yields(), 1);
}

TEST(YieldPace, YieldsFasterThanThePaceSleepOnceSixteenMillisecondsAhead)
{
    Pacer p;
    p.yield();
    // 10 microseconds a yield: 1600 yields at one instant put the pace 16 ms ahead. Only every
    // 16th yield reads the clock while ahead, so the sleep comes at the first reading after that.
    const auto steps = p.yields(1600);
    EXPECT_EQ(steps.count(Step::Sleep), 0u);
    EXPECT_EQ(steps.count(Step::Process), 0u) << "processed less than a millisecond ago";
    EXPECT_EQ(p.yield(), Step::Sleep);
    EXPECT_EQ(p.pace.sleepFor(), 16ms);
    EXPECT_EQ(p.pace.yields(), 1602);

    // After the wait the pace is checked again: still a whole millisecond ahead means wait on.
    EXPECT_TRUE(p.pace.ahead(p.now + 10ms));
    EXPECT_EQ(p.pace.sleepFor(), 6ms);
    EXPECT_FALSE(p.pace.ahead(p.now + 15500us));
}

TEST(YieldPace, YieldsAtThePaceProcessEventsAboutEveryMillisecond)
{
    Pacer p;
    p.yield();
    std::map<Step, int> steps;
    for (int i = 0; i < 10'000; ++i) {
        p.now += 10us;
        ++steps[p.yield()];
    }
    EXPECT_EQ(steps[Step::Sleep], 0);
    EXPECT_NEAR(steps[Step::Process], 100, 2) << "100 ms of yields";
}

TEST(YieldPace, ALongGapStartsThePaceAfreshInsteadOfRacing)
{
    Pacer p;
    p.yield();
    p.now += 5s; // no run, or a slow browser call
    EXPECT_EQ(p.yield(), Step::Process);
    // Afresh: the yields that follow at once do not count as 5 s behind; they run ahead and sleep.
    const auto steps = p.yields(1601);
    EXPECT_EQ(steps.count(Step::Process), 0u);
    EXPECT_EQ(steps.at(Step::Sleep), 1);
}

} // namespace
} // namespace kestrova
