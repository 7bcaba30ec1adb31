#include "Engine.h"

#include "settings/Catalogue.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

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

// A call back into the engine that does nothing once the engine is gone.
template <typename Call>
auto WhileAlive(const std::shared_ptr<Engine*>& self, Call call)
{
    return [self = std::weak_ptr<Engine*>(self), call = std::move(call)](auto&&... args) {
        if (const auto engine = self.lock())
            call(**engine, std::forward<decltype(args)>(args)...);
    };
}

} // namespace

Engine::Engine(const Platform& platform)
    : m_platform(platform),
      m_timing(platform.scheduler, platform.dice),
      m_sites(m_timing),
      m_cursor(m_timing, platform.pointer),
      m_driver(m_sites, platform.browser, platform.windows),
      m_visit(platform.scheduler, platform.dice, platform.browser, visitHooks())
{
}

Engine::~Engine()
{
    disarm();
    m_cursor.Cancel();
    m_visit.End();
}

void Engine::AddObserver(RunObserver& observer)
{
    if (std::find(m_observers.begin(), m_observers.end(), &observer) == m_observers.end())
        m_observers.push_back(&observer);
}

void Engine::RemoveObserver(RunObserver& observer)
{
    std::erase(m_observers, &observer);
}

void Engine::Start(const RunSettings& settings)
{
    if (m_state == State::Ended || running())
        return;

    // The first events count from the click, whatever the checks below take.
    const std::int32_t firstCursor = m_timing.TimeStamp(3).value_or(m_timing.Now());
    const std::int32_t firstWeb = m_timing.TimeStamp(1).value_or(m_timing.Now());

    // A run that could never move the pointer does not begin at all. The browser's own check
    // answers later; no event comes before it, and the run ends should no browser be found.
    showButtons(Buttons::Checking);
    try {
        m_platform.pointer.ensureAvailable();
    } catch (const Failure& failure) {
        m_platform.windows.messageBox(failure.what(), kTitle);
        showButtons(Buttons::Idle);
        tell([](RunObserver& o) { o.runEnded(); });
        return;
    }

    // The click that started this run, and whatever came before it, must not hold the run.
    m_platform.activity.restart();
    m_pagesShown = 0;
    m_note.clear();
    showButtons(Buttons::Running);
    m_sites.LoadDefaultUrls();
    m_cursorDue = EventTiming::DueAt(firstCursor);
    m_webDue = EventTiming::DueAt(firstWeb);
    m_state = State::Stopped; // the browser is the program's from the first Start on
    ++m_run;

    if (!prepareRun(settings)) {
        showButtons(Buttons::Idle);
        tell([](RunObserver& o) { o.runEnded(); });
        return;
    }
    m_state = State::Running;
    m_toldWaitingForPerson = false;
    m_toldTimes = dueTimes();
    tell([&](RunObserver& o) { o.runStarted(m_toldTimes, m_sites.UrlList(0)); });
    if (!m_note.empty())
        tell([&](RunObserver& o) { o.noteMade(m_note); });
    m_toldApplyingHold.clear();
    tellApplyingHold();
    m_driver.CheckAvailable(WhileAlive(m_self, [run = m_run](Engine& engine, const std::optional<std::string>& failure) {
        engine.browserChecked(failure, run);
    }));
    // Ready by the first site change, one to two seconds from now.
    m_driver.StartSoon();
}

bool Engine::prepareRun(const RunSettings& settings)
{
    WindowServices& windows = m_platform.windows;
    try {
        m_endAt = endOfRun();
    } catch (const Failure& failure) {
        windows.messageBox(failure.what(), kTitle);
        return false;
    }

    try {
        m_sites.LoadUrlFile(settings.listFile);
        // Lines left out of the list, told once the run has begun.
        m_note = m_sites.FileNote();
    } catch (const Failure& failure) {
        windows.messageBox(failure.what(), kTitle);
        return false;
    }
    return true;
}

// The moment at which the browsing time has passed. Hours and minutes are whole numbers of 32
// bits; a time that does not fit, on its own or added to now, names the hours box.
std::int64_t Engine::endOfRun()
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
    const auto end = m_timing.TimeStamp(total);
    if (!end)
        throw UnusableText(hoursBox.name, hoursText, "is too large");
    return EventTiming::DueAt(*end);
}

void Engine::browserChecked(const std::optional<std::string>& failure, std::uint64_t run)
{
    if (run != m_run || !running())
        return;
    if (!failure) {
        arm();
        return;
    }
    // No browser can be driven: the run ends as Stop would end it, and says why.
    restoreIdle();
    if (!m_cursor.Moving())
        finishRun();
    m_platform.windows.messageBox(*failure, kTitle);
}

// One pass: a due cursor move, then a due site change, then the end of the run; then the next
// pass is set for the earliest of the three.
void Engine::pass()
{
    m_pass = 0;
    // A path under way goes on with the pass when it ends.
    if (!running() || m_cursor.Moving())
        return;
    if (m_pagePointerShared && m_visit.PathUnderWay()) {
        m_passWaitsForVisit = true;
        return;
    }
    m_state = State::Running;
    if (due(m_cursorDue) && !dueEventWaits() && cursorMove()) {
        tellChanges();
        return;
    }
    afterCursorMove();
}

void Engine::afterCursorMove()
{
    if (m_state == State::Ended)
        return;
    // After Stop too: a site change due in the pass that Stop came in is still made.
    if (due(m_webDue) && !m_siteInFlight && !dueEventWaits())
        siteChange();
    if (m_state == State::Ended)
        return;
    if (running() && due(m_endAt))
        restoreIdle();
    if (!running()) {
        finishRun();
        return;
    }
    arm();
}

// Asked only when an event is due, so that a run with nothing due asks nothing of the display.
std::optional<std::int64_t> Engine::heldUntil()
{
    if (!m_holds.applying().empty())
        return kUntilHoldLetsGo;
    const auto since = m_pauseWhileUserActive ? m_platform.activity.sinceUserInput() : std::nullopt;
    if (!since || *since >= kUserQuiet)
        return std::nullopt;
    return m_platform.scheduler.now() + (kUserQuiet - *since).count();
}

// A due event that waits for the person makes the run Held until they have left the computer
// alone; one that waits for a hold leaves the state be, as the hold tells the run when it lets go.
bool Engine::dueEventWaits()
{
    const auto until = heldUntil();
    if (!until)
        return false;
    if (*until != kUntilHoldLetsGo) {
        m_personQuietAt = *until;
        if (m_state == State::Running)
            m_state = State::Held;
    }
    return true;
}

// Whether a path is under way: it goes on with the pass when it ends.
bool Engine::cursorMove()
{
    tellWaitingForPerson(); // a move that was held is resumed before it is made
    Controls& controls = m_platform.controls;
    try {
        ScheduleCursorMove(CheckOf(controls, control::kRandomCursorMove),
                           CheckOf(controls, control::kAdvancedTimingCursor));
        const bool path = m_cursor.MoveCursor(
            CheckOf(controls, control::kConfineCursorMoves), controls.text(SettingOf(Box::ConfineCursorMoves).name),
            CheckOf(controls, control::kMouseClick), CheckOf(controls, control::kAdvMouseClicks),
            WhileAlive(m_self, [](Engine& engine) {
                engine.cursorMoveOver();
                engine.afterCursorMove();
                engine.m_visit.PointerFree();
            }),
            handOnPointer());
        tell([](RunObserver& o) { o.cursorMoveBegun(); });
        if (!path)
            cursorMoveOver();
        return path;
    } catch (const Failure& failure) {
        // The pointer or the path itself: this move is lost, the next comes at its time. A box that
        // cannot be used skips this one move; it is tried again soon.
        const bool boxToBlame = !failure.control().empty();
        if (boxToBlame)
            m_cursorDue = m_platform.scheduler.now() + kRetry.count();
        tell([&](RunObserver& o) { o.eventSkipped({RunEvent::CursorMove, failure.what(), failure.control(), {}}); });
        if (boxToBlame)
            controls.reportUnusable(failure.control(), failure.what());
        return false;
    }
}

// Never moves the pointer against the person's hand: with the pause setting on, input of theirs
// made since this move began stops it at its next step, and the run is then held as usual.
std::function<bool()> Engine::handOnPointer()
{
    if (!m_pauseWhileUserActive)
        return {};
    return [this, begun = m_platform.scheduler.now()] {
        const auto since = m_platform.activity.sinceUserInput();
        return since && since->count() < m_platform.scheduler.now() - begun;
    };
}

void Engine::cursorMoveOver()
{
    tell([](RunObserver& o) { o.cursorMoveMade(); });
}

void Engine::siteChange()
{
    tellWaitingForPerson();
    Controls& controls = m_platform.controls;
    try {
        ScheduleSiteChange(CheckOf(controls, control::kRndmWebTime), CheckOf(controls, control::kAdvancedTimingWeb));
    } catch (const Failure& failure) {
        m_webDue = m_platform.scheduler.now() + kRetry.count();
        tell([&](RunObserver& o) { o.eventSkipped({RunEvent::SiteChange, failure.what(), failure.control(), {}}); });
        if (!failure.control().empty())
            controls.reportUnusable(failure.control(), failure.what());
        return;
    }
    m_siteInFlight = true;
    // A site change from the list ends the visit to the page it leaves.
    m_visit.End();
    m_driver.ShowRandomSite(WhileAlive(
        m_self, [run = m_run](Engine& engine, BrowserDriver::Outcome outcome, const std::string& address) {
            engine.siteAnswered(outcome, address, run);
        }));
}

void Engine::siteAnswered(BrowserDriver::Outcome outcome, const std::string& address, std::uint64_t run)
{
    m_siteInFlight = false;
    if (outcome == BrowserDriver::Outcome::Ended) {
        // The driver has shown its message and ended the program: nothing of the run goes on.
        endForGood();
        return;
    }
    if (m_state == State::Ended)
        return;
    if (outcome == BrowserDriver::Outcome::Shown) {
        if (run == m_run)
            ++m_pagesShown;
        tell([&](RunObserver& o) { o.pageShown({address, PageSource::List, run == m_run}); });
        if (run == m_run && running())
            beginVisit(address);
    }
    if (outcome == BrowserDriver::Outcome::Skipped || outcome == BrowserDriver::Outcome::Unreachable) {
        tell([&](RunObserver& o) { o.eventSkipped({RunEvent::SiteChange, m_driver.WhySkipped(), {}, address}); });
    }
    if (outcome == BrowserDriver::Outcome::Unreachable)
        tell([this](RunObserver& o) { o.browserUnreachable(m_driver.WhyUnreachable()); });
    // The next site change can be set now; a path under way sets it when it ends.
    if (running() && !m_cursor.Moving() && m_pass != 0)
        arm();
}

void Engine::arm()
{
    disarm();
    if (!running())
        return;
    const std::int64_t hold = !m_holds.applying().empty() ? m_endAt : m_state == State::Held ? m_personQuietAt : 0;
    std::int64_t wake = std::min(m_endAt, std::max(m_cursorDue, hold));
    if (!m_siteInFlight)
        wake = std::min(wake, std::max(m_webDue, hold));
    m_pass = m_platform.scheduler.at(wake, [this] { pass(); });
    tellChanges();
}

void Engine::SetHolds(std::vector<HoldSource*> holds)
{
    m_holds.follow(std::move(holds));
    holdsChanged();
}

// A hold began or let go: the run is told at once and, when none applies any more, its due events
// come without waiting for a pass set for the end.
void Engine::holdsChanged()
{
    for (const std::string& note : m_holds.takeNewNotes())
        m_platform.windows.report(note);
    if (!running())
        return;
    tellApplyingHold();
    if (!m_cursor.Moving() && m_pass != 0)
        arm();
}

void Engine::tellApplyingHold()
{
    std::string which = m_holds.applying();
    if (which == m_toldApplyingHold)
        return;
    m_toldApplyingHold = std::move(which);
    tell([this](RunObserver& o) { o.holdChanged(m_toldApplyingHold); });
}

void Engine::disarm()
{
    m_platform.scheduler.cancel(std::exchange(m_pass, 0));
}

// Whether a due event waits for the person at the computer, told when it changed since last told.
void Engine::tellWaitingForPerson()
{
    const bool waiting = m_state == State::Held;
    if (!running() || waiting == m_toldWaitingForPerson)
        return;
    m_toldWaitingForPerson = waiting;
    tell([waiting](RunObserver& o) { waiting ? o.heldForPerson() : o.resumed(); });
}

// Whether a due event waits for the person and when the events fall due, told when they changed
// since last told.
void Engine::tellChanges()
{
    if (!running())
        return;
    tellWaitingForPerson();
    const DueTimes times = dueTimes();
    if (times != m_toldTimes) {
        m_toldTimes = times;
        tell([&times](RunObserver& o) { o.dueTimesChanged(times); });
    }
}

void Engine::showButtons(Buttons buttons)
{
    m_platform.controls.setEnabled(control::kStart, buttons == Buttons::Idle);
    m_platform.controls.setEnabled(control::kStop, buttons == Buttons::Running);
}

// The buttons flip and the run is over for those who watch it; the run ends once the event in
// progress has.
void Engine::restoreIdle()
{
    showButtons(Buttons::Idle);
    if (!running())
        return;
    m_state = State::Stopped;
    m_visit.End();
    m_passWaitsForVisit = false;
    tell([](RunObserver& o) { o.runEnded(); });
}

void Engine::finishRun()
{
    disarm();
    m_note.clear();
    m_platform.windows.restoreMainWindow();
    showButtons(Buttons::Idle);
}

// Nothing more happens: no event is left to come, and a path under way stops where it is.
void Engine::endForGood()
{
    const bool wasRunning = running();
    m_state = State::Ended;
    disarm();
    m_cursor.Cancel();
    m_visit.End();
    if (wasRunning)
        tell([](RunObserver& o) { o.runEnded(); });
}

void Engine::Stop()
{
    if (m_state == State::Ended)
        return;
    try {
        const bool wasRunning = running();
        restoreIdle();
        if (wasRunning && !m_cursor.Moving())
            finishRun();
    } catch (const std::exception&) {
        Exit();
    }
}

void Engine::Exit()
{
    if (m_state == State::Ended)
        return;
    endForGood();
    try {
        closeSecondaryWindows();
    } catch (const std::exception&) {
        BestEffort([this] { closeSecondaryWindows(); });
    }
    m_platform.windows.endProgram();
}

void Engine::closeSecondaryWindows()
{
    m_platform.windows.closeWindow(SecondaryWindow::AdvancedTimingCursor);
    m_platform.windows.closeWindow(SecondaryWindow::AdvancedTimingWeb);
    m_platform.windows.closeWindow(SecondaryWindow::Help);
}

} // namespace kestrova
