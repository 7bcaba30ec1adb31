#pragma once
#include <chrono>
#include <optional>

namespace kestrova {

// Input made by the person at the computer: the pointer moved by someone else, a key pressed, a
// button clicked. The program's own pointer moves and clicks never count as such input.
class ActivitySource {
public:
    virtual ~ActivitySource() = default;
    // Counts afresh from now on: input made up to this moment (the click that started a run
    // among it) does not count.
    virtual void restart() = 0;
    // How long ago the person last touched the pointer or the keyboard, counted since the last
    // restart(); empty when they have not touched either since. Never throws: a display that
    // cannot tell reports no input.
    virtual std::optional<std::chrono::milliseconds> sinceUserInput() = 0;
};

} // namespace kestrova
