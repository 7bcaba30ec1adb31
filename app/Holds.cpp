#include "Holds.h"

#include "platform/StandardError.h"
#include "platform/dbus/UPowerBattery.h"
#include "platform/eventloop/ClockJumpWatch.h"
#include "platform/x11/FullscreenWatch.h"
#include "platform/x11/OurWindows.h"
#include "timing/ActiveHoursHold.h"

#include <QSocketNotifier>

namespace kestrova::app {

RunHolds::RunHolds(const HoldChoice& choice, Scheduler& scheduler, bool windowed, SessionKind session)
{
    if (choice.keepActiveHours && !choice.activeHours.empty()) {
        m_hours = std::make_unique<ActiveHoursHold>(ActiveHours::parse(choice.activeHours), m_wall, scheduler);
        // The schedule's task counts on the run's clock, which neither a set clock nor a suspend moves.
        m_clockJumps = std::make_unique<ClockJumpWatch>([this] { m_hours->refresh(); });
    }
    if (choice.pauseOnBattery)
        m_battery = std::make_unique<UPowerBattery>();
    if (!choice.pauseWhenFullScreen || !windowed)
        return;
    if (session == SessionKind::Wayland) {
        SayOnStandardError("on Wayland Kestrova cannot tell whether another program is full screen; it runs as if "
                           "none were.");
        return;
    }
    // The run's own browser going full screen (a page may ask it to) must not hold the run.
    m_fullScreen = std::make_unique<FullscreenWatch>(WindowsOfThisProcessTree());
    if (m_fullScreen->fd() >= 0) {
        m_fullScreenEvents = std::make_unique<QSocketNotifier>(m_fullScreen->fd(), QSocketNotifier::Read);
        QObject::connect(m_fullScreenEvents.get(), &QSocketNotifier::activated, m_fullScreenEvents.get(),
                         [this] { m_fullScreen->dispatch(); });
    }
}

RunHolds::~RunHolds() = default;

std::vector<HoldSource*> RunHolds::sources() const
{
    std::vector<HoldSource*> sources;
    for (HoldSource* source : {static_cast<HoldSource*>(m_hours.get()), static_cast<HoldSource*>(m_battery.get()),
                               static_cast<HoldSource*>(m_fullScreen.get())})
        if (source)
            sources.push_back(source);
    return sources;
}

} // namespace kestrova::app
