#pragma once
// The person's input on an X11 display, dated by when it was made: the idle time of the
// MIT-SCREEN-SAVER extension reset later than our own last input, and the pointer found away from
// where our own pointer last put it (a move that our own later click hid from the idle time).
#include "platform/ActivitySource.h"
#include "platform/Pointer.h"
#include "platform/x11/X11Pointer.h"
#include "platform/x11/XDisplay.h"

#include <chrono>
#include <optional>

namespace kestrova {

class X11Activity final : public ActivitySource {
public:
    explicit X11Activity(const X11Pointer& own);
    ~X11Activity() override;
    X11Activity(const X11Activity&) = delete;
    X11Activity& operator=(const X11Activity&) = delete;

    void restart() override;
    std::optional<std::chrono::milliseconds> sinceUserInput() override;

private:
    using TimePoint = std::chrono::steady_clock::time_point;
    // Opened on first use; null when there is no display to open.
    _XDisplay* display();
    std::optional<ScreenPoint> pointerPosition();
    std::optional<TimePoint> lastInputOfAnyone(TimePoint now);

    const X11Pointer& m_own;
    DisplayConnection m_display;
    bool m_opened = false;
    bool m_hasIdleTime = false;
    TimePoint m_since{};
    std::optional<ScreenPoint> m_seen;
    std::optional<TimePoint> m_userInput;
};

} // namespace kestrova
