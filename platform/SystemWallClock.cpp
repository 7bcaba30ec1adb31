#include "SystemWallClock.h"

#include <algorithm>
#include <ctime>
#include <optional>

namespace kestrova {
namespace {

using Instant = WallClock::Instant;

std::tm ToTm(const LocalTime& time, int isDst)
{
    std::tm fields{};
    fields.tm_year = time.year - 1900;
    fields.tm_mon = time.month - 1;
    fields.tm_mday = time.day;
    fields.tm_hour = time.hour;
    fields.tm_min = time.minute;
    fields.tm_sec = time.second;
    fields.tm_isdst = isDst;
    return fields;
}

// Where mktime() puts `time` when told whether summer time is in force: in a skipped hour or with
// the wrong guess, an instant whose wall reading differs from `time`.
Instant Guess(const LocalTime& time, int isDst)
{
    std::tm fields = ToTm(time, isDst);
    return std::chrono::system_clock::from_time_t(std::mktime(&fields));
}

} // namespace

Instant SystemWallClock::now() const { return std::chrono::system_clock::now(); }

LocalTime SystemWallClock::local(Instant instant) const
{
    // localtime_r() need not look at TZ again; tzset() makes it.
    ::tzset();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(instant);
    std::tm fields{};
    ::localtime_r(&seconds, &fields);
    return LocalTime{fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, (fields.tm_wday + 6) % 7,
                     fields.tm_hour,        fields.tm_min,     fields.tm_sec};
}

Instant SystemWallClock::instant(const LocalTime& time) const
{
    ::tzset();
    // Both guesses, standard and summer time: each is right where the wall reads `time` then,
    // and both are when the hour repeats, the earlier being the first reading.
    const Instant standard = Guess(time, 0), summer = Guess(time, 1);
    std::optional<Instant> first;
    for (const Instant guess : {standard, summer}) {
        if (local(guess) == time && (!first || guess < *first))
            first = guess;
    }
    if (first)
        return *first;
    // The wall never reads `time`: it lies in a skipped hour, between the two guesses. The first
    // second at which the wall reads later than `time` is where the skip lands.
    Instant before = std::min(standard, summer), after = std::max(standard, summer);
    if (!(local(before) < time) || !(time < local(after)))
        return after;
    while (after - before > std::chrono::seconds(1)) {
        const Instant middle = before + (after - before) / 2;
        (local(middle) < time ? before : after) = middle;
    }
    return std::chrono::floor<std::chrono::seconds>(after);
}

} // namespace kestrova
