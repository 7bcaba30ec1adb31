#include "PageVisit.h"

#include "platform/Browser.h"
#include "platform/Failure.h"
#include "platform/ShownValue.h"
#include "sites/LinkChoice.h"
#include "timing/DiceDraws.h"
#include "timing/Dwell.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace kestrova {
namespace {

// The wheel turns where a reader's hand rests: well inside the page, not on its edges.
constexpr double kWheelLow = 0.25;
constexpr double kWheelHigh = 0.75;
// A person stops on the link a moment before pressing.
constexpr double kShortestAim = 60;
constexpr double kLongestAim = 180;

bool InViewVertically(const PageBox& box, const PageSize& viewport)
{
    return box.y >= 0 && box.y + box.height <= viewport.height;
}

} // namespace

PageVisit::PageVisit(Scheduler& scheduler, Dice& dice, AsyncBrowser& browser, Hooks hooks)
    : m_scheduler(scheduler), m_dice(dice), m_browser(browser), m_hooks(std::move(hooks))
{
}

PageVisit::~PageVisit() { m_scheduler.cancel(m_task); }

void PageVisit::Begin(double medianSeconds, const std::string& siteAddress)
{
    End();
    m_active = true;
    m_medianSeconds = medianSeconds;
    m_site.clear();
    if (auto site = ParseWebAddress(siteAddress))
        m_site.push_back(std::move(*site));
    m_firstReading = true;
    newPage();
}

void PageVisit::End()
{
    ++m_generation;
    m_scheduler.cancel(std::exchange(m_task, 0));
    m_active = false;
    m_pathUnderWay = false;
    m_waitingForPointer = false;
    m_bursts.reset();
}

void PageVisit::PointerFree()
{
    if (m_active && std::exchange(m_waitingForPointer, false))
        at(now(), &PageVisit::startPath);
}

// One step at a time is set: the visit is a single line of steps, each setting the next.
void PageVisit::at(std::int64_t moment, Step step, bool mayWait)
{
    m_scheduler.cancel(std::exchange(m_task, 0));
    m_task = m_scheduler.at(moment, [this, step, mayWait] {
        m_task = 0;
        run(step, mayWait);
    });
}

// A step that begins something waits for the person at the computer; the steps of a path under
// way do not, as a cursor path's do not.
void PageVisit::run(Step step, bool mayWait)
{
    if (mayWait) {
        if (const auto until = m_hooks.heldUntil(); until && *until > now()) {
            at(*until, step);
            return;
        }
    }
    (this->*step)();
}

template <typename Work, typename Then>
void PageVisit::ask(Work work, Then then)
{
    m_browser.request(std::move(work), [this, alive = std::weak_ptr<bool>(m_alive), generation = m_generation,
                                        then = std::move(then)](std::exception_ptr failure) {
        if (!alive.lock() || generation != m_generation)
            return;
        if (failure)
            failed(failure);
        else
            then();
    });
}

void PageVisit::failed(std::exception_ptr failure)
{
    std::string why;
    try {
        std::rethrow_exception(failure);
    } catch (const BrowserGone& gone) {
        End();
        m_hooks.browserGone(gone.what());
        return;
    } catch (const std::exception& e) {
        why = e.what();
    }
    skip(why);
}

// The step is lost, and what it began with it: the reading goes on, and the page gets a new time.
void PageVisit::skip(const std::string& why)
{
    ++m_generation;
    m_scheduler.cancel(std::exchange(m_task, 0));
    const bool path = std::exchange(m_pathUnderWay, false);
    m_hooks.stepSkipped(why);
    if (path)
        m_hooks.pathEnded();
    if (!m_active)
        return;
    m_readAt = now() + DrawDwellMs(m_dice, m_medianSeconds);
    m_linkChosen = false;
    at(now() + kAfterFailureMs, &PageVisit::burst);
}

void PageVisit::newPage()
{
    m_bursts.emplace(m_dice);
    m_readAt = now() + DrawDwellMs(m_dice, m_medianSeconds);
    m_linkChosen = false;
    at(now() + kSettleMs, &PageVisit::burst);
}

void PageVisit::burst()
{
    if (!m_linkChosen && now() >= m_readAt) {
        read();
        return;
    }
    const ScrollBurst burst = m_bursts->next();
    const double fx = DrawBetween(m_dice, kWheelLow, kWheelHigh);
    const double fy = DrawBetween(m_dice, kWheelLow, kWheelHigh);
    wheel(burst.deltaY(), fx, fy, [this, burst] {
        m_hooks.scrolled(burst.deltaY());
        std::int64_t next = now() + burst.pauseAfterMs;
        if (!m_linkChosen)
            next = std::min(next, std::max(m_readAt, now()));
        at(next, &PageVisit::burst);
    });
}

// One wheel event for the whole burst, at (fx, fy) of the viewport; the viewport's size is asked
// first when no reading of the page has told it yet.
void PageVisit::wheel(std::int32_t deltaY, double fx, double fy, std::function<void()> then)
{
    auto size = std::make_shared<PageSize>(m_viewport.value_or(PageSize{}));
    const bool known = m_viewport.has_value();
    ask(
        [size, known, deltaY, fx, fy](Browser& browser) {
            if (!known)
                *size = browser.viewportSize();
            browser.pageWheel(static_cast<std::int32_t>(fx * size->width),
                              static_cast<std::int32_t>(fy * size->height), deltaY);
        },
        [this, size, then = std::move(then)] {
            m_viewport = *size;
            then();
        });
}

void PageVisit::read()
{
    auto view = std::make_shared<PageView>();
    ask([view](Browser& browser) { *view = browser.readPage(); }, [this, view] { chooseFrom(*view); });
}

bool PageVisit::onSite(const std::string& address)
{
    const auto page = ParseWebAddress(address);
    if (!page)
        return false;
    if (std::any_of(m_site.begin(), m_site.end(), [&](const WebAddress& site) { return site.sameOrigin(*page); }))
        return true;
    // The list's address sent the browser on to another origin of its own accord: the visit
    // keeps to where it led.
    if (m_firstReading) {
        m_site.push_back(*page);
        return true;
    }
    return false;
}

// A page the visit did not choose took the window to another site: the visit reads nothing of
// it, and goes back to its own.
void PageVisit::leaveSite(const std::string& address)
{
    const bool first = std::exchange(m_firstReading, false);
    End();
    if (first)
        return; // not a web page at all (an error page, say): nothing was followed to get there
    m_hooks.stepSkipped("the page \"" + ShownValue(address) + "\" is on another site, so the visit went back and ended");
    m_browser.request([](Browser& browser) { browser.goBack(); },
                      [this, alive = std::weak_ptr<bool>(m_alive)](std::exception_ptr failure) {
                          if (!failure || !alive.lock())
                              return;
                          try {
                              std::rethrow_exception(failure);
                          } catch (const std::exception& e) {
                              m_hooks.stepSkipped(std::string("going back failed: ") + e.what());
                          }
                      });
}

void PageVisit::chooseFrom(const PageView& view)
{
    if (!onSite(view.address)) {
        leaveSite(view.address);
        return;
    }
    m_firstReading = false;
    m_viewport = view.viewport;
    m_linkChosen = true;
    const auto link = ChooseLink(view.address, view.viewport.width, view.links, m_dice);
    if (!link) {
        // Nothing to follow now (a banner may cover every link, or they may come later): the page
        // is read on, and read again for its links after another time on it.
        m_linkChosen = false;
        m_readAt = now() + DrawDwellMs(m_dice, m_medianSeconds);
        at(now() + kSettleMs, &PageVisit::burst);
        return;
    }
    m_link = *link;
    if (InViewVertically(m_link.box, view.viewport)) {
        at(now(), &PageVisit::startPath);
        return;
    }
    // Scrolled so that the link comes near the middle, and read again for where it is now.
    const double middle = m_link.box.y + m_link.box.height / 2 - view.viewport.height / 2.0;
    const double fx = DrawBetween(m_dice, kWheelLow, kWheelHigh);
    const double fy = DrawBetween(m_dice, kWheelLow, kWheelHigh);
    wheel(static_cast<std::int32_t>(std::lround(middle)), fx, fy,
          [this] { at(now() + kScrollSettleMs, &PageVisit::readAgain, false); });
}

void PageVisit::readAgain()
{
    auto view = std::make_shared<PageView>();
    ask([view](Browser& browser) { *view = browser.readPage(); },
        [this, view] {
            if (!onSite(view->address)) {
                leaveSite(view->address);
                return;
            }
            m_viewport = view->viewport;
            // The same link: the first of its address in view, else the first of its address.
            const PageLink* found = nullptr;
            for (const PageLink& link : view->links) {
                if (link.href != m_link.href || link.rawHref != m_link.rawHref)
                    continue;
                if (!found || (InViewVertically(link.box, view->viewport) && !InViewVertically(found->box, view->viewport)))
                    found = &link;
            }
            if (!found) {
                skip("the link to \"" + m_link.href + "\" is no longer on the page");
                return;
            }
            if (found->hit == LinkHit::Covered) {
                skip("the link to \"" + m_link.href + "\" is covered by another element");
                return;
            }
            m_link = *found;
            at(now(), &PageVisit::startPath);
        });
}

void PageVisit::startPath()
{
    if (!m_hooks.pointerFree()) {
        m_waitingForPointer = true;
        return;
    }
    const PageSize viewport = m_viewport.value_or(PageSize{});
    const PagePoint start = m_pointer.value_or(PagePoint{viewport.width / 2, viewport.height / 2});
    try {
        // Where the reading found the link itself, not another element over its box.
        const PageBox& target = m_link.hit == LinkHit::Hit ? m_link.hitBox : m_link.box;
        m_path = DrawHumanPath(start, target, viewport, m_dice);
    } catch (const Failure& failure) {
        skip(std::string("the link to \"") + m_link.href + "\" cannot be reached: " + failure.what());
        return;
    }
    m_pathUnderWay = true;
    m_nextStep = 0;
    m_pathStart = now();
    at(m_pathStart + m_path.front().atMs, &PageVisit::pathStep, false);
}

void PageVisit::pathStep()
{
    const PagePoint point = m_path[m_nextStep++].point;
    m_pointer = point;
    ask([point](Browser& browser) { browser.pagePointer(PageInput::Move, point.x, point.y); }, [] {});
    if (m_nextStep < m_path.size()) {
        at(m_pathStart + m_path[m_nextStep].atMs, &PageVisit::pathStep, false);
        return;
    }
    const auto aim = static_cast<std::int64_t>(DrawBetween(m_dice, kShortestAim, kLongestAim));
    at(now() + aim, &PageVisit::press, false);
}

void PageVisit::press()
{
    const PagePoint point = *m_pointer;
    auto pressed = std::make_shared<LinkPress>();
    ask([point, link = m_link, pressed](Browser& browser) { *pressed = browser.followLink(link, point.x, point.y); },
        [this, pressed] {
            if (pressed->followed)
                clicked(pressed->address);
            else
                skip(pressed->why);
        });
}

// The page the link led to is read the same way; the run hears of it before the pointer is
// free, since a freed pointer may end the visit.
void PageVisit::clicked(const std::string& address)
{
    m_pathUnderWay = false;
    newPage();
    m_hooks.linkFollowed(address);
    m_hooks.pathEnded();
}

} // namespace kestrova
