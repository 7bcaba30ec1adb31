#pragma once
#include "Dice.h"

#include <random>

namespace kestrova {

// One generator, seeded once from the clock when the program starts.
class SystemDice final : public Dice {
public:
    SystemDice();
    explicit SystemDice(std::uint64_t seed);
    float draw() override;

private:
    std::mt19937_64 m_engine;
};

} // namespace kestrova
