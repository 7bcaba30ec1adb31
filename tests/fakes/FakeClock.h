#pragma once
#include "platform/Clock.h"

#include <cstdint>

namespace kestrova::test {

// A clock the test sets and moves on, in milliseconds. It reads as the system's clock does, going
// on while the machine sleeps; monotonic() is the clock that stops meanwhile (what the X server's
// idle time and Qt's timers count on). set() and advance() move both, as time awake does;
// suspend() moves this one alone, as a sleep does.
class FakeClock final : public Clock {
public:
    std::int64_t milliseconds() override { return m_now; }
    void set(std::int64_t now) { m_now = now; }
    void advance(std::int64_t by) { m_now += by; }
    void suspend(std::int64_t by)
    {
        m_now += by;
        m_slept += by;
    }
    Clock& monotonic() { return m_monotonic; }

private:
    class Monotonic final : public Clock {
    public:
        explicit Monotonic(FakeClock& clock) : m_clock(clock) {}
        std::int64_t milliseconds() override { return m_clock.m_now - m_clock.m_slept; }

    private:
        FakeClock& m_clock;
    };

    std::int64_t m_now = 1'000'000'000;
    std::int64_t m_slept = 0;
    Monotonic m_monotonic{*this};
};

} // namespace kestrova::test
