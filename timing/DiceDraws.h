#pragma once
// Draws built on one roll of the dice: a unit value, a value in a range, an index, a coin with a
// given chance. Shared by the reading of a page, its link choice and the pointer's path.
#include "platform/Dice.h"

#include <cstddef>

namespace kestrova {

// The dice's value as a double, kept in [0, 1) even when a dice misbehaves.
double DrawUnit(Dice& dice);

// Uniform in [low, high).
double DrawBetween(Dice& dice, double low, double high);

// 0 to count - 1, each equally likely; 0 for a count of 0.
std::size_t DrawIndex(Dice& dice, std::size_t count);

// True with the given chance.
bool DrawChance(Dice& dice, double chance);

} // namespace kestrova
