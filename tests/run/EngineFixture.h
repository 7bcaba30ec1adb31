#pragma once
#include "fakes/FakeActivity.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeControls.h"
#include "fakes/FakeDice.h"
#include "fakes/FakeScheduler.h"
#include "fakes/FakeWindowServices.h"
#include "fakes/QueuedBrowser.h"
#include "fakes/RecordingBrowser.h"
#include "fakes/RecordingObserver.h"
#include "platform/Pointer.h"
#include "run/Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace kestrova::test {

// A pointer that notes the time of every move, in milliseconds after `origin`.
class ClockedPointer final : public Pointer {
public:
    ClockedPointer(FakeClock& clock, std::int64_t origin) : m_clock(clock), m_origin(origin) {}
    void ensureAvailable() override
    {
        if (!unavailableReason.empty())
            throw Failure(unavailableReason);
    }
    std::optional<ScreenPoint> position() override { return m_at; }
    void moveTo(ScreenPoint p) override
    {
        m_at = p;
        moveTimes.push_back(m_clock.milliseconds() - m_origin);
    }
    void leftButtonDown() override { ++clicks; }
    void leftButtonUp() override {}
    void placeAt(ScreenPoint p) { m_at = p; }

    std::vector<std::int64_t> moveTimes;
    std::string unavailableReason;
    int clicks = 0;

private:
    FakeClock& m_clock;
    std::int64_t m_origin;
    ScreenPoint m_at{400, 300};
};

// The gaps between consecutive times, in milliseconds.
inline std::vector<std::int64_t> Gaps(const std::vector<std::int64_t>& times)
{
    std::vector<std::int64_t> gaps;
    for (std::size_t i = 1; i < times.size(); ++i)
        gaps.push_back(times[i] - times[i - 1]);
    return gaps;
}

// A whole engine on fakes, its clock half a second into a second of the run's stamps when Start
// is pressed; time is told in seconds after that moment.
struct EngineRig {
    static constexpr std::int64_t kStart = 1'000'000'500;
    static constexpr std::int32_t kStartStamp = kStart / 1000;

    static std::int64_t At(double seconds) { return kStart + std::llround(seconds * 1000); }

    FakeClock clock;
    FakeScheduler scheduler{clock};
    FakeDice dice;
    ClockedPointer pointer{clock, kStart};
    RecordingBrowser browser;
    QueuedBrowser queued{browser, scheduler};
    FakeWindowServices windows;
    FakeControls controls;
    FakeActivity activity{clock};
    Engine engine{Platform{scheduler, dice, pointer, queued, windows, controls, activity}};
    RecordingObserver observer{kStartStamp};

    std::vector<std::int64_t> siteTimes; // milliseconds after kStart of every address the browser is sent to

    EngineRig()
    {
        clock.set(kStart);
        controls.setText("txtBrowsingMinutes", "1");
        engine.AddObserver(observer);
        browser.onCall = [this](const std::string& call) {
            if (call.rfind("navigate ", 0) == 0)
                siteTimes.push_back(clock.milliseconds() - kStart);
        };
    }

    // Runs the event loop until `seconds` after kStart.
    void runTo(double seconds) { scheduler.runUntil(At(seconds)); }
    // Runs `action` at `seconds` after kStart, as a click would come.
    void at(double seconds, std::function<void()> action) { scheduler.at(At(seconds), std::move(action)); }

    int navigations() const
    {
        int n = 0;
        for (const auto& call : browser.calls)
            n += call.rfind("navigate", 0) == 0;
        return n;
    }
    bool idle() const { return controls.enabled("cmdStart") && !controls.enabled("cmdStop") && engine.SurfActive() == 0; }
};

struct EngineFixture : ::testing::Test, EngineRig {};

} // namespace kestrova::test
