#include "FullscreenWatch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <unistd.h>

#include <vector>

namespace kestrova {
namespace {

// A window may be gone by the time we ask about it: no failure of ours. Xlib's default handler
// would end the program.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// Xlib's error handler is the process's: it is ours only for the length of our own requests.
class QuietErrors {
public:
    explicit QuietErrors(Display* d) : m_display(d), m_previous(XSetErrorHandler(IgnoreErrors)) {}
    ~QuietErrors()
    {
        XSync(m_display, False);
        XSetErrorHandler(m_previous);
    }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

private:
    Display* m_display;
    int (*m_previous)(Display*, XErrorEvent*);
};

Atom Named(Display* d, const char* name) { return XInternAtom(d, name, False); }

// The 32-bit items of `window`'s property `name` of `type`; empty when it has none, or is gone.
std::vector<unsigned long> Items(Display* d, Window window, const char* name, Atom type)
{
    const QuietErrors quiet(d);
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(d, window, Named(d, name), 0, 1024, False, type, &actual, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        // Xlib hands 32-bit items as longs.
        if (actual == type && format == 32)
            items.assign(reinterpret_cast<const unsigned long*>(data), reinterpret_cast<const unsigned long*>(data) + count);
        XFree(data);
    }
    return items;
}

unsigned long OneWindow(Display* d, Window window, const char* name)
{
    const auto items = Items(d, window, name, XA_WINDOW);
    return items.empty() ? 0 : items.front();
}

} // namespace

FullscreenWatch::FullscreenWatch(OurWindow ours) : m_ours(std::move(ours))
{
    if (!m_ours)
        m_ours = [this](unsigned long window) { return ownedByThisProcess(window); };
    const char* name = DisplayName();
    m_display = name != nullptr ? OpenDisplay(name) : nullptr;
    if (!m_display) {
        m_note = "there is no X display to tell whether another program is full screen";
        return;
    }
    Display* d = m_display.get();
    m_root = DefaultRootWindow(d);
    // Events first, then the first reading: a change between the two is not lost.
    XSelectInput(d, m_root, PropertyChangeMask);
    reread();
    // The reading's round trips may have brought events into Xlib's queue, where no watch of the
    // descriptor would see them.
    dispatch();
}

FullscreenWatch::~FullscreenWatch() = default;

int FullscreenWatch::fd() const { return m_display ? ConnectionNumber(m_display.get()) : -1; }

void FullscreenWatch::dispatch()
{
    if (!m_display)
        return;
    Display* d = m_display.get();
    const Atom active = Named(d, "_NET_ACTIVE_WINDOW"), check = Named(d, "_NET_SUPPORTING_WM_CHECK"),
               state = Named(d, "_NET_WM_STATE");
    // A reading makes round trips, during which further events may be queued in Xlib, where the
    // event loop's watch of the descriptor would not see them: the queue is emptied to the end.
    while (XPending(d) > 0) {
        bool changed = false;
        while (XPending(d) > 0) {
            XEvent event;
            XNextEvent(d, &event);
            if (event.type != PropertyNotify)
                continue;
            const auto& property = event.xproperty;
            changed |= property.window == m_root && (property.atom == active || property.atom == check);
            changed |= property.window == m_watched && property.atom == state;
        }
        if (changed)
            reread();
    }
}

bool FullscreenWatch::ownedByThisProcess(unsigned long window) const
{
    const auto pid = Items(m_display.get(), window, "_NET_WM_PID", XA_CARDINAL);
    return !pid.empty() && pid.front() == static_cast<unsigned long>(::getpid());
}

// As EWMH has it: the root names a window, and that window names itself.
bool FullscreenWatch::windowManagerRuns() const
{
    Display* d = m_display.get();
    const unsigned long check = OneWindow(d, m_root, "_NET_SUPPORTING_WM_CHECK");
    return check != 0 && OneWindow(d, check, "_NET_SUPPORTING_WM_CHECK") == check;
}

void FullscreenWatch::follow(unsigned long window)
{
    if (window == m_watched)
        return;
    Display* d = m_display.get();
    const QuietErrors quiet(d);
    // Our mask on a window is our connection's alone: the window's owner keeps its own.
    if (m_watched != 0)
        XSelectInput(d, m_watched, NoEventMask);
    if (window != 0)
        XSelectInput(d, window, PropertyChangeMask);
    m_watched = window;
}

void FullscreenWatch::reread()
{
    Display* d = m_display.get();
    const bool wasHolding = m_holding;
    const auto wasNote = m_note;
    bool holding = false;
    if (!windowManagerRuns()) {
        m_note = "no window manager tells which window is active, so a full-screen program cannot be told";
        follow(0);
    } else {
        m_note.reset();
        const unsigned long active = OneWindow(d, m_root, "_NET_ACTIVE_WINDOW");
        follow(active);
        if (active != 0 && !m_ours(active)) {
            const Atom fullscreen = Named(d, "_NET_WM_STATE_FULLSCREEN");
            for (const unsigned long atom : Items(d, active, "_NET_WM_STATE", XA_ATOM))
                holding |= atom == fullscreen;
        }
    }
    m_holding = holding;
    if (m_holding != wasHolding || m_note != wasNote)
        tellChanged();
}

} // namespace kestrova
