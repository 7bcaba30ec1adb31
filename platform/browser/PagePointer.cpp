#include "PagePointer.h"

#include "platform/Failure.h"
#include "platform/StandardError.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace kestrova {

namespace {

std::int32_t Scale(std::int32_t value, std::int32_t from, std::int32_t to)
{
    const auto scaled = std::lround(static_cast<double>(value) * to / from);
    return static_cast<std::int32_t>(std::clamp<long>(scaled, 0, to - 1));
}

} // namespace

ScreenPoint InViewport(ScreenPoint p, PageSize size)
{
    return {Scale(p.x, kReferenceArea.width, size.width), Scale(p.y, kReferenceArea.height, size.height)};
}

PagePointer::PagePointer(AsyncBrowser& browser) : m_browser(browser) {}

PagePointer::~PagePointer() { *m_alive = false; }

std::optional<ScreenPoint> PagePointer::position()
{
    return ScreenPoint{std::clamp(m_at.x, 0, kReferenceArea.width - 1), std::clamp(m_at.y, 0, kReferenceArea.height - 1)};
}

void PagePointer::moveTo(ScreenPoint p)
{
    m_at = p;
    add({PageInput::Move, p});
}

void PagePointer::leftButtonDown() { add({PageInput::Press, m_at}); }

void PagePointer::leftButtonUp() { add({PageInput::Release, m_at}); }

void PagePointer::add(Input input)
{
    // Only where the pointer ends up counts of moves that nobody saw: while requests are under way,
    // a move waits, and a later one takes its place.
    if (input.input == PageInput::Move && m_underWay > 0) {
        m_waiting = input;
        return;
    }
    // A press or a release goes at once, after the move that came before it, so that a site
    // change asked for after it cannot come first.
    std::vector<Input> inputs;
    if (m_waiting)
        inputs.push_back(*m_waiting);
    m_waiting.reset();
    inputs.push_back(input);
    send(std::move(inputs));
}

// An input that fails with a viewport read earlier is sent once more, scaled to the viewport read
// again; one that fails even so leaves the viewport to be read at the next input.
void PagePointer::Worker::send(Browser& browser, const Input& input)
{
    const bool readEarlier = viewport.has_value();
    if (!readEarlier)
        viewport = browser.viewportSize();
    const auto sendScaled = [&] {
        const ScreenPoint at = InViewport(input.at, *viewport);
        browser.pagePointer(input.input, at.x, at.y);
    };
    try {
        sendScaled();
        return;
    } catch (const BrowserGone&) {
        throw;
    } catch (const Failure&) {
        viewport.reset();
        if (!readEarlier)
            throw;
    }
    viewport = browser.viewportSize();
    try {
        sendScaled();
    } catch (const Failure&) {
        viewport.reset();
        throw;
    }
}

void PagePointer::whenCarriedOut(std::function<void(bool carried)> done)
{
    if (m_underWay == 0 && !m_waiting) {
        done(m_lastCarried);
        return;
    }
    if (auto earlier = std::exchange(m_whenCarriedOut, std::move(done)))
        earlier(false);
}

void PagePointer::send(std::vector<Input> inputs)
{
    ++m_underWay;
    auto carried = std::make_shared<bool>(false);
    m_browser.request(
        [worker = m_worker, inputs = std::move(inputs), carried](Browser& browser) {
            // Never the reason a browser starts: until a site change has started it, the
            // pointer's input goes nowhere.
            if (!browser.created())
                return;
            for (const Input& input : inputs) {
                // A blind click lands where it is aimed only on the page as the person sees it.
                if (input.input == PageInput::Press)
                    browser.undoPageCapture();
                worker->send(browser, input);
            }
            *carried = true;
        },
        [this, alive = m_alive, carried](std::exception_ptr failure) {
            if (!*alive)
                return;
            --m_underWay;
            m_lastCarried = *carried;
            if (failure && !m_toldFailure) {
                // Said once: a move that is lost is no matter, but the person should learn why
                // none arrive.
                try {
                    std::rethrow_exception(failure);
                } catch (const std::exception& error) {
                    m_toldFailure = true;
                    SayOnStandardError(std::string("Kestrova could not move the pointer inside the browser's page: ")
                                       + error.what());
                }
            }
            if (m_underWay == 0 && m_waiting) {
                const Input waiting = *m_waiting;
                m_waiting.reset();
                send({waiting});
            } else if (m_underWay == 0 && m_whenCarriedOut) {
                std::exchange(m_whenCarriedOut, nullptr)(m_lastCarried);
            }
        });
}

} // namespace kestrova
