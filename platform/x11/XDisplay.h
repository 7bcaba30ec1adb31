#pragma once
// What each of our X connections does alike: finding the display that DISPLAY names, opening a
// connection of its own to it and closing it, and reading where the pointer is.
#include "platform/Pointer.h"

#include <memory>
#include <optional>

struct _XDisplay; // Xlib's Display, kept out of this header so its macros reach no other file

namespace kestrova {

struct DisplayCloser {
    void operator()(_XDisplay* display) const;
};
using DisplayConnection = std::unique_ptr<_XDisplay, DisplayCloser>;

// The value of DISPLAY; null when it is unset or empty (as in a Wayland session without X11).
const char* DisplayName();

// A connection of its own to the display `name`; null when it cannot be opened.
DisplayConnection OpenDisplay(const char* name);

// Where the pointer is on the default screen; empty when it is on another screen of the display.
std::optional<ScreenPoint> PointerOnRoot(_XDisplay* display);

} // namespace kestrova
