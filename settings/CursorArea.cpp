#include "CursorArea.h"

#include "Catalogue.h"
#include "Checked16.h"
#include "Conversions.h"

#include <string>

namespace kestrova {

CursorArea AreaValues(std::int16_t confine, std::string_view confineText)
{
    CursorArea area;
    if (confine != 1)
        return area;

    const std::string_view box = SettingOf(Box::ConfineCursorMoves).name;
    const float c = TextToSingle(confineText, box);
    // The products of a single-precision value with 3, 4, 5 or 7 are exact in double precision.
    const double scale = c;
    bool fits = true;
    const auto scaled = [&](double factor) -> std::int16_t {
        const auto v = Fit16(RoundHalfEven(factor * scale));
        fits = fits && v.has_value();
        return v.value_or(0);
    };
    area.HalfWidth = scaled(4);
    area.HalfHeight = scaled(3);
    area.MinX = scaled(1);
    area.MinY = scaled(1);
    area.MaxX = scaled(7);
    area.MaxY = scaled(5);
    // The box rule compares with twice the half width and height, so those must fit too.
    fits = fits && Fit16(2 * static_cast<std::int64_t>(area.HalfWidth))
           && Fit16(2 * static_cast<std::int64_t>(area.HalfHeight));
    if (!fits) {
        throw UnusableText(box, confineText,
                           c > 0 ? "is too large for the cursor area" : "is too small for the cursor area");
    }
    return area;
}

} // namespace kestrova
