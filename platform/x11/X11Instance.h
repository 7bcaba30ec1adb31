#pragma once
// The claim of one Kestrova on an X display. The running one owns an X selection named for the
// user, _KESTROVA_INSTANCE_<uid>, through a small unmapped window on an X connection of its own; a
// later start finds that owner, sends it a client message asking it to bring its main window to
// the front, and ends. The X server carries the request: nothing of ours listens on any socket.
#include "platform/InstanceClaim.h"
#include "platform/x11/XDisplay.h"

#include <chrono>

namespace kestrova {

class X11Instance final : public InstanceClaim {
public:
    // Opens the display named by DISPLAY and claims the selection, or asks its owner to show its
    // window. Needs nothing of Qt, so it can be made before the application object.
    X11Instance();
    ~X11Instance() override;
    X11Instance(const X11Instance&) = delete;
    X11Instance& operator=(const X11Instance&) = delete;

    // How long a later start waits for the running one to say that its request came.
    static constexpr std::chrono::milliseconds kAnswerLimit{2000};

    std::optional<std::string> alreadyRunning() const override { return m_alreadyRunning; }
    bool runningOneAnswered() const override { return m_runningAnswered; }
    int requestSource() const override;
    bool takeShowRequest() override;
    // Asked as a pager asks it where the window manager supports that, else of the server.
    void focus(std::uintptr_t window) override;

private:
    DisplayConnection m_display;
    unsigned long m_owner = 0; // our window that owns the selection
    unsigned long m_showRequest = 0; // the client message's type
    std::optional<std::string> m_alreadyRunning;
    bool m_runningAnswered = false;

    void answer(unsigned long requester);
};

} // namespace kestrova
