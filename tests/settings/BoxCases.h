#pragma once
// Good and bad texts for every kind of box a run reads, checked against the engine and against the
// window's mark: both must say the same thing for the same reason.
#include "settings/Catalogue.h"

namespace kestrova::test {

struct BoxCase {
    Reading reading;
    const char* text;
    bool modeTicked; // the box's randomize or confine check
    const char* why; // part of the reason, or nullptr when a run can use the text
};

inline constexpr BoxCase kBoxCases[] = {
    {Reading::BrowsingHours, "596523", false, nullptr}, // 2,147,482,800 seconds: the most that fit 32 bits
    {Reading::BrowsingHours, "596524", false, "is too large"},
    {Reading::BrowsingHours, "2.5", false, nullptr},
    {Reading::BrowsingHours, "abc", false, "is not a number"},
    {Reading::BrowsingMinutes, "60", false, nullptr},
    {Reading::BrowsingMinutes, "", false, "is empty"},
    {Reading::BrowsingMinutes, "x", false, "is not a number"},

    {Reading::Interval, "40000", false, nullptr}, // whole seconds in 32 bits
    {Reading::Interval, "40000", true, "is too large"}, // the bound of a draw in 16 bits
    {Reading::Interval, "32767", true, nullptr},
    {Reading::Interval, "-32769", true, "is too small"},
    {Reading::Interval, "3000000000", false, "is too large"},
    {Reading::Interval, "abc", false, "is not a number"},
    {Reading::Interval, " ", true, "is empty"},
    // The box holds the time from one event to the next: at least a second, fixed or drawn; below
    // it events would fall due all the time.
    {Reading::Interval, "1", false, nullptr},
    {Reading::Interval, "1", true, nullptr},
    {Reading::Interval, "0", false, "is too small"},
    {Reading::Interval, "0", true, "is too small"},
    {Reading::Interval, "0.4", false, "is too small"}, // rounded to 0
    {Reading::Interval, "-1", false, "is too small"},
    {Reading::Interval, "-1", true, "is too small"},
    {Reading::Interval, "-0.6", false, "is too small"}, // rounded to -1
    {Reading::Interval, "-2147483648", false, "is too small"},

    // The box takes 10 to 300, as its label says; beyond that, the area's 16-bit arithmetic is
    // never reached.
    {Reading::Confinement, "12.5", true, nullptr},
    {Reading::Confinement, "10", true, nullptr},
    {Reading::Confinement, "300", true, nullptr},
    {Reading::Confinement, "9.99", true, "is too small"},
    {Reading::Confinement, "0", true, "is too small"},
    {Reading::Confinement, "-5", true, "is too small"},
    {Reading::Confinement, "300.01", true, "is too large"},
    {Reading::Confinement, "4095.87", true, "is too large"},
    {Reading::Confinement, "4095.875", true, "is too large"},
    {Reading::Confinement, "-5", false, nullptr}, // not read while confinement is off
    {Reading::Confinement, "4096", true, "is too large"},
    {Reading::Confinement, "4500", true, "is too large"},
    {Reading::Confinement, "4681", true, "is too large"},
    {Reading::Confinement, "4682", true, "is too large"},
    {Reading::Confinement, "wide", true, "is not a number"},
    {Reading::Confinement, "4500", false, nullptr}, // not read while confinement is off
    {Reading::Confinement, "wide", false, nullptr},

    {Reading::Dwell, "1", true, nullptr},
    {Reading::Dwell, "3600", true, nullptr},
    {Reading::Dwell, "0", true, "is too small"},
    {Reading::Dwell, "3601", true, "is too large"},
    {Reading::Dwell, "soon", true, "is not a number"},
    {Reading::Dwell, "", true, "is empty"},
    {Reading::Dwell, "soon", false, nullptr}, // not read while the switch is off
};

} // namespace kestrova::test
