#pragma once
#include "fakes/FakeActivity.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeControls.h"
#include "fakes/FakeDice.h"
#include "fakes/FakeWindowServices.h"
#include "fakes/RecordingBrowser.h"
#include "platform/Pointer.h"
#include "run/Engine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace kestrova::test {

// A pointer that notes the second of every move.
class ClockedPointer final : public Pointer {
public:
    explicit ClockedPointer(FakeClock& clock) : m_clock(clock) {}
    void ensureAvailable() override
    {
        if (!unavailableReason.empty())
            throw Failure(unavailableReason);
    }
    std::optional<ScreenPoint> position() override { return m_at; }
    void moveTo(ScreenPoint p) override
    {
        m_at = p;
        if (moveSeconds.empty() || moveSeconds.back() != m_clock.seconds())
            moveSeconds.push_back(m_clock.seconds());
    }
    void leftButtonDown() override {}
    void leftButtonUp() override {}

    std::vector<std::int64_t> moveSeconds;
    std::string unavailableReason;

private:
    FakeClock& m_clock;
    ScreenPoint m_at{400, 300};
};

// A whole engine on fakes. The clock moves on one second every `yieldsPerSecond` yields; by
// default that is one pass of the run loop, so each pass sees the next second.
struct EngineRig {
    static constexpr std::int64_t kStart = 1'000'000;
    static constexpr std::int64_t kYieldsPerPass = 301 * 66 + 1;

    FakeClock clock;
    FakeDice dice;
    ClockedPointer pointer{clock};
    RecordingBrowser browser;
    FakeWindowServices windows;
    FakeControls controls;
    FakeActivity activity{clock};
    Engine engine{Platform{clock, dice, pointer, browser, windows, controls, activity}};

    std::int64_t yieldsPerSecond = kYieldsPerPass;
    std::vector<std::int64_t> siteSeconds; // the second of every site change shown
    std::function<void()> atNextYield;     // runs once, nested in the next yield

    EngineRig()
    {
        clock.set(kStart);
        controls.setText("txtBrowsingMinutes", "1");
        windows.onEveryYield = [this](std::int64_t n) {
            if (n % yieldsPerSecond == 0)
                clock.advance(1);
            if (atNextYield) {
                auto handler = std::move(atNextYield);
                atNextYield = nullptr;
                handler();
            }
        };
        controls.onChange["txtCurrentWebSite"] = [this] {
            if (!controls.text("txtCurrentWebSite").empty() && browser.created())
                siteSeconds.push_back(clock.seconds());
        };
    }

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
