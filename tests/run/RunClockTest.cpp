// The run on the system's clock: the next event is counted from when the one before it ran, and
// the browsing time and due events go on while the machine sleeps.
#include "EngineFixture.h"

#include <algorithm>
#include <string>

namespace kestrova {
namespace {

using Times = std::vector<std::int64_t>;
using test::Gaps;

TEST(RunClock, ASiteChangeHeldUpByACursorPathIsFollowedTheIntervalAfterItRan)
{
    test::EngineRig rig;
    rig.controls.setText("txtTimeIntervalWeb", "2");
    rig.controls.setText("txtTimeIntervalCursor", "5");
    rig.controls.setCheck("chkAdvMouseClicks", 1); // every cursor move is a path, which a site change waits for
    rig.engine.Start();
    rig.runTo(40);

    ASSERT_GE(rig.siteTimes.size(), 10u);
    // A change that waited for a path ran off the half seconds it was due on.
    const auto late = std::count_if(rig.siteTimes.begin(), rig.siteTimes.end(), [](std::int64_t t) { return t % 1000 != 500; });
    EXPECT_GE(late, 2);
    for (const std::int64_t gap : Gaps(rig.siteTimes))
        EXPECT_GE(gap, 2000);
}

// The scripted clock sleeps as a machine does: no task runs meanwhile, and the clock that the run
// counts on goes on.
TEST(RunClock, ABrowsingTimeEndsOnTheWallAcrossASuspendAndWhatFellDueInItComesOnceOnWaking)
{
    test::EngineRig rig;
    rig.controls.setText("txtBrowsingHours", "2");
    rig.controls.setText("txtBrowsingMinutes", "0");
    rig.controls.setText("txtTimeIntervalWeb", "60");
    rig.controls.setText("txtTimeIntervalCursor", "60");
    rig.engine.Start();
    rig.runTo(1800);
    const std::size_t before = rig.siteTimes.size();
    const std::size_t movesBefore = rig.pointer.moveTimes.size();

    rig.clock.suspend(3600 * 1000);
    rig.scheduler.runDue();
    // Sixty changes and moves fell due in the hour asleep: one of each comes on waking.
    ASSERT_EQ(rig.siteTimes.size(), before + 1);
    EXPECT_EQ(rig.siteTimes.back(), 5400'000);
    ASSERT_EQ(rig.pointer.moveTimes.size(), movesBefore + 1);
    EXPECT_EQ(rig.pointer.moveTimes.back(), 5400'000);
    rig.runTo(5459.9);
    EXPECT_EQ(rig.siteTimes.size(), before + 1);
    rig.runTo(5460);
    EXPECT_EQ(rig.siteTimes.size(), before + 2) << "the next a minute after waking";

    // Two hours after Start, not three.
    rig.runTo(7200);
    EXPECT_FALSE(rig.idle());
    rig.runTo(7201);
    EXPECT_TRUE(rig.idle());
    EXPECT_LT(rig.siteTimes.back(), 7201'000);
}

} // namespace
} // namespace kestrova
