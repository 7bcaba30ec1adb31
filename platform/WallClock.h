#pragma once
// The wall clock, read where a person's hours matter and nowhere else: the run keeps its own
// clock, which never jumps, and only the active hours ask this one what the date and time are here.
#include <chrono>
#include <compare>
#include <tuple>

namespace kestrova {

// A date and time as the clock on the wall reads it, to the second. `weekday` counts from
// Monday: 0 is Monday, 6 is Sunday.
struct LocalTime {
    int year = 1970;
    int month = 1; // 1 to 12
    int day = 1; // 1 to 31
    int weekday = 3;
    int hour = 0;
    int minute = 0;
    int second = 0;

    auto operator<=>(const LocalTime& other) const
    {
        return std::tie(year, month, day, hour, minute, second) <=>
               std::tie(other.year, other.month, other.day, other.hour, other.minute, other.second);
    }
    bool operator==(const LocalTime& other) const { return (*this <=> other) == 0; }
};

class WallClock {
public:
    using Instant = std::chrono::system_clock::time_point;

    virtual ~WallClock() = default;
    virtual Instant now() const = 0;
    // What the clock on the wall reads at `instant`, in the time zone in force now.
    virtual LocalTime local(Instant instant) const = 0;
    // The first instant at which the wall clock reads `time` (its weekday is ignored). When the
    // clock is set forward over `time` (the hour skipped as summer time starts), the first instant
    // after the skip; when it reads `time` twice (the hour repeated as summer time ends), the
    // first of the two.
    virtual Instant instant(const LocalTime& time) const = 0;
};

} // namespace kestrova
