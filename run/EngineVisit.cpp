#include "Engine.h"

#include "settings/Catalogue.h"

#include <optional>
#include <string>
#include <utility>

namespace kestrova {

// Each page from the list starts a visit while "Browse like a person" is ticked; the switch and
// the time on a page are read then, as the other boxes are read at their events.
void Engine::beginVisit(const std::string& address)
{
    Controls& controls = m_platform.controls;
    const bool likeAPerson = controls.check(control::kLikeAPerson) == 1;
    if (!likeAPerson)
        return;
    const BoxSetting& box = SettingOf(Box::Dwell);
    try {
        m_visit.Begin(ReadDwell(controls.text(box.name), likeAPerson), address);
    } catch (const Failure& failure) {
        // The page is shown all the same; it is only not read.
        controls.reportUnusable(failure.control(), failure.what());
    }
}

PageVisit::Hooks Engine::visitHooks()
{
    PageVisit::Hooks hooks;
    hooks.heldUntil = [this] { return visitStepHeldUntil(); };
    hooks.pointerFree = [this] { return !m_pagePointerShared || !m_cursor.Moving(); };
    hooks.pathEnded = [this] { visitPathEnded(); };
    hooks.linkFollowed = [this](const std::string& address) {
        tell([&](RunObserver& o) { o.pageShown({address, PageSource::Link, true}); });
    };
    hooks.scrolled = [this](std::int32_t deltaY) { tell([deltaY](RunObserver& o) { o.pageScrolled(deltaY); }); };
    hooks.stepSkipped = [this](const std::string& why) {
        tell([&](RunObserver& o) { o.eventSkipped({RunEvent::PageStep, why, {}, {}}); });
    };
    hooks.browserGone = [this](const std::string& why) {
        if (m_state == State::Ended)
            return;
        m_driver.EndForGoneBrowser(why);
        endForGood();
    };
    return hooks;
}

// Asked only as a visit's step falls due; unlike a due event of the run it changes no state. While
// a hold applies the step is asked again a moment later: a hold tells the run when it lets go, not
// each step of a visit.
std::optional<std::int64_t> Engine::visitStepHeldUntil()
{
    const auto until = heldUntil();
    if (until == kUntilHoldLetsGo)
        return m_platform.scheduler.now() + kRetry.count();
    return until;
}

// A pass that came during the link's path on the shared pointer goes on now.
void Engine::visitPathEnded()
{
    if (!std::exchange(m_passWaitsForVisit, false))
        return;
    if (running() && !m_cursor.Moving())
        pass();
}

} // namespace kestrova
