#pragma once
// The area a cursor move draws its target in: the reference area of 800 x 600 pixels, optionally
// scaled by the confinement percentage. The catalogue reads the confinement box into one.
#include <cstdint>
#include <optional>

namespace kestrova {

struct CursorArea {
    std::int16_t HalfWidth = 400;
    std::int16_t HalfHeight = 300;
    std::int16_t MinX = 100;
    std::int16_t MaxX = 700;
    std::int16_t MinY = 100;
    std::int16_t MaxY = 500;

    friend bool operator==(const CursorArea&, const CursorArea&) = default;
};

// The reference area at `percent` per cent, each value rounded half to even; nothing when a
// value, or twice the half width or height, leaves 16 bits.
std::optional<CursorArea> ScaledArea(float percent);

} // namespace kestrova
