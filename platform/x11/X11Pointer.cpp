#include "X11Pointer.h"

#include "platform/Failure.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace kestrova {

namespace {

constexpr unsigned kLeftButton = 1;

std::string Unavailable(const std::string& why)
{
    return "The mouse pointer cannot be moved on this display: " + why + ".";
}

// X carries coordinates as 16-bit values; the server keeps the pointer on the screen anyway.
int ToProtocol(std::int32_t v)
{
    return std::clamp<std::int32_t>(v, std::numeric_limits<std::int16_t>::min(),
                                    std::numeric_limits<std::int16_t>::max());
}

} // namespace

X11Pointer::X11Pointer() = default;
X11Pointer::~X11Pointer() = default;

void X11Pointer::ensureAvailable()
{
    if (!m_checked) {
        m_checked = true;
        const char* name = DisplayName();
        if (name == nullptr) {
            m_unavailable = Unavailable("no X display is set (DISPLAY is empty, as in a Wayland session "
                                        "without X11 support)");
        } else {
            // The windows have their own connection; this one is the pointer's alone.
            m_display = OpenDisplay(name);
            int event = 0, error = 0, major = 0, minor = 0;
            if (!m_display) {
                m_unavailable = Unavailable(std::string("the X display \"") + name + "\" cannot be opened");
            } else if (!XTestQueryExtension(m_display.get(), &event, &error, &major, &minor)) {
                m_unavailable = Unavailable(std::string("the X display \"") + name
                                            + "\" has no XTest extension for simulated input");
                m_display.reset();
            }
        }
    }
    if (m_unavailable)
        throw Failure(*m_unavailable);
}

_XDisplay* X11Pointer::display()
{
    ensureAvailable();
    return m_display.get();
}

std::optional<ScreenPoint> X11Pointer::position()
{
    // Empty when the pointer is on another screen of the display: there is no position on ours.
    return PointerOnRoot(display());
}

void X11Pointer::moveTo(ScreenPoint p)
{
    Display* d = display();
    if (!XTestFakeMotionEvent(d, DefaultScreen(d), ToProtocol(p.x), ToProtocol(p.y), CurrentTime))
        throw Failure("The X server refused to move the mouse pointer.");
    // Processed before we go on, so that the next request, ours or anybody's, sees the new position.
    XSync(d, False);
    m_own.at = std::chrono::steady_clock::now();
    m_own.placed = position();
}

void X11Pointer::leftButtonDown() { button(true); }
void X11Pointer::leftButtonUp() { button(false); }

void X11Pointer::button(bool press)
{
    Display* d = display();
    if (!XTestFakeButtonEvent(d, kLeftButton, press ? True : False, CurrentTime))
        throw Failure(std::string("The X server refused to ") + (press ? "press" : "release")
                      + " the left mouse button.");
    // Sent at once: a press and a release held back together would reach the window as one burst.
    XSync(d, False);
    m_own.at = std::chrono::steady_clock::now();
}

} // namespace kestrova
