// The session is kept awake exactly while a run is on and acting: a whole run on fakes, with a
// hold that applies and lets go, the person at the computer, each way a run ends, and the switch
// turned during a run.
#include "app/KeepAwake.h"
#include "fakes/FakeHold.h"
#include "run/EngineFixture.h"

#include <string>
#include <vector>

namespace kestrova {
namespace {

// Notes each call as "hold" or "release" with the second it came at; a hold while holding, or a
// release of nothing, is noted as a fault.
class RecordingInhibitor final : public IdleInhibitor {
public:
    explicit RecordingInhibitor(const std::function<double()>& now) : m_now(now) {}
    void hold() override { note("hold", !held); held = true; }
    void release() override { note("release", held); held = false; }

    std::vector<std::string> calls;
    bool held = false;

private:
    std::function<double()> m_now;
    void note(const char* what, bool fine)
    {
        calls.push_back(std::string(fine ? "" : "twice: ") + what + " " + std::to_string(int(m_now() * 10)));
    }
};

struct KeepingAwake : test::EngineFixture {
    RecordingInhibitor inhibitor{[this] { return (clock.milliseconds() - kStart) / 1000.0; }};
    app::KeepAwake keepAwake{inhibitor, scheduler, true};
    test::FakeHold battery{"on battery"};

    KeepingAwake()
    {
        controls.setText("txtTimeIntervalWeb", "1");
        controls.setText("txtTimeIntervalCursor", "1");
        engine.SetHolds({&battery});
        engine.AddObserver(keepAwake);
    }
    ~KeepingAwake() override
    {
        engine.RemoveObserver(keepAwake);
        engine.SetHolds({});
    }
};

using Calls = std::vector<std::string>;

TEST_F(KeepingAwake, HeldWhileTheRunActsAndLetGoOnAHoldAndForThePerson)
{
    at(10.5, [this] { battery.set(true); });
    at(20.5, [this] { battery.set(false); });
    at(30.2, [this] { activity.touch(); }); // held from the next due event until 3 s after
    engine.Start();
    runTo(70); // the browsing time ends at 60 s
    EXPECT_EQ(inhibitor.calls, (Calls{"hold 0", "release 105", "hold 205", "release 305", "hold 332", "release 605"}));
    EXPECT_FALSE(inhibitor.held);
}

TEST_F(KeepingAwake, AHoldAtStartKeepsItFromBeingAskedForAtAll)
{
    battery.set(true);
    engine.Start();
    runTo(30);
    engine.Stop();
    runTo(31);
    EXPECT_EQ(inhibitor.calls, Calls{});
}

TEST_F(KeepingAwake, StopAndExitLetGoAndANewRunHoldsAgain)
{
    at(5.5, [this] { engine.Stop(); });
    at(8.5, [this] { engine.Start(); });
    at(12.5, [this] { engine.Exit(); });
    engine.Start();
    runTo(20);
    EXPECT_EQ(inhibitor.calls, (Calls{"hold 0", "release 55", "hold 85", "release 125"}));
}

TEST_F(KeepingAwake, TheSwitchAppliesAtOnceAndOffAsksNothing)
{
    keepAwake.setOn(false);
    at(5.5, [this] { keepAwake.setOn(true); });
    at(10.5, [this] { keepAwake.setOn(false); });
    at(12.5, [this] { battery.set(true); });
    at(15.5, [this] { keepAwake.setOn(true); }); // a held run asks nothing yet
    at(20.5, [this] { battery.set(false); });
    at(25.5, [this] { keepAwake.setOn(true); }); // on again while holding: nothing more
    at(30.5, [this] { engine.Stop(); });
    at(35.5, [this] { keepAwake.setOn(false); });
    at(36.5, [this] { keepAwake.setOn(true); }); // no run
    engine.Start();
    runTo(40);
    EXPECT_EQ(inhibitor.calls, (Calls{"hold 55", "release 105", "hold 205", "release 305"}));
}

} // namespace
} // namespace kestrova
