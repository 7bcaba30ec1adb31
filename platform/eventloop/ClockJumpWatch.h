#pragma once
// Tells when the wall clock moved other than time passing: the clock was set, the machine woke
// from suspend (a timerfd on CLOCK_REALTIME with TFD_TIMER_CANCEL_ON_SET), or the time zone
// changed (an inotify watch on /etc for its localtime). Both are read on Qt's event loop when
// their descriptors are readable; nothing is polled.
#include <QObject>

#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;

namespace kestrova {

class ClockJumpWatch final : public QObject {
public:
    // `jumped` is called on the event loop's thread after each such change. Where the system
    // offers neither descriptor, it is never called. `zoneFile` is the time zone's file, whose
    // folder is watched for it being written or replaced.
    explicit ClockJumpWatch(std::function<void()> jumped, const std::string& zoneFile = "/etc/localtime");
    ~ClockJumpWatch() override;
    ClockJumpWatch(const ClockJumpWatch&) = delete;
    ClockJumpWatch& operator=(const ClockJumpWatch&) = delete;

private:
    void armTimer();
    void timerReadable();
    void zoneReadable();

    std::function<void()> m_jumped;
    std::string m_zoneName; // the file's name in its folder
    int m_timer = -1;
    int m_zone = -1;
    std::unique_ptr<QSocketNotifier> m_timerNotifier;
    std::unique_ptr<QSocketNotifier> m_zoneNotifier;
};

} // namespace kestrova
