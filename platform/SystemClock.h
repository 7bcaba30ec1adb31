#pragma once
#include "Clock.h"

namespace kestrova {

// The system's CLOCK_BOOTTIME: it counts from the machine's start and goes on while the machine
// sleeps, unlike std::chrono::steady_clock (CLOCK_MONOTONIC), which stops.
class SystemClock final : public Clock {
public:
    std::int64_t milliseconds() override;
};

} // namespace kestrova
