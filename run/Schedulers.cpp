#include "Engine.h"

#include "settings/Catalogue.h"

#include <string>

namespace kestrova {
namespace {

// The due time of the next event: the interval box (fixed, or one of four drawn at random) read
// now, added to the stamp of now either as it is or as a random number of seconds up to it.
std::int32_t NextDueTime(EventTiming& timing, Controls& controls, std::int16_t randomize,
                         std::int16_t advanced, Box fixed)
{
    const BoxSetting& box = advanced != 0 ? AlternativeOf(fixed, timing.RandomInt(4)) : SettingOf(fixed);
    const std::string interval = controls.text(box.name);
    const std::int32_t value = ReadInterval(box, interval, randomize != 0);
    if (randomize == 0)
        return timing.TimeStamp(interval, box.name);
    // ReadInterval keeps a randomized bound within 16 bits.
    return timing.TimeStamp(std::to_string(timing.RandomInt(static_cast<std::int16_t>(value))), box.name);
}

} // namespace

void Engine::ScheduleCursorMove(std::int16_t randomize, std::int16_t advanced)
{
    m_nextCursorTime = NextDueTime(m_timing, m_platform.controls, randomize, advanced, Box::TimeIntervalCursor);
    m_timing.Yield();
}

void Engine::ScheduleSiteChange(std::int16_t randomize, std::int16_t advanced)
{
    m_nextWebTime = NextDueTime(m_timing, m_platform.controls, randomize, advanced, Box::TimeIntervalWeb);
    m_timing.Yield();
}

} // namespace kestrova
