#pragma once
// The pieces of a run with no window: the boxes held as texts, the windows' services on standard
// error, and one status line an event on standard output.
#include "platform/Controls.h"
#include "platform/Pointer.h"
#include "platform/WindowServices.h"
#include "run/RunObserver.h"

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace kestrova::app {

// One line an event: the local time of day, then what happened ("12:00:03 page http://...").
class StatusLines {
public:
    using TimeOfDay = std::function<std::string()>;
    // `timeOfDay` empty: the local clock's "HH:MM:SS".
    explicit StatusLines(std::FILE* out, TimeOfDay timeOfDay = {});
    void write(std::string_view what);

private:
    std::FILE* m_out;
    TimeOfDay m_timeOfDay;
};

// The settings a run reads, by control name, starting from the catalogue's start texts and with
// every check box unchecked. The browsing-time boxes keep their typing rules. Each event skipped
// for a box is a status line.
class CommandLineControls final : public Controls {
public:
    explicit CommandLineControls(StatusLines& status);

    std::string text(std::string_view name) override;
    void setText(std::string_view name, std::string_view text) override;
    int check(std::string_view name) override;
    void setCheck(std::string_view name, bool on) { m_checks[std::string(name)] = on ? 1 : 0; }
    void setEnabled(std::string_view, bool) override {}
    void reportUnusable(std::string_view name, std::string_view why) override;

private:
    StatusLines& m_status;
    std::map<std::string, std::string, std::less<>> m_texts;
    std::map<std::string, int, std::less<>> m_checks;
};

// A message box's title and paragraphs as the one line that follows "kestrova: ": the program's own
// title and the advice to restart it are left out, as is a paragraph that repeats the title.
std::string MessageLine(std::string_view text, std::string_view title);

// Messages go to standard error, and a message means the run failed: the program then ends with
// status 1. endProgram ends the event loop; a report is a status line.
class StandardErrorServices final : public WindowServices {
public:
    explicit StandardErrorServices(StatusLines& status) : m_status(status) {}

    void endProgram() override;
    void messageBox(std::string_view text, std::string_view title) override;
    void closeWindow(SecondaryWindow) override {}
    // No window to bring back; the run's end ends the program (ProgramEndsWithRun).
    void restoreMainWindow() override {}
    void report(std::string_view line) override { m_status.write(line); }

    bool failed() const { return m_failed; }
    int status() const { return m_failed ? 1 : 0; }

private:
    StatusLines& m_status;
    bool m_failed = false;
};

// The run is the program: when it is over, or a Start could not begin it, the program ends, with
// the status that `services` gives once the handler in progress is done (a message that it shows
// next still counts).
class ProgramEndsWithRun final : public RunObserver {
public:
    explicit ProgramEndsWithRun(const StandardErrorServices& services) : m_services(services) {}
    void runEnded() override;

private:
    const StandardErrorServices& m_services;
};

// The run's pointer, passed through, with what each cursor move did kept for its status line.
class WatchedPointer final : public Pointer {
public:
    explicit WatchedPointer(Pointer& inner) : m_inner(inner) {}

    void ensureAvailable() override { m_inner.ensureAvailable(); }
    std::optional<ScreenPoint> position() override { return m_inner.position(); }
    void moveTo(ScreenPoint p) override;
    void leftButtonDown() override { m_inner.leftButtonDown(); }
    void leftButtonUp() override;
    void whenCarriedOut(std::function<void(bool carried)> done) override { m_inner.whenCarriedOut(std::move(done)); }

    // "cursor jump to 412,300 click" or "cursor path to 600,300, 201 steps, 11 clicks", for the
    // moves and clicks since the last one; then starts counting afresh.
    std::string moveDone();

private:
    Pointer& m_inner;
    ScreenPoint m_at;
    int m_steps = 0;
    int m_clicks = 0;
};

// The run as status lines: each page shown ("page http://..."; the same address again is another
// page), each page reached by a link ("link http://..."), each burst of the wheel ("scroll down
// 300"), each cursor move made, as `pointer` saw it, each event skipped with no box to blame (the
// controls tell of the others) and the note about the list file.
class StatusLineObserver final : public RunObserver {
public:
    StatusLineObserver(StatusLines& status, WatchedPointer& pointer) : m_status(status), m_pointer(pointer) {}

    void pageShown(const ShownPage& page) override
    {
        m_status.write((page.source == PageSource::Link ? "link " : "page ") + std::string(page.address));
    }
    void pageScrolled(std::int32_t deltaY) override
    {
        m_status.write((deltaY < 0 ? "scroll up " : "scroll down ") + std::to_string(deltaY < 0 ? -deltaY : deltaY));
    }
    // Written once the pointer has carried the move out: a browser that answers nothing (stopped,
    // or swamped) gets a line that says so in place of one for a move that never happened.
    void cursorMoveMade() override;
    void eventSkipped(const SkippedEvent& skipped) override
    {
        if (skipped.box.empty())
            m_status.write(SkippedLine(skipped));
    }
    void noteMade(std::string_view note) override { m_status.write(note); }
    // "held: on battery" when a hold begins, "resumed after: on battery" when none applies any more.
    void holdChanged(const std::string& which) override
    {
        m_status.write(which.empty() ? "resumed after: " + m_hold : "held: " + which);
        m_hold = which;
    }

private:
    StatusLines& m_status;
    WatchedPointer& m_pointer;
    std::string m_hold;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kestrova::app
