#pragma once
// The engine of a browsing run: Start, Stop and Exit, and the state they share for the whole life
// of the program (run flags, due times, the site list, the browser).
#include "cursor/CursorMotion.h"
#include "platform/Platform.h"
#include "timing/EventTiming.h"
#include "sites/BrowserDriver.h"
#include "sites/SiteList.h"

#include <chrono>
#include <cstdint>

namespace kestrova {

class Engine {
public:
    static constexpr std::int16_t kSet = -1;
    static constexpr std::int16_t kClear = 0;
    // An event that falls due while the person at the computer has touched pointer or keyboard
    // this recently waits until they have left both alone this long.
    static constexpr std::chrono::milliseconds kUserQuiet{3000};

    explicit Engine(const Platform& platform);

    // Runs a whole browsing run and returns when it has ended. Called from the click of cmdStart;
    // every other handler runs nested inside its yields.
    void Start();
    // Returns at once; the run's loop notices at its next loop test.
    void Stop();
    // Never returns: closes the secondary windows, quits the browser if a run was ever started
    // and ends the program.
    [[noreturn]] void Exit();

    std::int16_t SurfActive() const { return m_surfActive; }
    std::int16_t AppActive() const { return m_appActive; }
    std::int16_t BrowserOpen() const { return m_browserOpen; }
    std::int32_t NextCursorTime() const { return m_nextCursorTime; }
    std::int32_t NextWebTime() const { return m_nextWebTime; }
    const SiteList& Sites() const { return m_sites; }

    // Where a run stands, for a display of it: the stamp of now, the end of the run (the latest
    // run's, also after it ended), the pages shown and cursor moves made since the latest Start,
    // and whether a due event waits because the person at the computer is busy with it.
    std::int32_t CurrentStamp() { return m_timing.TimeStamp("0"); }
    std::int32_t EndTime() const { return m_endTime; }
    std::int32_t PagesShown() const { return m_pagesShown; }
    std::int32_t CursorMovesMade() const { return m_cursorMovesMade; }
    bool HeldByUser() const { return m_heldByUser; }

    // While set, due events wait for the person at the computer (kUserQuiet); the end of a run
    // never does. Read at every due event, like every other setting.
    void SetPauseWhileUserActive(bool on) { m_pauseWhileUserActive = on; }
    bool PauseWhileUserActive() const { return m_pauseWhileUserActive; }

    void ScheduleCursorMove(std::int16_t randomize, std::int16_t advanced);
    void ScheduleSiteChange(std::int16_t randomize, std::int16_t advanced);

private:
    bool prepareRun(std::int32_t& endTime);
    std::int32_t endOfRun();
    void pass(std::int32_t endTime);
    void cursorMove();
    void siteChange();
    void skipped(const Failure& failure);
    bool heldByUser();
    void restoreIdle();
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
};

} // namespace kestrova
