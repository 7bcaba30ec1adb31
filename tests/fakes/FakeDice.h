#pragma once
#include "platform/Dice.h"

#include <deque>
#include <random>

namespace kestrova::test {

// Hands out scripted values first, then seeded pseudo-random ones.
class FakeDice final : public Dice {
public:
    explicit FakeDice(unsigned seed = 1) : m_engine(seed) {}
    float draw() override
    {
        ++m_draws;
        if (!m_script.empty()) {
            const float v = m_script.front();
            m_script.pop_front();
            return v;
        }
        return std::uniform_real_distribution<float>(0.0f, 1.0f)(m_engine) * 0.99999994f;
    }
    // Queue a raw value in [0, 1).
    void push(float value) { m_script.push_back(value); }
    // Queue the value that makes RandomInt(n) return k (1 <= k <= n).
    void pushFor(int k, int n) { m_script.push_back((static_cast<float>(k) - 0.5f) / static_cast<float>(n)); }
    int draws() const { return m_draws; }
    bool scriptEmpty() const { return m_script.empty(); }

private:
    std::mt19937 m_engine;
    std::deque<float> m_script;
    int m_draws = 0;
};

} // namespace kestrova::test
