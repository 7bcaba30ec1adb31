#include "CursorArea.h"

#include "Checked16.h"

namespace kestrova {

std::optional<CursorArea> ScaledArea(float percent)
{
    // The products of a single-precision value with 3, 4, 5 or 7 are exact in double precision.
    const double scale = percent;
    bool fits = true;
    const auto scaled = [&](double factor) -> std::int16_t {
        const auto v = Fit16(RoundHalfEven(factor * scale));
        fits = fits && v.has_value();
        return v.value_or(0);
    };
    CursorArea area;
    area.HalfWidth = scaled(4);
    area.HalfHeight = scaled(3);
    area.MinX = scaled(1);
    area.MinY = scaled(1);
    area.MaxX = scaled(7);
    area.MaxY = scaled(5);
    // The box rule compares with twice the half width and height, so those must fit too.
    fits = fits && Fit16(2 * static_cast<std::int64_t>(area.HalfWidth))
           && Fit16(2 * static_cast<std::int64_t>(area.HalfHeight));
    if (!fits)
        return std::nullopt;
    return area;
}

} // namespace kestrova
