// A run gives way to the person at the computer: due events wait while they use pointer or
// keyboard, the end of the run does not.
#include "EngineFixture.h"

#include <algorithm>

namespace kestrova {
namespace {

struct GivingWay : test::EngineFixture {
    std::vector<std::int64_t> pageSeconds;
    std::vector<std::int64_t> cursorSeconds;
    std::int64_t endSecond = 0;

    // A one-minute run with a cursor move and a site change due at every second, while the
    // person touches pointer or keyboard at every second from `from` to `to` after Start.
    void runWithUserActive(std::int64_t from, std::int64_t to)
    {
        controls.setText("txtTimeIntervalWeb", "0");
        controls.setText("txtTimeIntervalCursor", "0");
        windows.onEveryYield = [this, from, to, base = windows.onEveryYield](std::int64_t n) {
            const std::int64_t before = clock.seconds();
            base(n);
            if (clock.seconds() != before && clock.seconds() >= kStart + from && clock.seconds() <= kStart + to)
                activity.touch();
            noteEvents();
        };
        engine.Start();
        endSecond = clock.seconds();
    }

    void noteEvents()
    {
        if (engine.PagesShown() > static_cast<std::int32_t>(pageSeconds.size()))
            pageSeconds.push_back(clock.seconds() - kStart);
        if (engine.CursorMovesMade() > static_cast<std::int32_t>(cursorSeconds.size()))
            cursorSeconds.push_back(clock.seconds() - kStart);
    }

    static bool anyWithin(const std::vector<std::int64_t>& seconds, std::int64_t from, std::int64_t to)
    {
        return std::any_of(seconds.begin(), seconds.end(), [=](std::int64_t s) { return s >= from && s <= to; });
    }
    static std::int64_t firstFrom(const std::vector<std::int64_t>& seconds, std::int64_t from)
    {
        const auto it = std::find_if(seconds.begin(), seconds.end(), [=](std::int64_t s) { return s >= from; });
        return it == seconds.end() ? -1 : *it;
    }
};

TEST_F(GivingWay, HoldsDueEventsWhileTheUserIsActiveAndReleasesThemThreeSecondsAfter)
{
    runWithUserActive(10, 20);
    EXPECT_TRUE(anyWithin(cursorSeconds, 5, 9));
    EXPECT_TRUE(anyWithin(pageSeconds, 5, 9));
    // Last input at second 20: held through 22, both come at 23.
    EXPECT_FALSE(anyWithin(cursorSeconds, 10, 22));
    EXPECT_FALSE(anyWithin(pageSeconds, 10, 22));
    EXPECT_EQ(firstFrom(cursorSeconds, 10), 23);
    EXPECT_EQ(firstFrom(pageSeconds, 10), 23);
    EXPECT_TRUE(idle());
    EXPECT_FALSE(engine.HeldByUser());
}

TEST_F(GivingWay, EndsTheRunWhenItWouldHaveEndedWithoutTheUser)
{
    runWithUserActive(0, 0);
    const std::int64_t undisturbed = endSecond;
    const std::int32_t endTime = engine.EndTime();

    clock.set(kStart);
    pageSeconds.clear();
    cursorSeconds.clear();
    runWithUserActive(40, 70); // active until after the end
    EXPECT_EQ(endSecond, undisturbed);
    EXPECT_EQ(engine.EndTime(), endTime);
    EXPECT_FALSE(anyWithin(cursorSeconds, 40, 70));
    EXPECT_TRUE(idle());
}

TEST_F(GivingWay, HoldsNothingWithTheSettingOff)
{
    engine.SetPauseWhileUserActive(false);
    runWithUserActive(10, 20);
    for (std::int64_t s = 10; s <= 22; ++s) {
        EXPECT_TRUE(anyWithin(cursorSeconds, s, s)) << "no cursor move at second " << s;
        EXPECT_TRUE(anyWithin(pageSeconds, s, s)) << "no page at second " << s;
    }
    EXPECT_EQ(activity.asked, 0);
}

TEST_F(GivingWay, DoesNotHoldTheRunForTheClickThatStartedIt)
{
    activity.touch(); // the click on Start, at Start's own second
    controls.setText("txtTimeIntervalWeb", "1000");
    controls.setText("txtTimeIntervalCursor", "1000");
    engine.Start();
    EXPECT_EQ(activity.restarts, 1);
    ASSERT_FALSE(siteSeconds.empty());
    ASSERT_FALSE(pointer.moveSeconds.empty());
    EXPECT_EQ(siteSeconds.front(), kStart + 2);
    EXPECT_EQ(pointer.moveSeconds.front(), kStart + 4);
}

TEST_F(GivingWay, SaysItIsHeldOnlyWhileADueEventWaitsForTheUser)
{
    std::vector<std::pair<std::int64_t, bool>> held; // second after Start, held
    windows.onEveryYield = [this, &held, base = windows.onEveryYield](std::int64_t n) {
        base(n);
        const std::int64_t s = clock.seconds() - kStart;
        if (s == 5)
            activity.touch();
        if (held.empty() || held.back().first != s)
            held.emplace_back(s, engine.HeldByUser());
    };
    controls.setText("txtTimeIntervalCursor", "0");
    engine.Start();
    // Counts as each second begins, so the hold seen at second s was decided in second s - 1.
    for (const auto& [second, isHeld] : held)
        EXPECT_EQ(isHeld, second >= 6 && second <= 8) << "at second " << second;
}

} // namespace
} // namespace kestrova
