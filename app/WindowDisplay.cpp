#include "WindowDisplay.h"

#include "platform/x11/XDisplay.h"

#include <cstdlib>
#include <string_view>

namespace kestrova::app {

bool WindowDisplayOpens()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && std::string_view(platform).substr(0, 3) != "xcb")
        return true;
    const char* name = DisplayName();
    return name != nullptr && OpenDisplay(name) != nullptr;
}

std::string NoDisplayLine()
{
    const char* name = DisplayName();
    const std::string which = name ? "the X display \"" + std::string(name) + "\" could not be opened"
                                   : "no X display is named (DISPLAY is not set)";
    return "kestrova: " + which + "; kestrova --no-window runs without one.";
}

} // namespace kestrova::app
