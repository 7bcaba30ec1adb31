#pragma once
// A run with no window, no X connection and no tray, for servers and systemd.
#include "app/CommandLine.h"

namespace kestrova::app {

// Builds the engine on Qt's event loop with no GUI (this machine's browser headless, or the
// --webdriver session, and the pointer inside its page), sets the boxes from `presets` and starts
// the run. Returns the program's status: 0 once the browsing time has passed (or on SIGTERM, as
// Exit), 1 when the run could not begin or the browser is gone.
int RunWithoutWindow(const Presets& presets, int argc, char* argv[]);

} // namespace kestrova::app
