#pragma once
// Whether the windowed program has an X display to show its windows on, and what it says when not.
#include <string>

namespace kestrova::app {

// True when the display that DISPLAY names opens, or when the toolkit was told to use another
// platform than X11 (QT_QPA_PLATFORM), whose own checks then apply.
bool WindowDisplayOpens();

// One line for standard error: which display could not be opened, and that --no-window runs
// without one.
std::string NoDisplayLine();

} // namespace kestrova::app
