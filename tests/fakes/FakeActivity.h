#pragma once
#include "platform/ActivitySource.h"
#include "fakes/FakeClock.h"
#include "platform/Clock.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace kestrova::test {

// The person at the computer, scripted on a clock: touch() is their input at the clock's moment.
// On the scripted system clock it counts, as a display counts idle time, only time awake.
class FakeActivity final : public ActivitySource {
public:
    explicit FakeActivity(Clock& clock) : m_clock(clock) {}
    explicit FakeActivity(FakeClock& clock) : m_clock(clock.monotonic()) {}

    void restart() override
    {
        ++restarts;
        m_lastInput.reset();
    }
    std::optional<std::chrono::milliseconds> sinceUserInput() override
    {
        ++asked;
        if (!m_lastInput)
            return std::nullopt;
        return std::chrono::milliseconds(m_clock.milliseconds() - *m_lastInput);
    }

    void touch() { m_lastInput = m_clock.milliseconds(); }

    int restarts = 0;
    int asked = 0;

private:
    Clock& m_clock;
    std::optional<std::int64_t> m_lastInput;
};

} // namespace kestrova::test
