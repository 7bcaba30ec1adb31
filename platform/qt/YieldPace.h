#pragma once
// The pace of the yields: one yield per 10 microseconds of wall time on average. A run counts its
// pauses in yields, so the pace fixes how long a pause lasts, the same on a fast or a slow machine.
#include <chrono>
#include <cstdint>

namespace kestrova {

class YieldPace {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::nanoseconds kPerYield{10'000};

    enum class Step {
        Return,  // nothing to do now: events were processed less than a millisecond ago
        Process, // process what is pending without waiting
        Sleep,   // ahead of the pace: wait (handling events as they come) for sleepFor()
    };

    // Counts one yield without looking at the clock, while the pace is known to be ahead; false
    // when the yield must call count() instead.
    bool coast();
    // Counts one yield made at `now` and says what the yield should do.
    Step count(Clock::time_point now);
    std::chrono::milliseconds sleepFor() const { return m_sleep; }
    // After a wait: whether, at `now`, the pace is still ahead by a whole millisecond.
    bool ahead(Clock::time_point now);
    std::int64_t yields() const { return m_total; }

private:
    Clock::time_point due() const { return m_base + kPerYield * m_count; }

    Clock::time_point m_base{};
    Clock::time_point m_processed{};
    std::int64_t m_count = 0;
    std::int64_t m_total = 0;
    int m_coasting = 0;
    std::chrono::milliseconds m_sleep{0};
};

} // namespace kestrova
