#include "X11Instance.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>
#include <unistd.h>

#include <chrono>

namespace kestrova {
namespace {

constexpr char kShowRequest[] = "_KESTROVA_SHOW_WINDOW";

// The owner may end between our look and our message, and our window may be hidden again before
// it gets the focus: no failure of ours. Xlib's default handler would end the program on either.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// Sends `event` to `window`'s client, done with before this returns, with errors ignored.
void SendNow(Display* d, Window window, long mask, XEvent& event)
{
    const auto previous = XSetErrorHandler(IgnoreErrors);
    XSendEvent(d, window, False, mask, &event);
    XSync(d, False);
    XSetErrorHandler(previous);
}

// The selection marks the running one and holds no data: a client that asks for its contents is
// refused at once rather than left waiting.
void Refuse(Display* d, const XSelectionRequestEvent& request)
{
    XEvent refusal{};
    refusal.xselection.type = SelectionNotify;
    refusal.xselection.requestor = request.requestor;
    refusal.xselection.selection = request.selection;
    refusal.xselection.target = request.target;
    refusal.xselection.property = None;
    refusal.xselection.time = request.time;
    SendNow(d, request.requestor, NoEventMask, refusal);
}

// Whether the running window manager lists `hint` among the EWMH hints it supports.
bool WindowManagerSupports(Display* d, const char* hint)
{
    const Atom wanted = XInternAtom(d, hint, False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_SUPPORTED", False), 0, 4096, False,
                           XA_ATOM, &type, &format, &count, &after, &data) != Success || data == nullptr)
        return false;
    bool found = false;
    if (type == XA_ATOM && format == 32) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !found; ++i)
            found = atoms[i] == wanted;
    }
    XFree(data);
    return found;
}

// Whether the owner of the selection answered our request on `own` within `limit`: a running one
// answers from its event loop, a stopped or hung one never does.
bool AnswerCame(Display* d, Window own, Atom type, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        while (XPending(d) > 0) {
            XEvent event;
            XNextEvent(d, &event);
            if (event.type == ClientMessage && event.xclient.window == own && event.xclient.message_type == type)
                return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd connection{ConnectionNumber(d), POLLIN, 0};
        ::poll(&connection, 1, static_cast<int>(left.count()));
    }
}

} // namespace

X11Instance::X11Instance()
{
    const char* name = DisplayName();
    if (name == nullptr)
        return;
    m_display = OpenDisplay(name);
    Display* d = m_display.get();
    if (d == nullptr)
        return;

    const std::string selectionName = "_KESTROVA_INSTANCE_" + std::to_string(getuid());
    const Atom selection = XInternAtom(d, selectionName.c_str(), False);
    m_showRequest = XInternAtom(d, kShowRequest, False);
    m_owner = XCreateSimpleWindow(d, DefaultRootWindow(d), -1, -1, 1, 1, 0, 0, 0);
    XStoreName(d, m_owner, "Kestrova instance");

    // Looked at and claimed with no other client in between: of two starts at once, one wins.
    XGrabServer(d);
    const Window owner = XGetSelectionOwner(d, selection);
    if (owner == None)
        XSetSelectionOwner(d, selection, m_owner, CurrentTime);
    XUngrabServer(d);
    XSync(d, False);
    if (owner == None)
        return;

    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = owner;
    event.xclient.message_type = m_showRequest;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(getpid());
    event.xclient.data.l[1] = static_cast<long>(m_owner); // where the running one answers
    // No event mask: the event goes to the client that made the window, the running Kestrova.
    SendNow(d, owner, NoEventMask, event);
    m_runningAnswered = AnswerCame(d, m_owner, m_showRequest, kAnswerLimit);
    if (m_runningAnswered)
        m_alreadyRunning = std::string("kestrova: Kestrova already runs on display ") + DisplayString(d)
                           + "; its window is brought to the front.";
    else
        m_alreadyRunning = std::string("kestrova: Kestrova already runs on display ") + DisplayString(d)
                           + " but does not answer (it may be stopped or busy); its window could not be brought "
                             "to the front.";
}

X11Instance::~X11Instance() = default;

int X11Instance::requestSource() const
{
    if (!m_display || m_alreadyRunning)
        return -1;
    return ConnectionNumber(m_display.get());
}

bool X11Instance::takeShowRequest()
{
    if (requestSource() < 0)
        return false;
    Display* d = m_display.get();
    bool asked = false;
    while (XPending(d) > 0) {
        XEvent event;
        XNextEvent(d, &event);
        if (event.type == SelectionRequest)
            Refuse(d, event.xselectionrequest);
        else if (event.type == ClientMessage && event.xclient.window == m_owner
                 && event.xclient.message_type == m_showRequest) {
            asked = true;
            answer(static_cast<Window>(event.xclient.data.l[1]));
        }
    }
    return asked;
}

// Tells the later start, at its window `requester`, that its request came: it is waiting for that.
void X11Instance::answer(unsigned long requester)
{
    if (requester == 0)
        return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<Window>(requester);
    event.xclient.message_type = m_showRequest;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(getpid());
    SendNow(m_display.get(), static_cast<Window>(requester), NoEventMask, event);
}

// Qt asks for the focus with the time of the last event it saw, which the server refuses when
// someone else took the focus since; asked again here at the server's current time.
void X11Instance::focus(std::uintptr_t window)
{
    if (!m_display)
        return;
    Display* d = m_display.get();
    const auto shown = static_cast<Window>(window);
    if (WindowManagerSupports(d, "_NET_ACTIVE_WINDOW")) {
        // As a pager asks it (source 2): window managers grant that without focus-stealing rules.
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = shown;
        event.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;
        event.xclient.data.l[1] = CurrentTime;
        SendNow(d, DefaultRootWindow(d), SubstructureRedirectMask | SubstructureNotifyMask, event);
        return;
    }
    const auto previous = XSetErrorHandler(IgnoreErrors);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(d, shown, &attributes) && attributes.map_state == IsViewable)
        XSetInputFocus(d, shown, RevertToParent, CurrentTime);
    XSync(d, False);
    XSetErrorHandler(previous);
}

} // namespace kestrova
