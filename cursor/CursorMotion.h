#pragma once
// One cursor move: a random target in the reference area of 800 x 600 pixels (optionally scaled
// by the confinement percentage), reached by a jump with an optional click or along a sagging
// path with a click every 20 steps.
#include "platform/Pointer.h"
#include "timing/EventTiming.h"

#include <cstdint>
#include <string_view>

namespace kestrova {

class CursorMotion {
public:
    CursorMotion(EventTiming& timing, Pointer& pointer);

    // Check values are read as the boxes hold them (only 1 counts as set). Throws Failure naming
    // txtConfineCursorMoves before the pointer moves when the confinement text cannot be used, and
    // Failure before the pointer moves when a path point would leave signed 16 bits (naming the box
    // too when confinement is on).
    void MoveCursor(std::int16_t confine, std::string_view confineText, std::int16_t endClicks,
                    std::int16_t clicksDuringMove);

    // One press and one release of the left button where the pointer has just been put.
    void MouseClick(std::int32_t x, std::int32_t y);

private:
    EventTiming& m_timing;
    Pointer& m_pointer;
};

} // namespace kestrova
