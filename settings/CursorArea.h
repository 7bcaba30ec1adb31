#pragma once
// The area a cursor move draws its target in: the reference area of 800 x 600 pixels, optionally
// scaled by the confinement percentage.
#include <cstdint>
#include <string_view>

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

// Only confine == 1 reads the text. Throws Failure naming the confinement box when the text is
// not a number or scales any area value, or twice the half width or height, beyond 16 bits.
CursorArea AreaValues(std::int16_t confine, std::string_view confineText);

} // namespace kestrova
