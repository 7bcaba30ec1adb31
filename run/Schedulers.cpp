#include "Engine.h"

#include "ControlNames.h"
#include "settings/Conversions.h"

#include <string>

namespace kestrova {
namespace {

// The due time of the next event: the interval box (fixed, or one of four drawn at random) read
// now, added to the stamp of now either as it is or as a random number of seconds up to it.
std::int32_t nextDueTime(EventTiming& timing, Controls& controls, std::int16_t randomize,
                         std::int16_t advanced, std::string_view fixedBox, std::string_view advancedPrefix)
{
    std::string box(fixedBox);
    if (advanced != 0)
        box = std::string(advancedPrefix) + std::to_string(timing.RandomInt(4));
    const std::string interval = controls.text(box);
    if (randomize == 0)
        return timing.TimeStamp(interval, box);
    const std::int16_t bound = TextToInteger(interval, box);
    return timing.TimeStamp(std::to_string(timing.RandomInt(bound)), box);
}

} // namespace

void Engine::ScheduleCursorMove(std::int16_t randomize, std::int16_t advanced)
{
    m_nextCursorTime = nextDueTime(m_timing, m_platform.controls, randomize, advanced,
                                   control::TimeIntervalCursor, control::CursorTimePrefix);
    m_timing.Yield();
}

void Engine::ScheduleSiteChange(std::int16_t randomize, std::int16_t advanced)
{
    m_nextWebTime = nextDueTime(m_timing, m_platform.controls, randomize, advanced, control::TimeIntervalWeb,
                                control::WebTimePrefix);
    m_timing.Yield();
}

} // namespace kestrova
