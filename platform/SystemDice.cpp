#include "SystemDice.h"

#include <chrono>
#include <cmath>

namespace kestrova {

SystemDice::SystemDice()
    : SystemDice(static_cast<std::uint64_t>(
          std::chrono::high_resolution_clock::now().time_since_epoch().count()))
{
}

SystemDice::SystemDice(std::uint64_t seed) : m_engine(seed) {}

float SystemDice::draw()
{
    // 24 random bits give every float step of [0, 1) exactly, so the value can never round up to 1.
    const auto bits = static_cast<std::uint32_t>(m_engine() >> 40);
    const float value = static_cast<float>(bits) * 0x1.0p-24f;
    return value < 1.0f ? value : std::nextafter(1.0f, 0.0f);
}

} // namespace kestrova
