#pragma once
// The engine of a browsing run: Start, Stop and Exit, and the state they share for the whole life
// of the program (run flags, due times, the site list, the browser). A run lives in the event
// loop: Start sets the due times and returns, and each event comes from the scheduler at its time.
#include "cursor/CursorMotion.h"
#include "platform/Platform.h"
#include "timing/EventTiming.h"
#include "sites/BrowserDriver.h"
#include "sites/SiteList.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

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

    explicit Engine(const Platform& platform);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Begins a run and returns: the first site change comes one to two seconds after the call,
    // the first cursor move three to four, each from the scheduler.
    void Start(const RunSettings& settings = {});
    // The run ends after the event in progress: a path under way finishes, and a site change that
    // falls due in the same pass is still made.
    void Stop();
    // Closes the secondary windows, drops every event still to come and ends the program: after
    // it, nothing goes to the pointer or the browser. The browser's owner quits it as the
    // program unwinds.
    void Exit();

    std::int16_t SurfActive() const { return m_surfActive; }
    std::int16_t AppActive() const { return m_appActive; }
    std::int16_t BrowserOpen() const { return m_browserOpen; }
    std::int32_t NextCursorTime() const { return m_nextCursorTime; }
    std::int32_t NextWebTime() const { return m_nextWebTime; }
    const SiteList& Sites() const { return m_sites; }

    // Where a run stands, for a display of it: the stamp of now, the end of the run (the latest
    // run's, also after it ended), the pages shown and cursor moves made since the latest Start,
    // whether a due event waits because the person at the computer is busy with it, and a note
    // about the run that needs no answer (empty when there is none).
    std::int32_t CurrentStamp() { return m_timing.Now(); }
    std::int32_t EndTime() const { return m_endTime; }
    std::int32_t PagesShown() const { return m_pagesShown; }
    std::int32_t CursorMovesMade() const { return m_cursorMovesMade; }
    bool HeldByUser() const { return m_heldByUser; }
    const std::string& Note() const { return m_note; }

    // While set, due events wait for the person at the computer (kUserQuiet); the end of a run
    // never does. Read at every due event, like every other setting.
    void SetPauseWhileUserActive(bool on) { m_pauseWhileUserActive = on; }
    bool PauseWhileUserActive() const { return m_pauseWhileUserActive; }

    // Told of each cursor move once it is over: a jump as it is made, a path after its last step
    // (a path that Stop or Exit cut short is not told). Empty: nobody is told.
    void SetCursorMoveWatcher(std::function<void()> watcher) { m_cursorMoveWatcher = std::move(watcher); }

    void ScheduleCursorMove(std::int16_t randomize, std::int16_t advanced);
    void ScheduleSiteChange(std::int16_t randomize, std::int16_t advanced);

private:
    bool prepareRun(const RunSettings& settings);
    std::int32_t endOfRun();
    void pass();
    void afterCursorMove();
    bool cursorMove();
    void cursorMoveOver();
    void siteChange();
    void siteAnswered(BrowserDriver::Outcome outcome, const std::string& address, std::uint64_t run);
    void browserChecked(const std::optional<std::string>& failure, std::uint64_t run);
    bool heldByUser();
    void arm();
    void disarm();
    void restoreIdle();
    void finishRun();
    void closeSecondaryWindows();

    Platform m_platform;
    EventTiming m_timing;
    SiteList m_sites;
    CursorMotion m_cursor;
    BrowserDriver m_driver;

    std::int16_t m_surfActive = kClear;
    std::int16_t m_appActive = kClear;
    std::int16_t m_browserOpen = kClear;
    std::int32_t m_nextCursorTime = 0;
    std::int32_t m_nextWebTime = 0;
    std::int32_t m_endTime = 0;
    std::int32_t m_pagesShown = 0;
    std::int32_t m_cursorMovesMade = 0;
    bool m_pauseWhileUserActive = true;
    bool m_heldByUser = false;
    bool m_ended = false;

    std::uint64_t m_run = 0; // counts the Starts: an answer of an earlier run counts no page
    Scheduler::TaskId m_pass = 0; // the next pass, when one is set
    bool m_siteInFlight = false; // a site change was sent and has not been answered yet
    std::int64_t m_heldUntil = 0; // while held: when the person will have left the computer alone long enough
    std::int64_t m_cursorNotBefore = 0; // after an unusable box: when its event is tried again
    std::int64_t m_webNotBefore = 0;
    std::string m_note;
    std::function<void()> m_cursorMoveWatcher;
    // Answers of the browser hold a weak copy: one that comes after the engine is gone is dropped.
    std::shared_ptr<Engine*> m_self = std::make_shared<Engine*>(this);
};

} // namespace kestrova
