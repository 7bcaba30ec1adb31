#include "EventTiming.h"

#include <cmath>
#include <limits>

namespace kestrova {

EventTiming::EventTiming(Scheduler& scheduler, Dice& dice) : m_scheduler(scheduler), m_dice(dice) {}

std::optional<std::int32_t> EventTiming::TimeStamp(std::int64_t offset)
{
    const std::int64_t now = m_scheduler.now() / 1000;
    if (offset > std::numeric_limits<std::int32_t>::max() || offset < std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
    const std::int64_t stamp = now + offset;
    if (now < std::numeric_limits<std::int32_t>::min() || now > std::numeric_limits<std::int32_t>::max()
        || stamp > std::numeric_limits<std::int32_t>::max() || stamp < std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
    return static_cast<std::int32_t>(stamp);
}

std::int32_t EventTiming::Now()
{
    // The clock counts from the machine's start: it stays within 32 bits of seconds for 68 years.
    return TimeStamp(0).value_or(std::numeric_limits<std::int32_t>::max());
}

std::optional<std::int64_t> EventTiming::After(std::int64_t seconds)
{
    // The moment is due once the stamp of now has passed the stamp one second short of it.
    if (!TimeStamp(seconds - 1))
        return std::nullopt;
    return m_scheduler.now() + seconds * 1000;
}

std::int16_t EventTiming::RandomInt(std::int16_t n)
{
    float r = m_dice.draw();
    if (!(r >= 0.0f && r < 1.0f))
        r = r >= 1.0f ? std::nextafter(1.0f, 0.0f) : 0.0f;
    // n * r is exact in double for a 16-bit n and a 24-bit r, so the floor never lands on n + 1.
    return static_cast<std::int16_t>(std::floor(static_cast<double>(n) * r + 1.0));
}

} // namespace kestrova
