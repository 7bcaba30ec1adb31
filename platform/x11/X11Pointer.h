#pragma once
// The mouse pointer of an X11 display, moved and clicked through the XTest extension.
#include "platform/Pointer.h"

#include <memory>
#include <optional>
#include <string>

struct _XDisplay; // Xlib's Display, kept out of this header so its macros reach no other file

namespace kestrova {

class X11Pointer final : public Pointer {
public:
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

private:
    struct DisplayCloser {
        void operator()(_XDisplay* display) const;
    };

    _XDisplay* display();
    void button(bool press);

    std::unique_ptr<_XDisplay, DisplayCloser> m_display;
    std::optional<std::string> m_unavailable;
    bool m_checked = false;
};

} // namespace kestrova
