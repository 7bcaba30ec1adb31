#pragma once
// The hold sources built from the person's choice of holds, with their watches on Qt's event loop.
#include "app/HoldChoice.h"
#include "app/Session.h"
#include "platform/HoldSource.h"
#include "platform/Scheduler.h"
#include "platform/SystemWallClock.h"

#include <memory>
#include <vector>

class QSocketNotifier;

namespace kestrova {
class ActiveHoursHold;
class ClockJumpWatch;
class FullscreenWatch;
class UPowerBattery;
} // namespace kestrova

namespace kestrova::app {

// The hold sources of a choice, on the run's scheduler, with their watches on Qt's event loop.
// Hand `sources()` to the engine, and take them back before this goes.
class RunHolds {
public:
    // `windowed`: a run with a window on an X session may watch full-screen programs; on Wayland
    // one line on standard error tells why it cannot.
    RunHolds(const HoldChoice& choice, Scheduler& scheduler, bool windowed, SessionKind session);
    ~RunHolds();
    RunHolds(const RunHolds&) = delete;
    RunHolds& operator=(const RunHolds&) = delete;

    std::vector<HoldSource*> sources() const;

private:
    SystemWallClock m_wall;
    std::unique_ptr<ActiveHoursHold> m_hours;
    std::unique_ptr<ClockJumpWatch> m_clockJumps;
    std::unique_ptr<UPowerBattery> m_battery;
    std::unique_ptr<FullscreenWatch> m_fullScreen;
    std::unique_ptr<QSocketNotifier> m_fullScreenEvents;
};

} // namespace kestrova::app
