#pragma once
// The engine of a browsing run: Start, Stop and Exit, and the state they share for the whole life
// of the program (where the runs stand, due times, the site list, the browser). A run lives in the
// event loop: Start sets the due times and returns, and each event comes from the scheduler at its
// time. What happens is told to the run's observers.
#include "PageVisit.h"
#include "HoldSet.h"
#include "RunObserver.h"
#include "cursor/CursorMotion.h"
#include "platform/Platform.h"
#include "timing/EventTiming.h"
#include "sites/BrowserDriver.h"
#include "sites/SiteList.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace kestrova {

// What a run reads once, at its Start, besides the boxes.
struct RunSettings {
    std::string listFile; // the chosen list file; empty for the built-in list
};

class Engine {
public:
    static constexpr std::int16_t kSet = -1;
    static constexpr std::int16_t kClear = 0;
    // An event that falls due while the person at the computer has touched pointer or keyboard
    // this recently waits until they have left both alone this long.
    static constexpr std::chrono::milliseconds kUserQuiet{3000};
    // How soon an event whose box cannot be used is tried again.
    static constexpr std::chrono::milliseconds kRetry{1000};
    // What heldUntil gives while a hold applies: the hold tells the run when it lets go.
    static constexpr std::int64_t kUntilHoldLetsGo = std::numeric_limits<std::int64_t>::max();

    // Where the program's runs stand. A path under way is not a state of its own: it finishes
    // whatever the state, and a run stopped during one ends once it has.
    enum class State {
        NotYetStarted, // no Start has got past the pointer's check
        Running,       // a run goes on; its due events come at their times
        Held,          // a run goes on, and a due event waits for the person at the computer
        Stopped,       // no run goes on; Start begins one
        Ended,         // Exit, or the browser gone: nothing more happens
    };

    explicit Engine(const Platform& platform);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Begins a run and returns: the first site change comes one to two seconds after the call,
    // the first cursor move three to four, each from the scheduler, and none before the browser's
    // check has answered.
    void Start(const RunSettings& settings = {});
    // The run ends after the event in progress: a path under way finishes, and a site change that
    // falls due in the same pass is still made.
    void Stop();
    // Closes the secondary windows, drops every event still to come and ends the program: after
    // it, nothing goes to the pointer or the browser. The browser's owner quits it as the
    // program unwinds.
    void Exit();

    // Each observer is told of every run from now on; it must outlive the engine or be removed.
    void AddObserver(RunObserver& observer);
    void RemoveObserver(RunObserver& observer);

    // The flags of old, as questions about the state: kSet or kClear.
    std::int16_t SurfActive() const { return Flag(running()); }
    std::int16_t AppActive() const { return Flag(m_state != State::NotYetStarted && m_state != State::Ended); }
    std::int16_t BrowserOpen() const { return AppActive(); }
    bool HeldByUser() const { return m_state == State::Held; }

    // The run's stamps: whole seconds of the scheduler's clock.
    std::int32_t CurrentStamp() { return m_timing.Now(); }
    std::int32_t NextCursorTime() const { return StampDueAt(m_cursorDue); }
    std::int32_t NextWebTime() const { return StampDueAt(m_webDue); }
    // The end of the latest run, also after it ended.
    std::int32_t EndTime() const { return StampDueAt(m_endAt); }
    const SiteList& Sites() const { return m_sites; }
    // The pages shown since the latest Start, and a note about the run that needs no answer
    // (empty when there is none).
    std::int32_t PagesShown() const { return m_pagesShown; }
    const std::string& Note() const { return m_note; }

    // While set, due events wait for the person at the computer (kUserQuiet); the end of a run
    // never does. Read at every due event, like every other setting.
    void SetPauseWhileUserActive(bool on) { m_pauseWhileUserActive = on; }
    // Set when the cursor moves go to the page's own pointer, which a visit's link paths use too:
    // a cursor move and a link's path then never overlap, the second waiting for the first.
    void SetPagePointerShared(bool shared) { m_pagePointerShared = shared; }
    // Due events wait while any of these holds (outside the active hours, on battery, ...); the
    // end of a run never does. Each must outlive the engine or be replaced before it goes.
    void SetHolds(std::vector<HoldSource*> holds);

    void ScheduleCursorMove(std::int16_t randomize, std::int16_t advanced);
    void ScheduleSiteChange(std::int16_t randomize, std::int16_t advanced);

private:
    // Start and Stop as a person may use them: Start while no run goes on, Stop while one does,
    // neither while Start checks the pointer.
    enum class Buttons { Idle, Checking, Running };

    static std::int16_t Flag(bool on) { return on ? kSet : kClear; }
    // Inside the engine every moment is one of the scheduler's milliseconds. An event due at stamp
    // s comes at EventTiming::DueAt(s); this is the stamp back from such a moment.
    static std::int32_t StampDueAt(std::int64_t moment) { return static_cast<std::int32_t>(moment / 1000 - 1); }
    bool running() const { return m_state == State::Running || m_state == State::Held; }
    bool due(std::int64_t moment) { return m_platform.scheduler.now() >= moment; }
    DueTimes dueTimes() const { return {EndTime(), NextWebTime(), NextCursorTime()}; }

    bool prepareRun(const RunSettings& settings);
    std::int64_t endOfRun();
    void pass();
    void afterCursorMove();
    bool cursorMove();
    std::function<bool()> handOnPointer();
    void cursorMoveOver();
    void siteChange();
    void siteAnswered(BrowserDriver::Outcome outcome, const std::string& address, std::uint64_t run);
    void beginVisit(const std::string& address);
    PageVisit::Hooks visitHooks();
    std::optional<std::int64_t> visitStepHeldUntil();
    void visitPathEnded();
    void browserChecked(const std::optional<std::string>& failure, std::uint64_t run);
    // Until when due events wait, if they do: kUntilHoldLetsGo while a hold applies, else the
    // moment the person at the computer will have left it alone kUserQuiet.
    std::optional<std::int64_t> heldUntil();
    bool dueEventWaits();
    void holdsChanged();
    void tellApplyingHold();
    void arm();
    void disarm();
    void restoreIdle();
    void finishRun();
    void endForGood();
    void closeSecondaryWindows();
    void showButtons(Buttons buttons);
    void tellWaitingForPerson();
    void tellChanges();
    template <typename Notification>
    void tell(Notification&& notification)
    {
        for (RunObserver* observer : m_observers)
            notification(*observer);
    }

    Platform m_platform;
    EventTiming m_timing;
    SiteList m_sites;
    CursorMotion m_cursor;
    BrowserDriver m_driver;
    PageVisit m_visit;

    State m_state = State::NotYetStarted;
    std::int64_t m_cursorDue = EventTiming::DueAt(0); // also when a box that could not be used is tried again
    std::int64_t m_webDue = EventTiming::DueAt(0);
    std::int64_t m_endAt = EventTiming::DueAt(0);
    std::int64_t m_personQuietAt = 0; // while Held: when the person will have left the computer alone long enough
    std::int32_t m_pagesShown = 0;
    bool m_pauseWhileUserActive = true;
    bool m_pagePointerShared = false;
    bool m_passWaitsForVisit = false; // a pass came during a link's path on the shared pointer

    std::uint64_t m_run = 0; // counts the Starts: an answer of an earlier run counts no page
    Scheduler::TaskId m_pass = 0; // the next pass, when one is set
    bool m_siteInFlight = false; // a site change was sent and has not been answered yet
    std::string m_note;
    std::vector<RunObserver*> m_observers;
    bool m_toldWaitingForPerson = false; // what the observers were last told
    std::string m_toldApplyingHold;
    HoldSet m_holds{[this] { holdsChanged(); }};
    DueTimes m_toldTimes;
    // Answers of the browser hold a weak copy: one that comes after the engine is gone is dropped.
    std::shared_ptr<Engine*> m_self = std::make_shared<Engine*>(this);
};

} // namespace kestrova
