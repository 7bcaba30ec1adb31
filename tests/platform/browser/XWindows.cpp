#include "XWindows.h"

#include <memory>
#include <stdexcept>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace kestrova::test {

namespace {

struct CloseDisplay {
    void operator()(Display* d) const { XCloseDisplay(d); }
};
using DisplayPtr = std::unique_ptr<Display, CloseDisplay>;

// A window may go between the listing of the tree and the questions about it; the answer for it is
// then a BadWindow error, which must not end the test as Xlib's default handler would.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

DisplayPtr Open()
{
    XSetErrorHandler(&IgnoreError);
    DisplayPtr display(XOpenDisplay(nullptr));
    if (!display)
        throw std::runtime_error("cannot open the X display");
    return display;
}

} // namespace

std::vector<unsigned long> TopLevelWindows(const std::string& windowClass)
{
    const auto display = Open();
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<unsigned long> found;
    if (!XQueryTree(display.get(), DefaultRootWindow(display.get()), &root, &parent, &children, &count))
        return found;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display.get(), children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        XClassHint hint{};
        // Asked of a window that may already be gone: a failed answer leaves the hint empty.
        if (XGetClassHint(display.get(), children[i], &hint)) {
            if (hint.res_class && windowClass == hint.res_class)
                found.push_back(children[i]);
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
    }
    if (children)
        XFree(children);
    return found;
}

void CloseAsUser(unsigned long window)
{
    const auto display = Open();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display.get(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display.get(), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display.get(), window, False, NoEventMask, &event);
    XFlush(display.get());
}

void ClickInside(unsigned long window)
{
    const auto display = Open();
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display.get(), window, &attributes))
        return;
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display.get(), window, DefaultRootWindow(display.get()), attributes.width / 2,
                          attributes.height / 2, &x, &y, &child);
    XTestFakeMotionEvent(display.get(), -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display.get(), 1, True, CurrentTime);
    XTestFakeButtonEvent(display.get(), 1, False, CurrentTime);
    XSync(display.get(), False);
}

} // namespace kestrova::test
