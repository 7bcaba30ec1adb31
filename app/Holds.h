#pragma once
// The holds a run keeps to, as the person chose them (remembered in the settings file beside
// "Pause while I use the computer") and as the command line sets them for one launch, and the
// hold sources built from that choice.
#include "app/CommandLine.h"
#include "platform/HoldSource.h"
#include "platform/Scheduler.h"
#include "platform/SystemWallClock.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QSocketNotifier;

namespace kestrova {
class ActiveHoursHold;
class ClockJumpWatch;
class FullscreenWatch;
class UPowerBattery;
} // namespace kestrova

namespace kestrova::app {

struct HoldChoice {
    bool keepActiveHours = false;
    std::string activeHours; // canonical text; kept while the switch is off
    bool pauseOnBattery = false;
    bool pauseWhenFullScreen = false;

    bool operator==(const HoldChoice&) const = default;
};

// From the settings file; "Pause while another program is full screen" is on by default only
// where a tray is present. A schedule that no longer parses is kept off.
HoldChoice LoadHoldChoice(bool trayPresent);
// Empty once written; otherwise one line that says which file could not be written.
std::optional<QString> StoreHoldChoice(const HoldChoice& choice);
// The choice with the command line's presets for this launch laid over it.
HoldChoice WithPresets(HoldChoice choice, const Presets& presets);

// The hold sources of a choice, on the run's scheduler, with their watches on Qt's event loop.
// Hand `sources()` to the engine, and take them back before this goes.
class RunHolds {
public:
    // `windowed`: a run with a window on an X session may watch full-screen programs; `say` gets
    // the one line that tells why it cannot.
    RunHolds(const HoldChoice& choice, Scheduler& scheduler, bool windowed, const char* sessionType,
             const std::function<void(const QString&)>& say);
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
