/*
 * Turns two kernel descriptors, a timer and an inotify watch, into calls of one callback. The
 * constructor opens each and ties it to a notifier, and a descriptor that cannot be had leaves the
 * other working. When one becomes readable, its handler empties it and decides whether the news
 * concerns the clock or the zone file before calling m_jumped.
 */
#include "ClockJumpWatch.h"

#include <QSocketNotifier>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <sys/inotify.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace kestrova {

ClockJumpWatch::ClockJumpWatch(std::function<void()> jumped, const std::string& zoneFile)
    : m_jumped(std::move(jumped))
{
    const auto slash = zoneFile.rfind('/');
    // "/etc/localtime" gives "/etc" and the name "localtime"; "/localtime" keeps one character, so
    // the folder is "/" and not empty; a bare name means the current folder.
    const std::string folder = slash == std::string::npos ? "." : zoneFile.substr(0, std::max<std::size_t>(slash, 1));
    m_zoneName = zoneFile.substr(slash == std::string::npos ? 0 : slash + 1);
    m_timer = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_timer >= 0) {
        armTimer();
        m_timerNotifier = std::make_unique<QSocketNotifier>(m_timer, QSocketNotifier::Read);
        connect(m_timerNotifier.get(), &QSocketNotifier::activated, this, [this] { timerReadable(); });
    }
    // /etc/localtime is mostly a link that the system replaces: the folder's entries are watched.
    m_zone = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_zone >= 0 && ::inotify_add_watch(m_zone, folder.c_str(), IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE) >= 0) {
        m_zoneNotifier = std::make_unique<QSocketNotifier>(m_zone, QSocketNotifier::Read);
        connect(m_zoneNotifier.get(), &QSocketNotifier::activated, this, [this] { zoneReadable(); });
    }
}

ClockJumpWatch::~ClockJumpWatch()
{
    // The notifiers go first, so that Qt never watches a descriptor number already closed.
    m_timerNotifier.reset();
    m_zoneNotifier.reset();
    if (m_timer >= 0)
        ::close(m_timer);
    if (m_zone >= 0)
        ::close(m_zone);
}

// A timer set far ahead on the wall clock never fires; it is cancelled, and its read fails with
// ECANCELED, whenever the clock is set discontinuously (a resume from suspend counts as such).
void ClockJumpWatch::armTimer()
{
    itimerspec far{};
    far.it_value.tv_sec = std::numeric_limits<time_t>::max() / 2;
    ::timerfd_settime(m_timer, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &far, nullptr);
}

void ClockJumpWatch::timerReadable()
{
    std::uint64_t expirations = 0;
    if (::read(m_timer, &expirations, sizeof expirations) < 0 && errno == ECANCELED) {
        // Armed again before the callback, so a clock change during m_jumped is noticed too.
        armTimer();
        m_jumped();
    }
}

void ClockJumpWatch::zoneReadable()
{
    alignas(inotify_event) std::array<char, 4096> buffer{};
    bool zone = false;
    ssize_t got = 0;
    // Reads until nothing is left, so a burst of events ends in one call of m_jumped.
    while ((got = ::read(m_zone, buffer.data(), buffer.size())) > 0) {
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            zone = zone || (event->len > 0 && event->name == m_zoneName);
            // Records vary in length: a 16-byte header with a 16-byte name field puts the next one
            // 32 bytes on.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    if (zone)
        m_jumped();
}

} // namespace kestrova
