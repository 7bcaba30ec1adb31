#pragma once
// A person's visit to the page a site change showed: short scrolling bursts with the wheel, then,
// after a time on the page, a link of the same site reached along a curved path and clicked, and
// the page it leads to read the same way, until the visit ends. Every call goes to the run's
// browser in order; the steps come from the scheduler. The browser is the judge of each press:
// a link is followed only when the browser committed its page, and the visit never reads a page
// of another site than its own for links.
#include "cursor/HumanPath.h"
#include "platform/AsyncBrowser.h"
#include "platform/Dice.h"
#include "platform/Scheduler.h"
#include "sites/WebAddress.h"
#include "timing/ReadingBursts.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrova {

class PageVisit {
public:
    // How long a page is given to load before its first burst.
    static constexpr std::int64_t kSettleMs = 1000;
    // How long a page is given to finish scrolling a link into view before it is read again.
    static constexpr std::int64_t kScrollSettleMs = 600;
    // How soon the reading goes on after a step that failed.
    static constexpr std::int64_t kAfterFailureMs = 1000;

    // What the visit asks of the run and tells it. Each is called from the event loop's thread.
    struct Hooks {
        // The moment by which the person at the computer will have left it alone long enough;
        // nothing when no step need wait for them.
        std::function<std::optional<std::int64_t>()> heldUntil;
        // Whether a link's path may start now; when not, the visit waits for PointerFree().
        std::function<bool()> pointerFree;
        // A link's path has ended (clicked, or cut short by a failure): the pointer is free.
        std::function<void()> pathEnded;
        std::function<void(const std::string& address)> linkFollowed;
        std::function<void(std::int32_t deltaY)> scrolled;
        // One step could not be made; the reading goes on.
        std::function<void(const std::string& why)> stepSkipped;
        // The browser cannot be used any more; the visit has ended.
        std::function<void(const std::string& why)> browserGone;
    };

    PageVisit(Scheduler& scheduler, Dice& dice, AsyncBrowser& browser, Hooks hooks);
    ~PageVisit();
    PageVisit(const PageVisit&) = delete;
    PageVisit& operator=(const PageVisit&) = delete;

    // Ends any visit under way and starts one on the page now shown, the list's `siteAddress`,
    // with `medianSeconds` as the median time on each of its pages. The visit keeps to the origin
    // of that address, and to the one the address itself led to, if another.
    void Begin(double medianSeconds, const std::string& siteAddress);
    // Drops every step still to come, and every answer still to come is ignored.
    void End();
    // A link's path has begun and its click has not been answered yet.
    bool PathUnderWay() const { return m_pathUnderWay; }
    // The pointer that a link's path waits for is free now.
    void PointerFree();

private:
    using Step = void (PageVisit::*)();

    void at(std::int64_t moment, Step step, bool mayWait = true);
    void run(Step step, bool mayWait);
    template <typename Work, typename Then>
    void ask(Work work, Then then);
    void failed(std::exception_ptr failure);
    void skip(const std::string& why);
    void newPage();
    void burst();
    void wheel(std::int32_t deltaY, double fx, double fy, std::function<void()> then);
    void read();
    void chooseFrom(const PageView& view);
    // Whether `address` is of the visit's site; the first reading's page is, when it is a web
    // address at all.
    bool onSite(const std::string& address);
    void leaveSite(const std::string& address);
    void readAgain();
    void startPath();
    void pathStep();
    void press();
    void clicked(const std::string& address);
    std::int64_t now() { return m_scheduler.now(); }

    Scheduler& m_scheduler;
    Dice& m_dice;
    AsyncBrowser& m_browser;
    Hooks m_hooks;

    bool m_active = false;
    double m_medianSeconds = 20;
    std::uint64_t m_generation = 0; // answers of an earlier page, path or visit are ignored
    Scheduler::TaskId m_task = 0;
    std::optional<ReadingBursts> m_bursts;
    std::int64_t m_readAt = 0;    // the end of the time on this page
    bool m_linkChosen = false;    // the page was read for a link, and had one or none
    std::optional<PageSize> m_viewport;
    std::optional<PagePoint> m_pointer; // where the page's pointer was last put; kept across pages
    std::vector<WebAddress> m_site; // the origins the visit keeps to
    bool m_firstReading = true;
    PageLink m_link;
    bool m_waitingForPointer = false;
    bool m_pathUnderWay = false;
    std::vector<PathStep> m_path;
    std::size_t m_nextStep = 0;
    std::int64_t m_pathStart = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kestrova
