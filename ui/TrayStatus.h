#pragma once
// Where the program stands, as the tray icon tells it, the words of its tooltip, and the figures
// it keeps of what the run tells it.
#include "run/RunObserver.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace kestrova::ui {

struct TrayStatus {
    enum class State { Idle, Running, Paused };
    State state = State::Idle;
    // Whole seconds as the run counts them: the due stamp less the stamp of now.
    std::int64_t secondsLeft = 0;
    std::int64_t nextPageIn = 0;
    std::int64_t nextCursorMoveIn = 0;
    std::int64_t pages = 0; // from the list
    std::int64_t cursorMoves = 0;
    QString note = {}; // a word about the run that needs no answer, on a line of its own
    QString browser = {}; // the kept WebDriver server ("Chrome on http://grid:4444"), on the last line
    std::int64_t linkPages = 0; // reached by a link while browsing like a person
    QString hold = {}; // the hold that keeps the run's events waiting, when one does: "on battery"

    bool operator==(const TrayStatus&) const = default;
};

// "Kestrova: ready"; "1:23:45 left · next page in 12 s · ..."; "paused while you use the
// computer" or "held: on battery" with the time left and the counts on a second line; a run's
// note on a line after; "Browser: Chrome on http://grid:4444" last, when a server is kept. Pages
// reached by a link are counted beside the pages from the list ("37 pages, 12 by a link") once
// there is one.
QString TrayToolTip(const TrayStatus& status);

// The run's figures as they are told: whether a run goes on and is held, its due times, the pages
// shown and cursor moves made since it started, its note. A display reads them against the stamp
// of now, so that they count down as the run counts; `changed` is called after each change.
class TrayFigures final : public RunObserver {
public:
    explicit TrayFigures(std::function<void()> changed = {}) : m_changed(std::move(changed)) {}

    TrayStatus at(std::int32_t nowStamp) const;

    void runStarted(const DueTimes& times, std::string_view firstAddress) override;
    void pageShown(const ShownPage& page) override;
    void cursorMoveBegun() override;
    void dueTimesChanged(const DueTimes& times) override;
    void heldForPerson() override;
    void resumed() override;
    void noteMade(std::string_view note) override;
    void runEnded() override;
    void holdChanged(const std::string& which) override;

private:
    void told() const;

    std::function<void()> m_changed;
    bool m_running = false;
    bool m_held = false;
    DueTimes m_times;
    std::int64_t m_pages = 0;
    std::int64_t m_linkPages = 0;
    std::int64_t m_cursorMoves = 0;
    QString m_note;
    QString m_hold;
};

} // namespace kestrova::ui
