#include "SignalCleanup.h"

#include "platform/Failure.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>

namespace kestrova {

namespace {

// A signal handler can reach nothing but static storage, so the registered groups and the
// actions it hands the signal back to live here, written before the handler can run and read
// only with async-signal-safe operations.
constexpr std::array<int, 4> kSignals = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
std::array<std::atomic<pid_t>, 8> g_groups{};
std::array<struct sigaction, kSignals.size()> g_previous{};
std::once_flag g_installed;
static_assert(std::atomic<pid_t>::is_always_lock_free);

void OnSignal(int signal)
{
    const int savedErrno = errno;
    for (auto& group : g_groups) {
        const pid_t g = group.load();
        if (g > 0)
            ::kill(-g, SIGKILL);
    }
    // Hand the signal back to whoever had it before (normally the default action, which ends
    // the program) and raise it again: it is delivered as soon as this handler returns.
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        if (kSignals[i] == signal)
            ::sigaction(signal, &g_previous[i], nullptr);
    ::raise(signal);
    errno = savedErrno;
}

void Install()
{
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], nullptr, &g_previous[i]);
        // A signal the program was told to ignore (nohup) stays ignored.
        if (g_previous[i].sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = &OnSignal;
        sigemptyset(&action.sa_mask);
        for (const int s : kSignals)
            sigaddset(&action.sa_mask, s);
        ::sigaction(kSignals[i], &action, nullptr);
    }
}

} // namespace

void RegisterProcessGroup(pid_t group)
{
    std::call_once(g_installed, &Install);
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

} // namespace kestrova
