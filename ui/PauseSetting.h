#pragma once
// "Pause while I use the computer", on by default: the main window's check box, which keeps its
// state in the settings store (ui/KeptControl) and which the tray's entry follows.
#include <string_view>

namespace kestrova::ui {

// The check box's name in the main window.
inline constexpr std::string_view kPauseWhileUsed = "chkPauseWhileUsed";

} // namespace kestrova::ui
