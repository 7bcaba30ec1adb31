#include "ReadingBursts.h"

#include "DiceDraws.h"

#include <cmath>

namespace kestrova {

ReadingBursts::ReadingBursts(Dice& dice) : m_dice(dice) {}

ScrollBurst ReadingBursts::next()
{
    ScrollBurst burst;
    burst.notches = kFewestNotches
        + static_cast<std::int32_t>(DrawIndex(m_dice, static_cast<std::size_t>(kMostNotches - kFewestNotches + 1)));
    const bool wantsUp = DrawChance(m_dice, kUpChance);
    burst.down = !(wantsUp && burst.notches <= m_netNotchesDown);
    burst.pauseAfterMs = std::llround(DrawBetween(m_dice, static_cast<double>(kShortestPauseMs),
                                                  static_cast<double>(kLongestPauseMs)));
    m_netNotchesDown += burst.down ? burst.notches : -burst.notches;
    return burst;
}

} // namespace kestrova
