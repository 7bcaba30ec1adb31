// A run gives way to the person at the computer: due events wait while they use pointer or
// keyboard, the end of the run does not.
#include "EngineFixture.h"

#include <algorithm>

namespace kestrova {
namespace {

struct GivingWay : test::EngineFixture {
    // A one-minute run with a cursor move and a site change due at every second, while the
    // person touches pointer or keyboard at 0.2 s into every second from `from` to `to`.
    void runWithUserActive(int from, int to)
    {
        controls.setText("txtTimeIntervalWeb", "1");
        controls.setText("txtTimeIntervalCursor", "1");
        for (int s = from; s <= to; ++s)
            at(s + 0.2, [this] { activity.touch(); });
        engine.Start();
        runTo(70);
    }

    static bool anyWithin(const std::vector<std::int64_t>& times, double from, double to)
    {
        return std::any_of(times.begin(), times.end(), [=](std::int64_t t) { return t >= from * 1000 && t <= to * 1000; });
    }
    static std::int64_t firstFrom(const std::vector<std::int64_t>& times, double from)
    {
        const auto it = std::find_if(times.begin(), times.end(), [=](std::int64_t t) { return t >= from * 1000; });
        return it == times.end() ? -1 : *it;
    }
};

TEST_F(GivingWay, HoldsDueEventsWhileTheUserIsActiveAndReleasesThemThreeSecondsAfter)
{
    runWithUserActive(10, 20);
    EXPECT_TRUE(anyWithin(pointer.moveTimes, 5, 10));
    EXPECT_TRUE(anyWithin(siteTimes, 5, 10));
    // Last input at 20.2 s: both held until 23.2 s, and both come then.
    EXPECT_FALSE(anyWithin(pointer.moveTimes, 10.3, 23.1));
    EXPECT_FALSE(anyWithin(siteTimes, 10.3, 23.1));
    EXPECT_EQ(firstFrom(pointer.moveTimes, 10.3), 23200);
    EXPECT_EQ(firstFrom(siteTimes, 10.3), 23200);
    EXPECT_TRUE(idle());
    EXPECT_FALSE(engine.HeldByUser());
}

TEST_F(GivingWay, EndsTheRunWhenItWouldHaveEndedWithoutTheUser)
{
    runWithUserActive(40, 70); // active until after the end
    EXPECT_FALSE(anyWithin(pointer.moveTimes, 40.3, 70));
    EXPECT_TRUE(idle());
    EXPECT_EQ(windows.restored, 1);
    EXPECT_EQ(engine.EndTime(), kStartStamp + 60);
}

TEST_F(GivingWay, HoldsNothingWithTheSettingOff)
{
    engine.SetPauseWhileUserActive(false);
    runWithUserActive(10, 20);
    for (int s = 10; s <= 22; ++s) {
        EXPECT_TRUE(anyWithin(pointer.moveTimes, s, s + 1)) << "no cursor move in second " << s;
        EXPECT_TRUE(anyWithin(siteTimes, s, s + 1)) << "no page in second " << s;
    }
    EXPECT_EQ(activity.asked, 0);
}

TEST_F(GivingWay, DoesNotHoldTheRunForTheClickThatStartedIt)
{
    activity.touch(); // the click on Start
    controls.setText("txtTimeIntervalWeb", "1000");
    controls.setText("txtTimeIntervalCursor", "1000");
    engine.Start();
    runTo(10);
    EXPECT_EQ(activity.restarts, 1);
    EXPECT_EQ(siteTimes, std::vector<std::int64_t>{1500});
    EXPECT_EQ(pointer.moveTimes, std::vector<std::int64_t>{3500});
}

TEST_F(GivingWay, SaysItIsHeldOnlyWhileADueEventWaitsForTheUser)
{
    controls.setText("txtTimeIntervalCursor", "1");
    at(5.2, [this] { activity.touch(); });
    std::vector<int> heldAt;
    for (int s = 1; s <= 12; ++s)
        at(s, [this, s, &heldAt] {
            if (engine.HeldByUser())
                heldAt.push_back(s);
        });
    engine.Start();
    runTo(13);
    // Held from the move due at 5.5 s until 8.2 s, three seconds after the input.
    EXPECT_EQ(heldAt, (std::vector<int>{6, 7, 8}));
}

TEST_F(GivingWay, WakesOnlyWhenSomethingIsDue)
{
    // Between events nothing runs: one pass at each due time, and one when a held event may go.
    controls.setText("txtTimeIntervalWeb", "1000");
    controls.setText("txtTimeIntervalCursor", "1000");
    at(3.0, [this] { activity.touch(); });
    engine.Start();
    const auto before = scheduler.ran;
    runTo(60);
    // Answers of the check, the start and the page, the pass at 1.5 s, the held pass at 3.5 s
    // and its release at 6.0 s, and the test's own touch.
    EXPECT_EQ(scheduler.ran - before, 7);
    EXPECT_EQ(pointer.moveTimes, std::vector<std::int64_t>{6000});
}

} // namespace
} // namespace kestrova
