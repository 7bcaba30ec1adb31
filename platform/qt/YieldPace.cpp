#include "YieldPace.h"

namespace kestrova {
namespace {

// Sleeping in chunks of a few milliseconds keeps the cost of waking small next to the wait.
constexpr auto kMinSleep = std::chrono::milliseconds(4);
// Processing events between yields costs about as much as a yield's share of time; only once the
// pace is this far behind is the yield doing real work (a cursor step, a browser call).
constexpr auto kProcessLag = std::chrono::milliseconds(1);
// After a long gap (no run, or a slow browser call) the pace starts afresh instead of racing.
constexpr auto kMaxLag = std::chrono::milliseconds(50);

} // namespace

YieldPace::Step YieldPace::count(Clock::time_point now)
{
    ++m_total;
    ++m_count;
    const auto target = due();
    if (now + kMaxLag < target || now > target + kMaxLag) {
        m_base = now;
        m_count = 0;
        return Step::Process;
    }
    if (now + kMinSleep <= target) {
        m_sleep = std::chrono::duration_cast<std::chrono::milliseconds>(target - now);
        return Step::Sleep;
    }
    if (now > target + kProcessLag)
        return Step::Process;
    return Step::Return;
}

bool YieldPace::ahead(Clock::time_point now)
{
    const auto target = due();
    if (now + std::chrono::milliseconds(1) > target)
        return false;
    m_sleep = std::chrono::duration_cast<std::chrono::milliseconds>(target - now);
    return true;
}

} // namespace kestrova
