#pragma once
// Whole-number helpers for cursor coordinates, each a signed 16-bit value that must never wrap.
// They lie here, below the cursor move, because the catalogue reads the confinement box into a
// cursor area with them: a text the window accepts must be one that a move can use.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace kestrova {

// To the nearest whole number, a half going to the even neighbour (2.5 gives 2, -2.5 gives -2).
inline double RoundHalfEven(double v)
{
    // nearbyint follows the default rounding mode, which is to nearest with ties to even.
    return std::nearbyint(v);
}

// The value as a signed 16-bit number, or nothing when it lies outside that range.
inline std::optional<std::int16_t> Fit16(double v)
{
    if (!(v >= std::numeric_limits<std::int16_t>::min() && v <= std::numeric_limits<std::int16_t>::max()))
        return std::nullopt;
    return static_cast<std::int16_t>(v);
}

inline std::optional<std::int16_t> Fit16(std::int64_t v)
{
    if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(v);
}

} // namespace kestrova
