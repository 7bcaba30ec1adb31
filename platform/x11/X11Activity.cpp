#include "X11Activity.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <algorithm>
#include <memory>

namespace kestrova {
namespace {

using namespace std::chrono_literals;

// The server's idle time and our own clock are read at slightly different moments: input this
// close after our own, or after the restart, is taken as ours, or as the click that started it.
constexpr auto kSlack = 100ms;

bool operator==(const ScreenPoint& a, const ScreenPoint& b) { return a.x == b.x && a.y == b.y; }

} // namespace

X11Activity::X11Activity(const X11Pointer& own) : m_own(own) {}
X11Activity::~X11Activity() = default;

_XDisplay* X11Activity::display()
{
    if (!m_opened) {
        m_opened = true;
        // The pointer's own connection says why when there is no display; here it only means no input.
        if (const char* name = DisplayName())
            m_display = OpenDisplay(name);
        int event = 0, error = 0;
        m_hasIdleTime = m_display && XScreenSaverQueryExtension(m_display.get(), &event, &error);
    }
    return m_display.get();
}

void X11Activity::restart()
{
    m_since = std::chrono::steady_clock::now();
    m_userInput.reset();
    m_seen = pointerPosition();
}

std::optional<std::chrono::milliseconds> X11Activity::sinceUserInput()
{
    // Read before asking the server, so that the time of the last input worked out from the idle
    // time is never later than the true one, and our own input is never taken for the person's.
    const TimePoint now = std::chrono::steady_clock::now();
    const X11Pointer::OwnInput& own = m_own.ownInput();

    const auto last = lastInputOfAnyone(now);
    const auto at = pointerPosition();
    const auto noted = [this](TimePoint when) {
        if (!m_userInput || when > *m_userInput)
            m_userInput = when;
    };

    // Input later than our own latest is the person's, made when the server says.
    if (last && *last > m_since + kSlack && (!own.at || *last > *own.at + kSlack))
        noted(*last);
    // The pointer taken away from where we put it, though our own later input (a click) hides the
    // move from the idle time: the move came no later than the last input of anyone, and is dated
    // then, not now. Without the idle time, now is all there is to go by.
    if (at && m_seen && !(*at == *m_seen) && !(own.placed && *at == *own.placed))
        noted(last ? std::max(*last, m_since) : now);
    if (at)
        m_seen = at;

    if (!m_userInput)
        return std::nullopt;
    return std::chrono::duration_cast<std::chrono::milliseconds>(now - *m_userInput);
}

std::optional<ScreenPoint> X11Activity::pointerPosition()
{
    Display* d = display();
    if (d == nullptr)
        return std::nullopt;
    return PointerOnRoot(d);
}

// Any input the server has seen, from any client or device, ours included.
std::optional<X11Activity::TimePoint> X11Activity::lastInputOfAnyone(TimePoint now)
{
    Display* d = display();
    if (d == nullptr || !m_hasIdleTime)
        return std::nullopt;
    const std::unique_ptr<XScreenSaverInfo, int (*)(void*)> info(XScreenSaverAllocInfo(), XFree);
    if (!info || !XScreenSaverQueryInfo(d, DefaultRootWindow(d), info.get()))
        return std::nullopt;
    return now - std::chrono::milliseconds(info->idle);
}

} // namespace kestrova
