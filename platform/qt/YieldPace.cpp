#include "YieldPace.h"

namespace kestrova {
namespace {

// Sleeping in chunks of several milliseconds keeps the cost of waking small next to the wait.
constexpr auto kMinSleep = std::chrono::milliseconds(16);
// Between sleeps, pending events are processed at least this often: a yield costs far less than
// processing events does, so not every yield does it.
constexpr auto kProcessEvery = std::chrono::milliseconds(1);
// After a long gap (no run, or a slow browser call) the pace starts afresh instead of racing.
constexpr auto kMaxLag = std::chrono::milliseconds(50);
// Yields counted without reading the clock after one found the pace ahead: reading the clock at
// every yield would cost more than all the sleeping saves.
constexpr int kCoast = 15;

} // namespace

bool YieldPace::coast()
{
    if (m_coasting == 0)
        return false;
    --m_coasting;
    ++m_total;
    ++m_count;
    return true;
}

YieldPace::Step YieldPace::count(Clock::time_point now)
{
    ++m_total;
    ++m_count;
    const auto target = due();
    if (now > target + kMaxLag) {
        m_base = now;
        m_count = 0;
        m_processed = now;
        return Step::Process;
    }
    if (now + kMinSleep <= target) {
        m_sleep = std::chrono::duration_cast<std::chrono::milliseconds>(target - now);
        return Step::Sleep;
    }
    if (now - m_processed >= kProcessEvery) {
        m_processed = now;
        return Step::Process;
    }
    if (now < target)
        m_coasting = kCoast;
    return Step::Return;
}

bool YieldPace::ahead(Clock::time_point now)
{
    m_processed = now;
    const auto target = due();
    if (now + std::chrono::milliseconds(1) > target)
        return false;
    m_sleep = std::chrono::duration_cast<std::chrono::milliseconds>(target - now);
    return true;
}

} // namespace kestrova
