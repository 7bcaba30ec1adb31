#pragma once
// A pointer inside the browser's page, for a browser that is not on this display's screen: the
// cursor moves are drawn in the same reference area of 800 x 600 as on the screen, and that area
// stands for the page's viewport, scaled to its size in CSS pixels.
#include "platform/AsyncBrowser.h"
#include "platform/Browser.h"
#include "platform/Pointer.h"

#include <memory>
#include <optional>
#include <vector>

namespace kestrova {

// The reference area that cursor moves are drawn in.
inline constexpr PageSize kReferenceArea{800, 600};

// Where a point of the reference area falls in a viewport of `size`: scaled to it, and kept inside
// it as the screen keeps its pointer.
ScreenPoint InViewport(ScreenPoint p, PageSize size);

class PagePointer final : public Pointer {
public:
    // Moves and clicks go to `browser` as requests that nobody waits for, in order; moves made
    // while requests are under way go as the last of them. Each press comes after the browser has
    // undone the page's full screen and pointer lock.
    explicit PagePointer(AsyncBrowser& browser);
    ~PagePointer() override;
    PagePointer(const PagePointer&) = delete;
    PagePointer& operator=(const PagePointer&) = delete;

    // Nothing to check before the browser is up: until then moves and clicks are dropped.
    void ensureAvailable() override {}
    // The point last moved to, kept within the reference area; its centre before the first move.
    std::optional<ScreenPoint> position() override;
    void moveTo(ScreenPoint p) override;
    void leftButtonDown() override;
    void leftButtonUp() override;
    // Once the browser has answered every input made so far. Only the latest call waits: one
    // still waiting when another comes is told at once that its inputs were not carried out, so
    // that a browser that answers nothing holds no growing list.
    void whenCarriedOut(std::function<void(bool carried)> done) override;

private:
    struct Input {
        PageInput input;
        ScreenPoint at;
    };
    // What the browser's worker alone reads and writes.
    struct Worker {
        // Read once the browser is up, and kept until an input fails: the window may have changed
        // its size since, and a point scaled to the old size may lie outside the new one.
        std::optional<PageSize> viewport;
        void send(Browser& browser, const Input& input);
    };

    void add(Input input);
    void send(std::vector<Input> inputs);

    AsyncBrowser& m_browser;
    ScreenPoint m_at{kReferenceArea.width / 2, kReferenceArea.height / 2};
    std::optional<Input> m_waiting; // a move, until the requests under way have been answered
    int m_underWay = 0;
    bool m_toldFailure = false;
    bool m_lastCarried = true; // the browser carried out the last request it answered
    std::function<void(bool carried)> m_whenCarriedOut;
    std::shared_ptr<Worker> m_worker = std::make_shared<Worker>();
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kestrova
