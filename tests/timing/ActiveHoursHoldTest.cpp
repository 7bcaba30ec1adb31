// Active hours as a hold: one task at each boundary, and a fresh answer when the wall clock moved
// behind the run's back.
#include "timing/ActiveHoursHold.h"

#include "fakes/FakeScheduler.h"
#include "fakes/FakeWallClock.h"

#include <gtest/gtest.h>

#include <optional>

namespace kestrova {
namespace {

using namespace std::chrono_literals;
using test::Utc;

struct ActiveHoursHoldTest : testing::Test {
    test::FakeClock clock;
    test::FakeScheduler scheduler{clock};
    test::FakeWallClock wall{"Europe/Berlin", Utc(2026, 1, 9, 16, 29)}; // Friday 17:29
    int changes = 0;

    // Both clocks on by `by`, as they go while the machine runs.
    void pass(std::chrono::seconds by)
    {
        wall.advance(by);
        scheduler.runFor(std::chrono::milliseconds(by).count());
    }
};

TEST_F(ActiveHoursHoldTest, ItHoldsFromTheBoundaryOnWithOneTaskForEachBoundary)
{
    std::optional<ActiveHoursHold> hold(std::in_place, ActiveHours::parse("Mon-Fri 08:30-17:30"), wall, scheduler);
    hold->changed = [this] { ++changes; };
    EXPECT_FALSE(hold->holding());
    EXPECT_EQ(scheduler.pending(), 1u);
    EXPECT_EQ(scheduler.nextDue(), clock.milliseconds() + 60'000);

    pass(59s);
    EXPECT_FALSE(hold->holding());
    EXPECT_EQ(changes, 0);
    pass(1s);
    EXPECT_TRUE(hold->holding());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(hold->name(), "outside active hours until Mon 08:30");
    EXPECT_EQ(scheduler.pending(), 1u);
    EXPECT_EQ(scheduler.nextDue(), clock.milliseconds() + 63 * 3'600'000);

    hold.reset();
    EXPECT_EQ(scheduler.pending(), 0u) << "its task goes with it";
}

TEST_F(ActiveHoursHoldTest, ARefreshAfterTheWallClockJumpedAnswersAfreshAtOnce)
{
    wall.set(Utc(2026, 1, 9, 17)); // Friday 18:00
    ActiveHoursHold hold(ActiveHours::parse("Mon-Fri 08:30-17:30"), wall, scheduler);
    hold.changed = [this] { ++changes; };
    ASSERT_TRUE(hold.holding());

    // Suspended over the weekend: the run's clock stood still, the wall's went on.
    wall.set(Utc(2026, 1, 12, 7, 31)); // Monday 08:31
    hold.refresh();
    EXPECT_FALSE(hold.holding());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(scheduler.pending(), 1u);
    EXPECT_EQ(scheduler.nextDue(), clock.milliseconds() + (9 * 60 - 1) * 60'000);
}

TEST_F(ActiveHoursHoldTest, TheWholeWeekSetsNoTaskAndNeverHolds)
{
    ActiveHoursHold hold(ActiveHours::parse("Mon-Sun 00:00-24:00"), wall, scheduler);
    EXPECT_FALSE(hold.holding());
    EXPECT_EQ(scheduler.pending(), 0u);
}

} // namespace
} // namespace kestrova
