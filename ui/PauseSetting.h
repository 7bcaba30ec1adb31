#pragma once
// "Pause while I use the computer", on by default: the main window's check box, started from the
// settings file (QSettings under the organisation and application names the program sets, that
// is ~/.config/kestrova/kestrova.conf) and written back there each time the person changes it.
#include <QString>

#include <optional>
#include <string_view>

class QCheckBox;

namespace kestrova::ui {

// The check box's name in the main window.
inline constexpr std::string_view kPauseWhileUsed = "chkPauseWhileUsed";

bool LoadPauseWhileUserActive();
// Empty once written; otherwise one line that says which file could not be written.
std::optional<QString> StorePauseWhileUserActive(bool on);

// Starts `box` from the settings file and writes there each change the person makes by a click or
// a key (a change made by the program, such as a command-line preset, holds for this launch only).
// The first change that cannot be written is told once, on standard error and in the box's tooltip;
// the setting then holds until the program ends.
void KeepPauseSetting(QCheckBox& box);

} // namespace kestrova::ui
