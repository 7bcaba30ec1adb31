#include "XDisplay.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace kestrova {

void DisplayCloser::operator()(_XDisplay* display) const { XCloseDisplay(display); }

const char* DisplayName()
{
    const char* name = std::getenv("DISPLAY");
    return name != nullptr && *name != '\0' ? name : nullptr;
}

DisplayConnection OpenDisplay(const char* name) { return DisplayConnection(XOpenDisplay(name)); }

std::optional<ScreenPoint> PointerOnRoot(_XDisplay* display)
{
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned mask = 0;
    if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &winX, &winY, &mask))
        return std::nullopt;
    return ScreenPoint{rootX, rootY};
}

} // namespace kestrova
