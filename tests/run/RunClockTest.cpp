// The run on the system's clock: the next event is counted from when the one before it ran, and
// the browsing time and due events go on while the machine sleeps.
#include "EngineFixture.h"

#include <algorithm>
#include <string>

namespace kestrova {
namespace {

using Times = std::vector<std::int64_t>;

Times Gaps(const Times& times)
{
    Times gaps;
    for (std::size_t i = 1; i < times.size(); ++i)
        gaps.push_back(times[i] - times[i - 1]);
    return gaps;
}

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

} // namespace
} // namespace kestrova
