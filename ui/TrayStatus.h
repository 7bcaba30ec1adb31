#pragma once
// Where the program stands, as the tray icon tells it, and the words of its tooltip.
#include <QString>

#include <cstdint>

namespace kestrova::ui {

struct TrayStatus {
    enum class State { Idle, Running, Paused };
    State state = State::Idle;
    // Whole seconds as the run counts them: the due stamp less the stamp of now.
    std::int64_t secondsLeft = 0;
    std::int64_t nextPageIn = 0;
    std::int64_t nextCursorMoveIn = 0;
    std::int64_t pages = 0;
    std::int64_t cursorMoves = 0;
    QString note = {}; // a word about the run that needs no answer, on a line of its own

    bool operator==(const TrayStatus&) const = default;
};

// "Kestrova: ready"; "1:23:45 left · next page in 12 s · ..."; "paused while you use the
// computer" with the time left and the counts on a second line; a run's note on a line after.
QString TrayToolTip(const TrayStatus& status);

} // namespace kestrova::ui
