#include "Engine.h"

#include "settings/Catalogue.h"

#include <string>

namespace kestrova {
namespace {

// The due time of the next event: the interval box (fixed, or one of four drawn at random) read
// now, added to the stamp of now either as it is or as a random number of seconds up to it. An
// event comes once the stamp of now has passed its own, at the turn of a second, so the stamp is
// one short of that sum: the event comes that many seconds after this one.
std::int32_t NextDueTime(EventTiming& timing, Controls& controls, std::int16_t randomize,
                         std::int16_t advanced, Box fixed)
{
    const BoxSetting& box = advanced != 0 ? AlternativeOf(fixed, timing.RandomInt(4)) : SettingOf(fixed);
    const std::string interval = controls.text(box.name);
    const std::int32_t value = ReadInterval(box, interval, randomize != 0);
    // ReadInterval keeps a randomized bound within 16 bits.
    const std::int64_t offset = randomize == 0 ? value : timing.RandomInt(static_cast<std::int16_t>(value));
    const auto due = timing.TimeStamp(offset - 1);
    if (!due)
        throw UnusableText(box.name, interval, "seconds reach too far ahead");
    return *due;
}

} // namespace

void Engine::ScheduleCursorMove(std::int16_t randomize, std::int16_t advanced)
{
    m_cursorDue = EventTiming::DueAt(
        NextDueTime(m_timing, m_platform.controls, randomize, advanced, Box::TimeIntervalCursor));
}

void Engine::ScheduleSiteChange(std::int16_t randomize, std::int16_t advanced)
{
    m_webDue =
        EventTiming::DueAt(NextDueTime(m_timing, m_platform.controls, randomize, advanced, Box::TimeIntervalWeb));
}

} // namespace kestrova
