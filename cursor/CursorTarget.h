#pragma once
// The random target of a cursor move: a point drawn in one of four quadrants around the area's
// centre, pulled in from the edges and kept in the allowed box.
#include "settings/CursorArea.h"
#include "timing/EventTiming.h"

#include <cstdint>

namespace kestrova {

// A point in screen pixels. Targets and starts lie within 16 bits; the points of a sagging path
// may lie far below any screen, so the coordinates are 32-bit.
struct CursorPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const CursorPoint&, const CursorPoint&) = default;
};

// The point as drawn, before the edge pull: one quadrant in four, x drawn before y.
CursorPoint DrawInQuadrant(EventTiming& timing, const CursorArea& area);

// Moves a drawn value below a fifth of `half` in by that fifth, then one above four fifths of
// `half` back by the same amount.
std::int16_t EdgePull(std::int32_t value, std::int16_t half);

// Replaces a coordinate outside the allowed box with a random one inside it; left, top, right,
// bottom in that order.
CursorPoint ApplyBoxRule(CursorPoint p, const CursorArea& area, EventTiming& timing);

CursorPoint DrawTarget(EventTiming& timing, const CursorArea& area);

// Throws Failure when a sum leaves signed 16 bits (only a negative confinement can get there).
std::int16_t Add16(std::int32_t a, std::int32_t b);

} // namespace kestrova
