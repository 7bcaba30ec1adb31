#pragma once
// The real parts the program is composed of: the settings file, this machine's browser or the
// WebDriver server's, the X11 pointer and the person's input on that display, standard error.
#include "app/Backends.h"

namespace kestrova::app {

Parts RealParts();

} // namespace kestrova::app
