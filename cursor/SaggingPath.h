#pragma once
// The sagging path of a cursor move: one pixel column per step from the start toward the target,
// along the straight line through both with a downward sag that grows with every step.
#include "CursorTarget.h"

#include <cstdint>
#include <optional>

namespace kestrova {

class SaggingPath {
public:
    // The left button is pressed and released on the first step and on every 20th after it.
    static constexpr std::int16_t kClickStep = 20;

    // Throws Failure when the start and the target lie in the same pixel column: the line through
    // them has no slope.
    SaggingPath(CursorPoint start, CursorPoint target);

    // The loop test: whether step i is taken.
    bool continuesAt(std::int32_t i) const;

    // The point of step i on the sagging line, before any correction. Its y may lie far below any
    // screen: the sag grows with the square of the step, so a path from the right of a wide
    // desktop ends tens of thousands of pixels down. Nothing only when a coordinate would leave
    // 32 bits, which no start on an X screen (at most 32767 pixels each way) comes near.
    std::optional<CursorPoint> pointAt(std::int32_t i) const;

    // The number of steps, once the step counter and every next click step have been found to fit
    // in 16 bits and every point in 32; nothing otherwise. A path of up to 32,740 columns fits:
    // with confinement off, every path from anywhere on an X screen does.
    std::optional<std::int16_t> checkedStepCount() const;

private:
    CursorPoint m_start;
    bool m_rightward;
    // Single precision on purpose: the loop test's rounding decides where a path ends.
    float m_slope;
    float m_intercept;
    float m_distance;
};

} // namespace kestrova
