#pragma once
// Whether the first use of D-Bus in this program would start a session bus of its own: on X, with
// no bus named, D-Bus launches one for the display (dbus-launch and a dbus-daemon) that outlives
// the program.

namespace kestrova {

// True when no session bus is named (DBUS_SESSION_BUS_ADDRESS unset or empty) and there is none where the
// user's session keeps one (the socket "bus" in XDG_RUNTIME_DIR), which D-Bus would use instead.
bool SessionBusWouldBeStarted();

} // namespace kestrova
