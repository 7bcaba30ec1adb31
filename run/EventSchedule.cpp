#include "Engine.h"

#include "settings/Catalogue.h"

#include <string>

namespace kestrova {
namespace {

// The due moment of the next event: the interval box (fixed, or one of four drawn at random) read
// now, either as it is or as a random number of seconds up to it, counted from now. The next event
// thus comes that many seconds after this one ran, however late this one was.
std::int64_t NextDueTime(EventTiming& timing, Controls& controls, std::int16_t randomize,
                         std::int16_t advanced, Box fixed)
{
    const BoxSetting& box = advanced != 0 ? AlternativeOf(fixed, timing.RandomInt(4)) : SettingOf(fixed);
    const std::string interval = controls.text(box.name);
    const std::int32_t value = ReadInterval(box, interval, randomize != 0);
    // ReadInterval keeps a randomized bound within 16 bits.
    const std::int64_t offset = randomize == 0 ? value : timing.RandomInt(static_cast<std::int16_t>(value));
    const auto due = timing.After(offset);
    if (!due)
        throw UnusableText(box.name, interval, "seconds reach too far ahead");
    return *due;
}

} // namespace

void Engine::ScheduleCursorMove(std::int16_t randomize, std::int16_t advanced)
{
    m_cursorDue = NextDueTime(m_timing, m_platform.controls, randomize, advanced, Box::TimeIntervalCursor);
}

void Engine::ScheduleSiteChange(std::int16_t randomize, std::int16_t advanced)
{
    m_webDue = NextDueTime(m_timing, m_platform.controls, randomize, advanced, Box::TimeIntervalWeb);
}

} // namespace kestrova
