#pragma once
// The hold of a presentation: it holds while the active window (_NET_ACTIVE_WINDOW) belongs to
// another program and is full screen (_NET_WM_STATE_FULLSCREEN). It learns of changes from the X
// server's PropertyNotify events on the root window and on the active window, read on an X
// connection of its own whenever its file descriptor is readable; it never asks on a timer.
// With no X display, or no window manager that names the active window, it says once that it
// cannot know and never holds.
#include "platform/HoldSource.h"
#include "platform/x11/XDisplay.h"

#include <functional>

namespace kestrova {

class FullscreenWatch final : public HoldSource {
public:
    // Whether an X window is one of ours, which never holds the run.
    using OurWindow = std::function<bool(unsigned long window)>;

    // Opens the display named by DISPLAY. By default ours are the windows whose _NET_WM_PID is
    // this process.
    explicit FullscreenWatch(OurWindow ours = {});
    ~FullscreenWatch() override;
    FullscreenWatch(const FullscreenWatch&) = delete;
    FullscreenWatch& operator=(const FullscreenWatch&) = delete;

    bool holding() const override { return m_holding; }
    std::string name() const override { return "another program is full screen"; }
    std::optional<std::string> note() const override { return m_note; }

    // The X connection, for the event loop to watch; -1 with no display.
    int fd() const;
    // Takes what the X server sent; for the event loop to call whenever fd() is readable.
    void dispatch();

private:
    DisplayConnection m_display;
    OurWindow m_ours;
    unsigned long m_root = 0;
    unsigned long m_watched = 0; // the active window whose properties we follow
    bool m_holding = false;
    std::optional<std::string> m_note;

    bool ownedByThisProcess(unsigned long window) const;
    bool windowManagerRuns() const;
    void follow(unsigned long window);
    void reread();
};

} // namespace kestrova
