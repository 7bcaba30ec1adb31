#include "Engine.h"

#include "settings/Catalogue.h"
#include "settings/Conversions.h"

#include <cstdlib>
#include <exception>
#include <string>

namespace kestrova {
namespace {

constexpr std::string_view kTitle = "Kestrova";

std::int16_t CheckOf(Controls& controls, std::string_view name)
{
    return static_cast<std::int16_t>(controls.check(name));
}

// The fallbacks of Stop and Exit must reach the end of the program whatever fails on the way.
template <typename Step>
void BestEffort(Step&& step) noexcept
{
    try {
        step();
    } catch (const std::exception&) {
    }
}

} // namespace

Engine::Engine(const Platform& platform)
    : m_platform(platform),
      m_timing(platform.clock, platform.dice, platform.windows),
      m_sites(m_timing),
      m_cursor(m_timing, platform.pointer),
      m_driver(m_sites, m_timing, platform.browser, platform.windows)
{
}

void Engine::Start()
{
    Controls& controls = m_platform.controls;
    WindowServices& windows = m_platform.windows;

    // A run that could never move the pointer or show a page does not begin at all. The checks
    // may wait through yields (the browser's are made off this thread): no second Start meanwhile.
    controls.setEnabled(control::kStart, false);
    try {
        m_platform.pointer.ensureAvailable();
        m_platform.browser.ensureAvailable();
    } catch (const Failure& failure) {
        windows.messageBox(failure.what(), kTitle);
        controls.setEnabled(control::kStart, true);
        return;
    }

    m_browserOpen = kSet;
    // The click that started this run, and whatever came before it, must not hold the run.
    m_platform.activity.restart();
    m_heldByUser = false;
    m_pagesShown = 0;
    m_cursorMovesMade = 0;
    controls.setEnabled(control::kStart, false);
    controls.setEnabled(control::kStop, true);
    m_sites.LoadDefaultUrls();
    m_nextCursorTime = m_timing.TimeStamp("3");
    m_nextWebTime = m_timing.TimeStamp("1");
    m_surfActive = kSet;
    m_appActive = kSet;
    m_timing.Yield();

    std::int32_t endTime = 0;
    if (!prepareRun(endTime)) {
        restoreIdle();
        return;
    }
    m_endTime = endTime;
    // Ready by the first site change, one to two seconds from now.
    m_platform.browser.startSoon();

    while (m_surfActive == kSet)
        pass(endTime);

    windows.restoreMainWindow();
    controls.setEnabled(control::kStart, true);
    controls.setEnabled(control::kStop, false);
}

bool Engine::prepareRun(std::int32_t& endTime)
{
    Controls& controls = m_platform.controls;
    WindowServices& windows = m_platform.windows;
    try {
        endTime = endOfRun();
    } catch (const Failure& failure) {
        windows.messageBox(failure.what(), kTitle);
        return false;
    }

    const std::string urlFileName = controls.text(control::kUrlFileName);
    try {
        const std::int32_t leftOut = m_sites.LoadUrlFile(urlFileName);
        if (leftOut > 0) {
            windows.messageBox("The list file \"" + urlFileName + "\" has " + std::to_string(leftOut)
                                   + (leftOut == 1 ? " line" : " lines") + " more than the "
                                   + std::to_string(SiteList::kCapacity)
                                   + " that a list can hold; the run uses the first "
                                   + std::to_string(SiteList::kCapacity) + ".",
                               kTitle);
        }
    } catch (const Failure& failure) {
        windows.messageBox(failure.what(), kTitle);
        return false;
    }
    controls.setText(control::kCurrentWebSite, m_sites.UrlList(0));
    return true;
}

// The stamp at which the browsing time has passed. Hours and minutes are whole numbers of 32 bits;
// a time that does not fit, on its own or added to now, names the hours box.
std::int32_t Engine::endOfRun()
{
    Controls& controls = m_platform.controls;
    const BoxSetting& hoursBox = SettingOf(Box::BrowsingHours);
    const BoxSetting& minutesBox = SettingOf(Box::BrowsingMinutes);
    const std::string hoursText = controls.text(hoursBox.name);
    const std::int32_t hourSeconds = ReadBrowsingSeconds(hoursBox, hoursText);
    const std::int32_t minuteSeconds = ReadBrowsingSeconds(minutesBox, controls.text(minutesBox.name));

    std::int32_t total = 0;
    if (__builtin_add_overflow(hourSeconds, minuteSeconds, &total))
        throw UnusableText(hoursBox.name, hoursText, "is too large");
    try {
        return m_timing.TimeStamp(std::to_string(total));
    } catch (const Failure&) {
        throw UnusableText(hoursBox.name, hoursText, "is too large");
    }
}

void Engine::pass(std::int32_t endTime)
{
    if (m_timing.TimeStamp("0") > m_nextCursorTime && !heldByUser())
        cursorMove();
    if (m_timing.TimeStamp("0") > m_nextWebTime && !heldByUser())
        siteChange();
    if (m_appActive == kClear)
        m_platform.windows.endProgram();
    m_timing.Yield();
    if (m_timing.TimeStamp("0") > endTime)
        restoreIdle();
    m_timing.PauseLoop(300);
}

// Asked only when an event is due, so that a run with nothing due asks nothing of the display.
bool Engine::heldByUser()
{
    const auto since = m_pauseWhileUserActive ? m_platform.activity.sinceUserInput() : std::nullopt;
    m_heldByUser = since && *since < kUserQuiet;
    return m_heldByUser;
}

void Engine::cursorMove()
{
    Controls& controls = m_platform.controls;
    const std::int32_t dueBefore = m_nextCursorTime;
    try {
        ScheduleCursorMove(CheckOf(controls, control::kRandomCursorMove),
                           CheckOf(controls, control::kAdvancedTimingCursor));
        m_cursor.MoveCursor(CheckOf(controls, control::kConfineCursorMoves),
                            controls.text(SettingOf(Box::ConfineCursorMoves).name), CheckOf(controls, control::kMouseClick),
                            CheckOf(controls, control::kAdvMouseClicks));
        ++m_cursorMovesMade;
    } catch (const Failure& failure) {
        // A box that cannot be used skips this one move; it is tried again at the next pass.
        m_nextCursorTime = dueBefore;
        skipped(failure);
    }
}

void Engine::siteChange()
{
    Controls& controls = m_platform.controls;
    try {
        ScheduleSiteChange(CheckOf(controls, control::kRndmWebTime), CheckOf(controls, control::kAdvancedTimingWeb));
    } catch (const Failure& failure) {
        skipped(failure);
        return;
    }
    if (const auto shown = m_driver.ShowRandomSite()) {
        controls.setText(control::kCurrentWebSite, *shown);
        ++m_pagesShown;
    }
}

void Engine::skipped(const Failure& failure)
{
    if (!failure.control().empty()) {
        m_platform.controls.reportUnusable(failure.control(), failure.what());
        return;
    }
    // Not a setting: the pointer itself failed. The run cannot go on without it.
    m_platform.windows.messageBox(std::string("The run stopped: ") + failure.what(), kTitle);
    restoreIdle();
}

// Start enabled, Stop disabled, SurfActive clear: the run's loop ends at its next test.
void Engine::restoreIdle()
{
    m_platform.controls.setEnabled(control::kStart, true);
    m_platform.controls.setEnabled(control::kStop, false);
    m_surfActive = kClear;
}

void Engine::Stop()
{
    try {
        m_timing.Yield();
        restoreIdle();
        m_timing.Yield();
    } catch (const std::exception&) {
        BestEffort([this] { closeSecondaryWindows(); });
        BestEffort([this] { m_driver.Quit(); });
        m_surfActive = kClear;
        m_platform.windows.endProgram();
    }
}

void Engine::Exit()
{
    try {
        closeSecondaryWindows();
        m_appActive = kClear;
        if (m_browserOpen == kSet) {
            m_driver.Quit();
            m_browserOpen = kClear;
        }
    } catch (const std::exception&) {
        BestEffort([this] { closeSecondaryWindows(); });
        if (m_browserOpen == kSet)
            BestEffort([this] { m_driver.Quit(); });
    }
    m_platform.windows.endProgram();
    std::abort(); // endProgram does not return; this only tells the compiler so
}

void Engine::closeSecondaryWindows()
{
    m_platform.windows.closeWindow(SecondaryWindow::AdvancedTimingCursor);
    m_platform.windows.closeWindow(SecondaryWindow::AdvancedTimingWeb);
    m_platform.windows.closeWindow(SecondaryWindow::Help);
}

} // namespace kestrova
