#pragma once
// Active hours: the days of the week and the times of day in which a run acts, read from a text
// such as "Mon-Fri 08:30-12:00,13:00-17:30; Sat 22:00-02:00", and the answer to "active now, and
// until when?" on a wall clock.
//
// The text: day groups separated by ';'. A group is days, a space, and time ranges separated by
// ','. Days are English three-letter names in any case, listed with ',' or as ranges with '-'
// that may wrap over the week's end ("Fri-Mon"). A range is HH:MM-HH:MM, the hour in one or two
// digits; 24:00 may end a range; a range that ends at or before its start crosses midnight and
// belongs to the day it starts on. A blank text is the empty schedule, never active.
//
// The canonical text, as the settings file keeps it and the tray shows it: days with the same
// ranges in one group, groups in the order of their first day from Monday, days Monday first,
// runs of two or more days as a range ("Mon-Fri", "Sat-Sun"), others listed ("Mon,Wed"), ranges
// in order of start with two-digit hours and minutes, groups joined by "; ". Parsing the
// canonical text gives the same schedule back.
#include "platform/WallClock.h"

#include <array>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// Minutes from midnight: start in 0..1439, end in 1..1440; end <= start crosses midnight.
struct TimeRange {
    int start = 0;
    int end = 0;
    auto operator<=>(const TimeRange&) const = default;
};

struct ActiveAnswer {
    bool active = false;
    // The next moment the answer changes; time_point::max() when it never does.
    WallClock::Instant until = WallClock::Instant::max();
};

class ActiveHours {
public:
    // Throws Failure naming the part of `text` that cannot be read.
    static ActiveHours parse(std::string_view text);
    std::string text() const;

    bool empty() const;
    // Whether every minute of the week is active.
    bool allWeek() const;
    ActiveAnswer answer(const WallClock& clock) const;

    // The ranges that start on `weekday` (0 Monday .. 6 Sunday), in order.
    const std::vector<TimeRange>& ranges(int weekday) const { return m_days.at(weekday); }
    bool operator==(const ActiveHours&) const = default;

private:
    std::array<std::vector<TimeRange>, 7> m_days;

    void add(int weekday, TimeRange range);
};

// "Mon" .. "Sun" for 0 .. 6.
std::string_view DayName(int weekday);
// "08:30" for 510 minutes from midnight; "24:00" for 1440.
std::string ClockText(int minutes);

// The tray's words for a run held outside active hours: "outside active hours until Mon 08:30",
// the day and time on `clock`'s wall; with no end in sight, "outside active hours".
std::string OutsideActiveHoursText(const WallClock& clock, WallClock::Instant until);

} // namespace kestrova
