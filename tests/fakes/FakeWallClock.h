#pragma once
#include "platform/SystemWallClock.h"

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace kestrova::test {

// The wall clock at a set instant, in a real time zone: it sets TZ for the whole test process,
// so the system's own rules (tzdata) say what the wall reads, summer time and all.
class FakeWallClock final : public WallClock {
public:
    FakeWallClock(const char* zone, Instant start) : m_now(start) { setZone(zone); }

    static void setZone(const char* zone)
    {
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    void set(Instant now) { m_now = now; }
    void advance(std::chrono::seconds by) { m_now += by; }

    Instant now() const override { return m_now; }
    LocalTime local(Instant instant) const override { return m_system.local(instant); }
    Instant instant(const LocalTime& time) const override { return m_system.instant(time); }

private:
    Instant m_now;
    SystemWallClock m_system;
};

// The instant of a UTC date and time, as tests write them.
inline WallClock::Instant Utc(int year, unsigned month, unsigned day, int hour, int minute = 0)
{
    using namespace std::chrono;
    return sys_days{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}} + hours{hour} +
           minutes{minute};
}

} // namespace kestrova::test
