// A run holds its events while any of its holds applies, as it does for the person at the
// computer: the browsing time keeps counting, the end is never held, and a hold that lets go wakes
// the run at once.
#include "EngineFixture.h"
#include "fakes/FakeHold.h"

#include <algorithm>

namespace kestrova {
namespace {

using test::FakeHold;

struct Holding : test::EngineFixture {
    FakeHold hours{"outside active hours until Mon 08:30"};
    FakeHold battery{"on battery"};

    Holding()
    {
        controls.setText("txtTimeIntervalWeb", "1");
        controls.setText("txtTimeIntervalCursor", "1");
        engine.SetHolds({&hours, &battery});
    }
    ~Holding() override { engine.SetHolds({}); }

    static bool anyWithin(const std::vector<std::int64_t>& times, double from, double to)
    {
        return std::any_of(times.begin(), times.end(), [=](std::int64_t t) { return t >= from * 1000 && t < to * 1000; });
    }
};

TEST_F(Holding, EventsWaitWhileAHoldAppliesAndComeTheMomentItLetsGo)
{
    at(10.7, [this] { hours.set(true); });
    at(20.3, [this] { hours.set(false); });
    engine.Start();
    runTo(70);
    EXPECT_TRUE(anyWithin(pointer.moveTimes, 5, 10.7));
    EXPECT_TRUE(anyWithin(siteTimes, 5, 10.7));
    EXPECT_FALSE(anyWithin(pointer.moveTimes, 10.7, 20.3));
    EXPECT_FALSE(anyWithin(siteTimes, 10.7, 20.3));
    // Both were due while held: they come when the hold lets go, not at a later pass.
    EXPECT_TRUE(anyWithin(pointer.moveTimes, 20.3, 20.31));
    EXPECT_TRUE(anyWithin(siteTimes, 20.3, 20.31));
    EXPECT_EQ(observer.starting("hold "),
              (std::vector<std::string>{"hold outside active hours until Mon 08:30", "hold none"}));
    EXPECT_TRUE(idle());
    EXPECT_EQ(engine.EndTime(), kStartStamp + 60); // the browsing time kept counting
}

TEST_F(Holding, HoldsCombineAndTheRunActsOnlyWhenNoneApplies)
{
    at(10.5, [this] { hours.set(true); });
    at(15.5, [this] { battery.set(true); });
    at(20.5, [this] { hours.set(false); }); // the battery still holds
    at(30.5, [this] { battery.set(false); });
    engine.Start();
    runTo(40);
    EXPECT_FALSE(anyWithin(pointer.moveTimes, 10.5, 30.5));
    EXPECT_FALSE(anyWithin(siteTimes, 10.5, 30.5));
    EXPECT_TRUE(anyWithin(pointer.moveTimes, 30.5, 31));
    // The first hold named is the one that applies; each change of it is told once.
    EXPECT_EQ(observer.starting("hold "),
              (std::vector<std::string>{"hold outside active hours until Mon 08:30", "hold on battery", "hold none"}));
}

TEST_F(Holding, TheEndIsNeverHeld)
{
    hours.set(true); // before Start: the run holds from its first event
    engine.Start();
    runTo(30);
    EXPECT_TRUE(pointer.moveTimes.empty());
    EXPECT_TRUE(siteTimes.empty());
    EXPECT_EQ(observer.starting("hold "), std::vector<std::string>{"hold outside active hours until Mon 08:30"});
    // No pass waits on the hold's due events: the only one set is for the end.
    EXPECT_EQ(scheduler.pending(), 1u);
    runTo(70);
    EXPECT_TRUE(idle());
    EXPECT_EQ(observer.told.back(), "ended");
    EXPECT_TRUE(pointer.moveTimes.empty());
}

TEST_F(Holding, AHoldAndThePersonAtTheComputerHoldTogether)
{
    at(10.5, [this] { hours.set(true); });
    for (int s = 15; s <= 20; ++s)
        at(s + 0.2, [this] { activity.touch(); });
    at(18.5, [this] { hours.set(false); }); // the person still uses the computer until 20.2 s
    engine.Start();
    runTo(40);
    EXPECT_FALSE(anyWithin(pointer.moveTimes, 10.5, 23.2));
    EXPECT_TRUE(anyWithin(pointer.moveTimes, 23.2, 23.3));
}

TEST_F(Holding, ANoteIsReportedOnceWhenItAppearsAndTheSourceDoesNotHold)
{
    engine.Start();
    runTo(5);
    const auto before = windows.reports.size();
    battery.setNote("no UPower on the system bus: running as on mains power");
    battery.setNote("no UPower on the system bus: running as on mains power");
    runTo(20);
    ASSERT_EQ(windows.reports.size(), before + 1);
    EXPECT_EQ(windows.reports.back(), "no UPower on the system bus: running as on mains power");
    EXPECT_TRUE(anyWithin(pointer.moveTimes, 10, 20));
    EXPECT_TRUE(observer.starting("hold ").empty());

    // The same source built anew (its switch turned off and on) says nothing new; a note that
    // went and came back is said again.
    FakeHold again{"on battery"};
    again.setNote("no UPower on the system bus: running as on mains power");
    engine.SetHolds({&hours, &again});
    EXPECT_EQ(windows.reports.size(), before + 1);
    again.setNote(std::nullopt);
    again.setNote("no UPower on the system bus: running as on mains power");
    EXPECT_EQ(windows.reports.size(), before + 2);
    engine.SetHolds({&hours, &battery}); // before `again` goes
}

} // namespace
} // namespace kestrova
