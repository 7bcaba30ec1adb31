#include "PageReleasingPointer.h"

#include <condition_variable>
#include <exception>
#include <mutex>

namespace kestrova {

struct PageReleasingPointer::Undo {
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    std::string failure; // empty when the page was let go of

    void finish(std::string why)
    {
        {
            std::lock_guard lock(mutex);
            done = true;
            failure = std::move(why);
        }
        answered.notify_all();
    }
};

PageReleasingPointer::PageReleasingPointer(std::unique_ptr<Pointer> screen, AsyncBrowser& browser,
                                           std::function<void(const std::string&)> say,
                                           std::chrono::milliseconds limit)
    : m_screen(std::move(screen)), m_browser(browser), m_say(std::move(say)), m_limit(limit)
{
}

PageReleasingPointer::~PageReleasingPointer() = default;

void PageReleasingPointer::leftButtonDown()
{
    m_pressed = false;
    std::string why;
    if (m_underWay) {
        std::unique_lock lock(m_underWay->mutex);
        if (!m_underWay->done)
            why = "the browser has not answered an earlier one";
    }
    if (why.empty()) {
        auto undo = std::make_shared<Undo>();
        m_underWay = undo;
        // The answer is waited for here, on the caller's thread, which the scheduler's answer
        // would reach only after the click: the worker itself says when it is done.
        m_browser.request(
            [undo](Browser& browser) {
                try {
                    if (browser.created())
                        browser.undoPageCapture();
                    undo->finish({});
                } catch (const BrowserGone&) {
                    undo->finish({}); // a browser that is gone holds no page
                } catch (const std::exception& failure) {
                    undo->finish(failure.what());
                }
            },
            [](std::exception_ptr) {});
        std::unique_lock lock(undo->mutex);
        if (!undo->answered.wait_for(lock, m_limit, [&] { return undo->done; }))
            why = "the browser did not answer within " + std::to_string(m_limit.count()) + " ms";
        else
            why = undo->failure;
    }
    if (!why.empty()) {
        if (!m_toldSkipped && m_say)
            m_say("A click was skipped: the page's full screen and pointer lock could not be undone first ("
                  + why + ").");
        m_toldSkipped = true;
        return;
    }
    m_toldSkipped = false;
    m_screen->leftButtonDown();
    m_pressed = true;
}

void PageReleasingPointer::leftButtonUp()
{
    if (!m_pressed)
        return;
    m_pressed = false;
    m_screen->leftButtonUp();
}

} // namespace kestrova
