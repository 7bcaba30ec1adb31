#include "EventTiming.h"

#include "platform/Failure.h"
#include "settings/Conversions.h"

#include <cmath>
#include <limits>
#include <string>

namespace kestrova {

EventTiming::EventTiming(Clock& clock, Dice& dice, WindowServices& windows)
    : m_clock(clock), m_dice(dice), m_windows(windows)
{
}

std::int32_t EventTiming::TimeStamp(std::string_view offset, std::string_view control)
{
    const std::int64_t now = m_clock.seconds();
    const std::int32_t seconds = TextToLong(offset, control);
    const std::int64_t stamp = now + seconds;
    if (now < std::numeric_limits<std::int32_t>::min() || now > std::numeric_limits<std::int32_t>::max()
        || stamp > std::numeric_limits<std::int32_t>::max()
        || stamp < std::numeric_limits<std::int32_t>::min()) {
        throw UnusableText(control, offset, "seconds reach too far ahead");
    }
    return static_cast<std::int32_t>(stamp);
}

std::int16_t EventTiming::RandomInt(std::int16_t n)
{
    float r = m_dice.draw();
    if (!(r >= 0.0f && r < 1.0f))
        r = r >= 1.0f ? std::nextafter(1.0f, 0.0f) : 0.0f;
    // n * r is exact in double for a 16-bit n and a 24-bit r, so the floor never lands on n + 1.
    return static_cast<std::int16_t>(std::floor(static_cast<double>(n) * r + 1.0));
}

void EventTiming::PauseLoop(std::int16_t n)
{
    if (n >= std::numeric_limits<std::int16_t>::max())
        throw Failure("A pause of " + std::to_string(n) + " passes is too long");
    for (std::int16_t i = 0; i <= n; ++i)
        for (int j = 0; j <= 65; ++j)
            m_windows.yield();
}

void EventTiming::Yield() { m_windows.yield(); }

} // namespace kestrova
