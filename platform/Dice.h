#pragma once

namespace kestrova {

// Uniform single-precision values, 0 <= value < 1. Seeded once; every draw is a fresh value.
class Dice {
public:
    virtual ~Dice() = default;
    virtual float draw() = 0;
};

} // namespace kestrova
