#pragma once
// "Pause while I use the computer", on by default: the main window's check box, started from the
// settings store and written back there each time the person changes it.
#include <string_view>

class QCheckBox;

namespace kestrova {
class SettingsStore;
}

namespace kestrova::ui {

// The check box's name in the main window.
inline constexpr std::string_view kPauseWhileUsed = "chkPauseWhileUsed";

// Starts `box` from the store and keeps there each change the person makes by a click or a key (a
// change made by the program, such as a command-line preset, holds for this launch only); the box
// follows the setting when it is changed elsewhere. A change that cannot be written is told in the
// box's tooltip (the store says it once on standard error); it holds until the program ends.
void KeepPauseSetting(SettingsStore& store, QCheckBox& box);

} // namespace kestrova::ui
