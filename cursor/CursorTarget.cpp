#include "CursorTarget.h"

#include "settings/Checked16.h"
#include "platform/Failure.h"

#include <string>

namespace kestrova {

std::int16_t Add16(std::int32_t a, std::int32_t b)
{
    const auto sum = Fit16(static_cast<std::int64_t>(a) + b);
    if (!sum)
        throw Failure("the cursor target's " + std::to_string(a) + " + " + std::to_string(b)
                      + " lies beyond the 16-bit coordinate range");
    return *sum;
}

CursorPoint DrawInQuadrant(EventTiming& timing, const CursorArea& area)
{
    const std::int16_t r = timing.RandomInt(100);
    const bool right = r <= 25 || (r >= 51 && r <= 75);
    const bool below = r <= 50;
    const std::int16_t dx = timing.RandomInt(area.HalfWidth);
    const std::int16_t x = Add16(area.HalfWidth, right ? dx : -dx);
    const std::int16_t dy = timing.RandomInt(area.HalfHeight);
    const std::int16_t y = Add16(area.HalfHeight, below ? dy : -dy);
    return {x, y};
}

std::int16_t EdgePull(std::int32_t value, std::int16_t half)
{
    // 0.2 and 0.8 of a whole number never end in a half, so no tie can arise here.
    const auto p = static_cast<std::int16_t>(RoundHalfEven(0.2 * half));
    const auto q = static_cast<std::int16_t>(RoundHalfEven(0.8 * half));
    if (value < p)
        value = Add16(value, p);
    if (value > q)
        value = Add16(value, -p);
    // Left between p and q, or made by Add16: within 16 bits either way.
    return static_cast<std::int16_t>(value);
}

CursorPoint ApplyBoxRule(CursorPoint p, const CursorArea& area, EventTiming& timing)
{
    const auto halfOf = [](std::int16_t v) { return static_cast<std::int16_t>(RoundHalfEven(v / 2.0)); };
    if (p.x < area.MinX || p.x < 0)
        p.x = Add16(area.MinX, timing.RandomInt(halfOf(area.HalfWidth)));
    if (p.y < area.MinY || p.y < 0)
        p.y = Add16(area.MinY, timing.RandomInt(halfOf(area.HalfHeight)));
    if (p.x > 2 * area.HalfWidth || p.x > area.MaxX)
        p.x = Add16(area.MaxX, -timing.RandomInt(halfOf(area.HalfWidth)));
    if (p.y > 2 * area.HalfHeight || p.y > area.MaxY)
        p.y = Add16(area.MaxY, -timing.RandomInt(halfOf(area.HalfHeight)));
    return p;
}

CursorPoint DrawTarget(EventTiming& timing, const CursorArea& area)
{
    CursorPoint p = DrawInQuadrant(timing, area);
    p.x = EdgePull(p.x, area.HalfWidth);
    p.y = EdgePull(p.y, area.HalfHeight);
    return ApplyBoxRule(p, area, timing);
}

} // namespace kestrova
