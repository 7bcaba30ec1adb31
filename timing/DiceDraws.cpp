#include "DiceDraws.h"

#include <algorithm>
#include <cmath>

namespace kestrova {

double DrawUnit(Dice& dice)
{
    const double value = dice.draw();
    // A NaN fails both tests and lands on 0, so a broken dice still gives a value in range.
    if (value >= 0.0 && value < 1.0)
        return value;
    return value >= 1.0 ? std::nextafter(1.0, 0.0) : 0.0;
}

double DrawBetween(Dice& dice, double low, double high)
{
    return low + (high - low) * DrawUnit(dice);
}

std::size_t DrawIndex(Dice& dice, std::size_t count)
{
    if (count == 0)
        return 0;
    const auto index = static_cast<std::size_t>(std::floor(DrawUnit(dice) * static_cast<double>(count)));
    return std::min(index, count - 1);
}

bool DrawChance(Dice& dice, double chance)
{
    return DrawUnit(dice) < chance;
}

} // namespace kestrova
