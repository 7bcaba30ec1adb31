#pragma once
// The mouse pointer of an X11 display, moved and clicked through the XTest extension.
#include "platform/Pointer.h"
#include "platform/x11/XDisplay.h"

#include <chrono>
#include <optional>
#include <string>

namespace kestrova {

class X11Pointer final : public Pointer {
public:
    // The pointer's own latest input, so that it can be told from the person's.
    struct OwnInput {
        // Where the server put the pointer after our latest move: it keeps the pointer on the
        // screen, so that may differ from the point asked for.
        std::optional<ScreenPoint> placed;
        // When the server had handled our latest move, press or release.
        std::optional<std::chrono::steady_clock::time_point> at;
    };

    X11Pointer();
    ~X11Pointer() override;
    X11Pointer(const X11Pointer&) = delete;
    X11Pointer& operator=(const X11Pointer&) = delete;

    // Opens the display named by DISPLAY and looks for XTest, once; a failure is remembered and
    // thrown again at every later call.
    void ensureAvailable() override;
    std::optional<ScreenPoint> position() override;
    void moveTo(ScreenPoint p) override;
    void leftButtonDown() override;
    void leftButtonUp() override;

    const OwnInput& ownInput() const { return m_own; }

private:
    _XDisplay* display();
    void button(bool press);

    DisplayConnection m_display;
    std::optional<std::string> m_unavailable;
    bool m_checked = false;
    OwnInput m_own;
};

} // namespace kestrova
