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

    // The start and the target must lie in different pixel columns.
    SaggingPath(CursorPoint start, CursorPoint target);

    // The loop test: whether step i is taken.
    bool continuesAt(std::int32_t i) const;

    // The point of step i on the sagging line, before any correction; nothing when a coordinate
    // lies beyond 16 bits.
    std::optional<CursorPoint> pointAt(std::int32_t i) const;

    // The number of steps, once every step's point, step number and next click step has been
    // found to fit in 16 bits; nothing otherwise.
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
