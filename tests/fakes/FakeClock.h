#pragma once
#include "platform/Clock.h"

namespace kestrova::test {

// A clock the test sets and moves on, in milliseconds.
class FakeClock final : public Clock {
public:
    std::int64_t milliseconds() override { return m_now; }
    void set(std::int64_t now) { m_now = now; }
    void advance(std::int64_t by) { m_now += by; }

private:
    std::int64_t m_now = 1'000'000'000;
};

} // namespace kestrova::test
