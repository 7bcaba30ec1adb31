#pragma once
// The screen's pointer with the browser's page let go of before each click: a page in full screen
// covers the screen, and one with the pointer locked takes every click on one spot, until the next
// site change. The click waits, briefly, until the browser has undone both.
#include "platform/AsyncBrowser.h"
#include "platform/Pointer.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace kestrova {

class PageReleasingPointer final : public Pointer {
public:
    // How long a click waits for the browser. A browser busy longer (starting, or loading a page
    // that is slow to answer) gets no click: the click is skipped, and so is every later one until
    // the browser has answered.
    static constexpr std::chrono::milliseconds kUndoLimit{250};

    // `say` gets one line when clicks begin to be skipped. A click waits `limit` at most.
    PageReleasingPointer(std::unique_ptr<Pointer> screen, AsyncBrowser& browser,
                         std::function<void(const std::string&)> say, std::chrono::milliseconds limit = kUndoLimit);
    ~PageReleasingPointer() override;
    PageReleasingPointer(const PageReleasingPointer&) = delete;
    PageReleasingPointer& operator=(const PageReleasingPointer&) = delete;

    void ensureAvailable() override { m_screen->ensureAvailable(); }
    std::optional<ScreenPoint> position() override { return m_screen->position(); }
    void moveTo(ScreenPoint p) override { m_screen->moveTo(p); }
    void leftButtonDown() override;
    // Only after a press that was made.
    void leftButtonUp() override;
    void whenCarriedOut(std::function<void(bool carried)> done) override { m_screen->whenCarriedOut(std::move(done)); }

    // For the tests and the input source: the screen's own pointer.
    Pointer& screen() { return *m_screen; }

private:
    struct Undo; // one request to the browser, shared with its worker

    std::unique_ptr<Pointer> m_screen;
    AsyncBrowser& m_browser;
    std::function<void(const std::string&)> m_say;
    std::chrono::milliseconds m_limit;
    std::shared_ptr<Undo> m_underWay; // the last request, until the browser has answered it
    bool m_pressed = false;
    bool m_toldSkipped = false;
};

} // namespace kestrova
