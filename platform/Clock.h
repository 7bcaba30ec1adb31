#pragma once
#include <cstdint>

namespace kestrova {

// Milliseconds from a clock that never jumps: not at midnight, not at the turn of a month, not
// when the wall clock is set. It goes on while the machine sleeps, as time on the wall does: a
// browsing time of two hours ends two hours after Start, an hour of suspend among them, and an
// event due during a suspend comes on waking.
//
// The stretches that measure a person (how long pointer and keyboard have been left alone) are
// the activity source's own, on a clock that stops in a sleep: a person is not at a sleeping
// machine. The steps of a cursor path are set on this clock too; a suspend within a path is a
// hold-up like a busy machine, after which the path goes on at its pace from where it stopped.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t milliseconds() = 0;
};

} // namespace kestrova
