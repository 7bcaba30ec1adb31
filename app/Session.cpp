#include "Session.h"

#include <cstdlib>
#include <string_view>

namespace kestrova::app {

SessionKind ReadSessionKind(const char* sessionType, const char* waylandDisplay)
{
    // A terminal of a Wayland desktop started without a login manager has no XDG_SESSION_TYPE,
    // but its clients find the compositor through WAYLAND_DISPLAY.
    const bool wayland =
        (sessionType && std::string_view(sessionType) == "wayland") || (waylandDisplay && *waylandDisplay);
    return wayland ? SessionKind::Wayland : SessionKind::X11;
}

SessionKind SessionKindHere()
{
    return ReadSessionKind(std::getenv("XDG_SESSION_TYPE"), std::getenv("WAYLAND_DISPLAY"));
}

} // namespace kestrova::app
