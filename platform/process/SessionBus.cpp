#include "SessionBus.h"

#include <cstdlib>
#include <filesystem>

namespace kestrova {

bool SessionBusWouldBeStarted()
{
    // An empty address is none at all to D-Bus, which then goes on to look for the session's.
    const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (named && *named)
        return false;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return true;
    std::error_code ec;
    return !std::filesystem::is_socket(std::filesystem::path(runtime) / "bus", ec);
}

} // namespace kestrova
