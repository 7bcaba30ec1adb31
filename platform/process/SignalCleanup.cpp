#include "SignalCleanup.h"

#include "platform/Failure.h"

#include <array>
#include <atomic>
#include <csignal>

namespace kestrova {

namespace {

// A signal handler can reach nothing but static storage, so the registered groups live here and
// are read only with async-signal-safe operations.
std::array<std::atomic<pid_t>, 8> g_groups{};
static_assert(std::atomic<pid_t>::is_always_lock_free);

} // namespace

void RegisterProcessGroup(pid_t group)
{
    for (auto& slot : g_groups) {
        pid_t empty = 0;
        if (slot.compare_exchange_strong(empty, group))
            return;
    }
    throw Failure("Too many browser processes are running at once to be ended with the program.");
}

void UnregisterProcessGroup(pid_t group) noexcept
{
    for (auto& slot : g_groups) {
        pid_t expected = group;
        if (slot.compare_exchange_strong(expected, 0))
            return;
    }
}

void KillRegisteredGroups() noexcept
{
    for (auto& group : g_groups) {
        const pid_t g = group.load();
        if (g > 0)
            ::kill(-g, SIGKILL);
    }
}

} // namespace kestrova
