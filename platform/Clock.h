#pragma once
#include <cstdint>

namespace kestrova {

// Milliseconds from a clock that never jumps: not at midnight, not at the turn of a month, not
// when the wall clock is set.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t milliseconds() = 0;
};

} // namespace kestrova
