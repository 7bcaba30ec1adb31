#include "SingleInstance.h"

#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace kestrova::app {
namespace {

constexpr char kShowRequest[] = "_KESTROVA_SHOW_WINDOW";

// Asking for the focus of our window once it is shown: 20 tries, 50 ms apart.
constexpr int kFocusTries = 20;
constexpr std::chrono::milliseconds kFocusTryEvery{50};

// The owner may end between our look and our message, and our window may be hidden again before
// it gets the focus: no failure of ours. Xlib's default handler would end the program on either.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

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

} // namespace

void SingleInstance::DisplayCloser::operator()(_XDisplay* display) const { XCloseDisplay(display); }

SingleInstance::SingleInstance()
{
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0')
        return;
    m_display.reset(XOpenDisplay(name));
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
    Window owner = XGetSelectionOwner(d, selection);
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
    const auto previous = XSetErrorHandler(IgnoreErrors);
    // No event mask: the event goes to the client that made the window, the running Kestrova.
    XSendEvent(d, owner, False, NoEventMask, &event);
    XSync(d, False);
    XSetErrorHandler(previous);
    m_alreadyRunning = QStringLiteral("kestrova: Kestrova already runs on display %1; its window is brought to the front.")
                           .arg(QString::fromLocal8Bit(DisplayString(d)));
}

SingleInstance::~SingleInstance() = default;

void SingleInstance::showOnRequest(QWidget& window)
{
    if (!m_display || m_alreadyRunning)
        return;
    m_window = &window;
    m_notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(m_display.get()), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { handleEvents(); });
    // A request that came before the window existed may wait in Xlib's queue already.
    handleEvents();
}

void SingleInstance::handleEvents()
{
    Display* d = m_display.get();
    while (XPending(d) > 0) {
        XEvent event;
        XNextEvent(d, &event);
        if (event.type == SelectionRequest) {
            // The selection marks the running one and holds no data: a client that asks for its
            // contents is refused at once rather than left waiting.
            const XSelectionRequestEvent& request = event.xselectionrequest;
            XEvent refusal{};
            refusal.xselection.type = SelectionNotify;
            refusal.xselection.requestor = request.requestor;
            refusal.xselection.selection = request.selection;
            refusal.xselection.target = request.target;
            refusal.xselection.property = None;
            refusal.xselection.time = request.time;
            const auto previous = XSetErrorHandler(IgnoreErrors);
            XSendEvent(d, request.requestor, False, NoEventMask, &refusal);
            XSync(d, False);
            XSetErrorHandler(previous);
            continue;
        }
        if (event.type != ClientMessage || event.xclient.window != m_owner
            || event.xclient.message_type != m_showRequest)
            continue;
        m_window->showNormal();
        m_window->raise();
        m_window->activateWindow();
        focusWhenShown(kFocusTries);
    }
}

// Qt asks for the focus with the time of the last event it saw, which the server refuses when
// someone else took the focus since; asked again here at the server's current time, once the
// window is on the screen.
void SingleInstance::focusWhenShown(int triesLeft)
{
    QWindow* shown = m_window->windowHandle();
    if (shown == nullptr || !shown->isExposed()) {
        if (triesLeft > 0)
            QTimer::singleShot(kFocusTryEvery, m_notifier.get(), [this, triesLeft] { focusWhenShown(triesLeft - 1); });
        return;
    }
    Display* d = m_display.get();
    const Window window = static_cast<Window>(shown->winId());
    const Window root = DefaultRootWindow(d);
    const auto previous = XSetErrorHandler(IgnoreErrors);
    if (WindowManagerSupports(d, "_NET_ACTIVE_WINDOW")) {
        // As a pager asks it (source 2): window managers grant that without focus-stealing rules.
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    } else {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(d, window, &attributes) && attributes.map_state == IsViewable)
            XSetInputFocus(d, window, RevertToParent, CurrentTime);
    }
    XSync(d, False);
    XSetErrorHandler(previous);
}

} // namespace kestrova::app
