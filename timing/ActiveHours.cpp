// The answer of active hours on a wall clock: the day's ranges laid out as instants around now.
#include "ActiveHours.h"

#include <algorithm>

namespace kestrova {
namespace {

using Instant = WallClock::Instant;
constexpr int kDayMinutes = 24 * 60;
constexpr int kWeekMinutes = 7 * kDayMinutes;

struct Span {
    Instant from;
    Instant to;
};

// The wall reading `minutes` after the midnight `dayCount` days after `date`'s.
LocalTime At(const LocalTime& date, int dayCount, int minutes)
{
    using namespace std::chrono;
    const sys_days day = sys_days{year{date.year} / month(date.month) / std::chrono::day(date.day)} +
                         days{dayCount + minutes / kDayMinutes};
    const year_month_day ymd{day};
    return LocalTime{int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())),
                     int(weekday{day}.c_encoding() + 6) % 7, minutes % kDayMinutes / 60, minutes % 60, 0};
}

} // namespace

bool ActiveHours::empty() const
{
    return std::all_of(m_days.begin(), m_days.end(), [](const auto& ranges) { return ranges.empty(); });
}

bool ActiveHours::allWeek() const
{
    std::vector<bool> covered(kWeekMinutes);
    for (int day = 0; day < 7; ++day) {
        for (const auto& range : m_days[day]) {
            const int length = range.end > range.start ? range.end - range.start : range.end + kDayMinutes - range.start;
            for (int minute = 0; minute < length; ++minute)
                covered[(day * kDayMinutes + range.start + minute) % kWeekMinutes] = true;
        }
    }
    return std::all_of(covered.begin(), covered.end(), [](bool c) { return c; });
}

ActiveAnswer ActiveHours::answer(const WallClock& clock) const
{
    if (empty() || allWeek())
        return ActiveAnswer{!empty(), Instant::max()};
    const Instant now = clock.now();
    const LocalTime today = clock.local(now);
    // The ranges as the wall clock has them from yesterday (whose range may cross into today) to
    // a week ahead, each begun and ended at the instants the wall reads their times, merged where
    // they meet. A range that lies wholly in a skipped hour vanishes.
    std::vector<Span> spans;
    for (int dayCount = -1; dayCount <= 8; ++dayCount) {
        const LocalTime date = At(today, dayCount, 0);
        for (const auto& range : m_days[date.weekday]) {
            const Span span{clock.instant(At(date, 0, range.start)),
                            clock.instant(At(date, 0, range.end > range.start ? range.end : range.end + kDayMinutes))};
            if (span.from < span.to)
                spans.push_back(span);
        }
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
    std::vector<Span> merged;
    for (const auto& span : spans) {
        if (!merged.empty() && span.from <= merged.back().to)
            merged.back().to = std::max(merged.back().to, span.to);
        else
            merged.push_back(span);
    }
    for (const auto& span : merged) {
        if (now < span.from)
            return ActiveAnswer{false, span.from};
        if (now < span.to)
            return ActiveAnswer{true, span.to};
    }
    // Every range ahead fell in skipped hours: ask again when the week laid out here has passed.
    return ActiveAnswer{false, clock.instant(At(today, 9, 0))};
}

std::string OutsideActiveHoursText(const WallClock& clock, WallClock::Instant until)
{
    if (until == WallClock::Instant::max())
        return "outside active hours";
    const LocalTime at = clock.local(until);
    return "outside active hours until " + std::string(DayName(at.weekday)) + " " + ClockText(at.hour * 60 + at.minute);
}

} // namespace kestrova
