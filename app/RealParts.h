#pragma once
// The real parts the program is composed of: the settings file, this machine's browser or the
// WebDriver server's, the X11 pointer and the person's input on that display, standard error.
#include "app/Backends.h"

namespace kestrova::app {

// The kept WebDriver server is read from `store`, which must outlive the parts.
Parts RealParts(const SettingsStore& store);

} // namespace kestrova::app
