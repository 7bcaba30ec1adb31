#pragma once
// What a run tells those who show it: the current-site box, the tray, the status lines of a run
// with no window. Each is told what happened as it happens, and keeps what it needs of it.
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrova {

// The run's stamps (whole seconds of the scheduler's clock) at which its events fall due: an event
// due at stamp s comes once the stamp of now is greater than s.
struct DueTimes {
    std::int32_t end = 0; // the browsing time has passed
    std::int32_t nextPage = 0;
    std::int32_t nextCursorMove = 0;

    bool operator==(const DueTimes&) const = default;
};

// How the browser came to the page it shows.
enum class PageSource {
    List, // an address drawn from the site list
    Link, // a link of the page before it, followed while browsing like a person
};

struct ShownPage {
    std::string_view address;
    PageSource source = PageSource::List;
    // False for the answer to a page an earlier run asked for, which comes after a new Start: the
    // browser shows it, but it is none of this run's pages.
    bool ofThisRun = true;
};

enum class RunEvent {
    CursorMove,
    SiteChange,
    PageStep, // a step of a page's reading while browsing like a person
};

// An event that was left out, and why.
struct SkippedEvent {
    RunEvent event = RunEvent::CursorMove;
    std::string_view why;
    // The box whose text was to blame, which the controls mark as well; empty when none was.
    std::string_view box;
    // The address a site change was to show; empty when none was drawn.
    std::string_view address;
};

// "A cursor move was skipped: why": the line that tells someone who sees no box of it.
inline std::string SkippedLine(const SkippedEvent& skipped)
{
    const char* what = skipped.event == RunEvent::CursorMove   ? "A cursor move"
                       : skipped.event == RunEvent::SiteChange ? "A site change"
                                                               : "A step of the page's reading";
    const std::string to = skipped.address.empty() ? std::string() : " to \"" + std::string(skipped.address) + "\"";
    return std::string(what) + to + " was skipped: " + std::string(skipped.why);
}

// Every notification comes from the event loop's thread, inside the engine's own call; an observer
// must not call back into the engine from it.
class RunObserver {
public:
    virtual ~RunObserver() = default;

    // A run began: its due times, and the list's first address, which stands for the site until
    // a page is shown.
    virtual void runStarted(const DueTimes& /*times*/, std::string_view /*firstAddress*/) {}
    virtual void pageShown(const ShownPage&) {}
    // While browsing like a person: a burst of the wheel was turned on the page, `deltaY` CSS
    // pixels (positive downward).
    virtual void pageScrolled(std::int32_t /*deltaY*/) {}
    // A cursor move began: a jump is made at once, a path goes on step by step. A count of the
    // run's moves counts it from here, a path cut short too.
    virtual void cursorMoveBegun() {}
    // A jump as it is made, a path after its last step; a path that Stop or Exit cut short is not
    // told.
    virtual void cursorMoveMade() {}
    // The due times changed since they were last told.
    virtual void dueTimesChanged(const DueTimes&) {}
    // A due event waits for the person at the computer; resumed: it waits no more.
    virtual void heldForPerson() {}
    virtual void resumed() {}
    // One event was left out; the next comes at its time, or soon when a box was to blame.
    virtual void eventSkipped(const SkippedEvent&) {}
    // A site change got no answer at all from the browser's server (it refused the connection, is
    // gone or was too slow), as `why` says. A page shown again says that it answers.
    virtual void browserUnreachable(std::string_view /*why*/) {}
    // A word about the run that needs no answer (lines left out of the list file); told once,
    // after runStarted. Nobody may be there to answer a box: it holds nothing up.
    virtual void noteMade(std::string_view) {}
    // The run is over: by Stop, by its browsing time, by a browser that cannot be driven, by Exit;
    // or a Start could not begin it, after the message that says why (with no runStarted before).
    virtual void runEnded() {}
    // Which hold keeps the run's events waiting ("on battery"); empty when none does any more.
    // Told while a run goes on, when it changes.
    virtual void holdChanged(const std::string& /*which*/) {}
};

} // namespace kestrova
