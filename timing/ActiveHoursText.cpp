// The text of active hours: reading it, with a failure that quotes the part it cannot read, and
// writing its canonical form.
#include "ActiveHours.h"

#include "platform/Failure.h"
#include "platform/ShownValue.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

namespace kestrova {
namespace {

// The index is the weekday number used throughout, 0 for Monday to 6 for Sunday, and the same one
// that picks a day's ranges in `m_days`. Reading and writing both go through this table, so its
// order and spelling are part of the text format.
constexpr std::array<std::string_view, 7> kDayNames{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr int kDayMinutes = 24 * 60;

[[noreturn]] void Fail(const std::string& what) { throw Failure("Active hours: " + what); }

// A part of the schedule as the failure names it: short, on one line, whatever the text held.
std::string Quoted(std::string_view part)
{
    std::string quoted = "'";
    quoted.append(ShownValue(part)).append("'");
    return quoted;
}

// The result is a view into the caller's characters, as are the parts `Split` makes from it, so
// the text handed to `parse` has to outlive the parsing.
std::string_view Trimmed(std::string_view text)
{
    // The cast matters: `std::isspace` is undefined for a negative `char`, which a byte of
    // non-ASCII text can be.
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

// The parts of `text` between `separator`s, each trimmed; an empty part is a failure.
std::vector<std::string_view> Split(std::string_view text, char separator, std::string_view whole)
{
    std::vector<std::string_view> parts;
    while (true) {
        const auto at = text.find(separator);
        const auto part = Trimmed(text.substr(0, at));
        // A trailing separator counts too: "Mon 08:00-09:00;" leaves an empty last part and fails.
        if (part.empty())
            Fail(std::string("an empty item between '") + separator + "' in " + Quoted(whole));
        parts.push_back(part);
        // This has to come before the prefix is removed: `npos + 1` wraps to 0, so the last part
        // would be read again forever.
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

int Day(std::string_view name)
{
    for (int day = 0; day < 7; ++day) {
        const auto known = kDayNames[day];
        // The length is tested first because `std::equal` takes its length from `name` alone and
        // would run past the three letters of `known`.
        if (name.size() == 3 && std::equal(name.begin(), name.end(), known.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            return day;
    }
    Fail(Quoted(name) + " is not a day (write Mon, Tue, Wed, Thu, Fri, Sat or Sun)");
}

// "Mon", or "Fri-Mon" wrapping over the week's end.
std::vector<int> Days(std::string_view item)
{
    const auto dash = item.find('-');
    const int first = Day(Trimmed(item.substr(0, dash)));
    const int last = dash == std::string_view::npos ? first : Day(Trimmed(item.substr(dash + 1)));
    std::vector<int> days{first};
    // Stepping modulo 7 carries a range over the week's end: "Fri-Mon" goes 4, 5, 6, 0. "Mon-Mon"
    // never enters the loop and stays a single day.
    for (int day = first; day != last;) {
        day = (day + 1) % 7;
        days.push_back(day);
    }
    return days;
}

// "8:30" or "08:30" in minutes from midnight; 24:00 only where `mayBeMidnightEnd`.
int Minutes(std::string_view time, bool mayBeMidnightEnd)
{
    const auto colon = time.find(':');
    const auto digits = [](std::string_view s) {
        return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const auto hours = time.substr(0, colon);
    const auto minutes = colon == std::string_view::npos ? std::string_view{} : time.substr(colon + 1);
    // At most two digits reach `std::stoi`, so it can neither throw nor overflow. A second colon,
    // as in "08:30:00", leaves "30:00" as the minutes and fails here.
    if (!digits(hours) || hours.size() > 2 || !digits(minutes) || minutes.size() != 2)
        Fail(Quoted(time) + " is not a time (write HH:MM, from 00:00 to 24:00)");
    const int h = std::stoi(std::string(hours)), m = std::stoi(std::string(minutes));
    // Tested ahead of the general limits, which let 24:00 through, so that a range starting there
    // is refused with its own message.
    if (h == 24 && m == 0 && !mayBeMidnightEnd)
        Fail(Quoted(time) + " can only end a range");
    if (h > 24 || m > 59 || (h == 24 && m != 0))
        Fail(Quoted(time) + " is not a time of day (from 00:00 to 24:00)");
    return h * 60 + m;
}

TimeRange Range(std::string_view item)
{
    const auto dash = item.find('-');
    const auto start = Trimmed(item.substr(0, dash));
    const auto end = dash == std::string_view::npos ? std::string_view{} : Trimmed(item.substr(dash + 1));
    // A blank or second dash in the end usually means a forgotten comma: "08:00-12:00 14:00-16:00"
    // splits at the first dash and leaves "12:00 14:00-16:00".
    if (start.empty() || end.empty() || end.find_first_of("- \t") != std::string_view::npos)
        Fail(Quoted(item) + " is not a time range (write HH:MM-HH:MM, ranges separated by ',')");
    const TimeRange range{Minutes(start, false), Minutes(end, true)};
    // Only equal ends are refused. "22:00-02:00" gives 1320 and 120 and crosses midnight;
    // "00:00-24:00" gives 0 and 1440 and is the whole day.
    if (range.start == range.end)
        Fail("the range " + Quoted(item) + " is empty");
    return range;
}

// "Mon-Fri", "Mon,Wed", "Sat-Sun" for the days of `days` that are set.
std::string DaysText(const std::array<bool, 7>& days)
{
    std::string text;
    for (int day = 0; day < 7; ++day) {
        if (!days[day])
            continue;
        // Runs stop at Sunday and do not wrap, so the days read from "Fri-Mon" are written as
        // "Mon,Fri-Sun".
        int last = day;
        while (last + 1 < 7 && days[last + 1])
            ++last;
        if (!text.empty())
            text += ',';
        text += kDayNames[day];
        if (last > day) {
            text += '-';
            text += kDayNames[last];
        }
        day = last;
    }
    return text;
}

} // namespace

std::string_view DayName(int weekday) { return kDayNames.at(weekday); }

std::string ClockText(int minutes)
{
    const auto digit = [](int n) { return static_cast<char>('0' + n % 10); };
    // For 510 minutes the digits are 510 / 600 = 0, 510 / 60 = 8, 30 / 10 = 3 and 30 % 10 = 0,
    // giving "08:30". For 1440 the hour digits are 2 and 24 % 10 = 4.
    return {digit(minutes / 600), digit(minutes / 60), ':', digit(minutes % 60 / 10), digit(minutes % 60)};
}

ActiveHours ActiveHours::parse(std::string_view text)
{
    ActiveHours hours;
    text = Trimmed(text);
    if (text.empty())
        return hours;
    for (const auto group : Split(text, ';', text)) {
        // The first blank ends the days, so they cannot contain one: "Mon, Wed 08:00-09:00" leaves
        // "Mon," as the days and fails on the empty item.
        const auto space = group.find_first_of(" \t");
        if (space == std::string_view::npos)
            Fail(Quoted(group) + " needs days and time ranges, as in 'Mon-Fri 08:30-17:30'");
        const auto ranges = Split(Trimmed(group.substr(space)), ',', group);
        for (const auto dayItem : Split(group.substr(0, space), ',', group)) {
            for (const int day : Days(dayItem)) {
                // Ranges add to what the day already has, so a day named in several groups
                // collects the ranges of them all.
                for (const auto rangeItem : ranges)
                    hours.add(day, Range(rangeItem));
            }
        }
    }
    return hours;
}

std::string ActiveHours::text() const
{
    // Stays empty for a schedule without ranges, which `parse` reads back as the empty schedule.
    std::string text;
    std::array<bool, 7> written{};
    for (int day = 0; day < 7; ++day) {
        if (written[day] || m_days[day].empty())
            continue;
        std::array<bool, 7> same{};
        for (int other = day; other < 7; ++other)
            same[other] = written[other] = m_days[other] == m_days[day];
        // Appended in place: GCC 12 at -O3 takes a chain of `+` for overlapping copies and warns
        // (-Wrestrict) about copies that cannot happen.
        if (!text.empty())
            text += "; ";
        text += DaysText(same);
        text += ' ';
        bool first = true;
        for (const auto& range : m_days[day]) {
            if (!std::exchange(first, false))
                text += ',';
            text += ClockText(range.start);
            text += '-';
            text += ClockText(range.end);
        }
    }
    return text;
}

// Keeps each day's ranges sorted by start, then end, without duplicates, so the order in which
// they were written does not affect equality. Overlapping ranges stay separate here; `answer`
// merges them as instants.
void ActiveHours::add(int weekday, TimeRange range)
{
    auto& ranges = m_days.at(weekday);
    const auto at = std::lower_bound(ranges.begin(), ranges.end(), range);
    if (at == ranges.end() || *at != range)
        ranges.insert(at, range);
}

} // namespace kestrova
