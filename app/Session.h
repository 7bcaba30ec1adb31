#pragma once
// The kind of desktop session the program runs in, decided once from the environment for every
// part that cares: the choice of pointer and the watch for another program's full screen.

namespace kestrova::app {

enum class SessionKind {
    X11,
    // XTest reaches only Xwayland's own windows, and no X client learns which window is full screen.
    Wayland,
};

// Wayland when `sessionType` (XDG_SESSION_TYPE) says "wayland" or `waylandDisplay` (WAYLAND_DISPLAY)
// names a compositor's socket; either may be missing (null).
SessionKind ReadSessionKind(const char* sessionType, const char* waylandDisplay);
// The same, from this process's environment.
SessionKind SessionKindHere();

} // namespace kestrova::app
