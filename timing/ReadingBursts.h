#pragma once
// The scrolling of one page as a person reads it: short bursts of wheel notches, mostly down and
// now and then back up, with a pause after each.
#include "platform/Dice.h"

#include <cstdint>

namespace kestrova {

struct ScrollBurst {
    // One wheel notch scrolls about this far in a browser.
    static constexpr std::int32_t kNotchPixels = 100;

    std::int32_t notches = 0;  // 2 to 5
    bool down = true;
    std::int64_t pauseAfterMs = 0;

    // The wheel's vertical delta of the whole burst in CSS pixels, positive downward.
    std::int32_t deltaY() const { return (down ? 1 : -1) * notches * kNotchPixels; }
};

// The bursts of one page, in order. A page starts at its top, so a burst goes back up only as far
// as the bursts before it went down: a wheel turned up at the top moves nothing, and the reading
// would stall there.
class ReadingBursts {
public:
    static constexpr std::int32_t kFewestNotches = 2;
    static constexpr std::int32_t kMostNotches = 5;
    static constexpr double kUpChance = 0.15;
    static constexpr std::int64_t kShortestPauseMs = 800;
    static constexpr std::int64_t kLongestPauseMs = 4000;

    explicit ReadingBursts(Dice& dice);

    // Draws the notches, then the direction, then the pause.
    ScrollBurst next();

    // Notches down less notches up so far.
    std::int32_t netNotchesDown() const { return m_netNotchesDown; }

private:
    Dice& m_dice;
    std::int32_t m_netNotchesDown = 0;
};

} // namespace kestrova
