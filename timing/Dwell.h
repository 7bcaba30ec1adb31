#pragma once
// How long a person stays on a page: a Weibull time with a shape below 1, so that many pages are
// left after a glance and a few are read for long.
#include "platform/Dice.h"

#include <cstdint>

namespace kestrova {

// Measured times on web pages fit a Weibull with a shape below 1; 0.8 sits in the middle of the
// fitted shapes.
inline constexpr double kDwellShape = 0.8;
inline constexpr std::int64_t kDwellFloorMs = 1000;
// The longest time, in medians.
inline constexpr double kDwellCapInMedians = 10.0;

// The Weibull scale whose median is `medianSeconds` at the shape above.
double DwellScaleSeconds(double medianSeconds);

// One time on a page, in milliseconds, from one roll of the dice by inverse transform: never under
// a second and never over ten medians. Throws Failure for a median that is not a positive number.
std::int64_t DrawDwellMs(Dice& dice, double medianSeconds);

} // namespace kestrova
