#pragma once
// The holds a run keeps to, as the person chose them (remembered in the settings file beside
// "Pause while I use the computer") and as the command line sets them for one launch.
#include "app/CommandLine.h"

#include <QString>

#include <optional>
#include <string>

namespace kestrova {
class SettingsStore;
}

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
HoldChoice LoadHoldChoice(const SettingsStore& store, bool trayPresent);
// Empty once written; otherwise the store's line that says why not (the store reports it).
std::optional<QString> StoreHoldChoice(SettingsStore& store, const HoldChoice& choice);
// The choice with the command line's presets for this launch laid over it.
HoldChoice WithPresets(HoldChoice choice, const Presets& presets);

} // namespace kestrova::app
