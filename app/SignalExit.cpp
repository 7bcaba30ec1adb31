#include "SignalExit.h"

#include "platform/process/SignalCleanup.h"

#include <QSocketNotifier>

#include <atomic>
#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace kestrova::app {

namespace {

constexpr unsigned kGraceSeconds = 3;

// A handler can reach nothing but static storage: the pipe that wakes the event loop, and the
// first signal's number.
int g_wake[2] = {-1, -1};
std::atomic<int> g_first{0};

[[noreturn]] void EndNow()
{
    KillRegisteredGroups();
    ::_exit(128 + g_first.load());
}

void OnSignal(int signal)
{
    int expected = 0;
    if (!g_first.compare_exchange_strong(expected, signal))
        EndNow(); // the second signal: the user means it
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const auto written = ::write(g_wake[1], &byte, 1);
    ::alarm(kGraceSeconds);
}

void OnAlarm(int) { EndNow(); }

void InstallHandler(int signal, void (*handler)(int))
{
    struct sigaction previous {};
    ::sigaction(signal, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN)
        return;
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

} // namespace

std::unique_ptr<QSocketNotifier> ExitOnSignals(std::function<void()> exit)
{
    if (::pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::perror("kestrova: cannot watch for signals");
        return nullptr;
    }
    auto notifier = std::make_unique<QSocketNotifier>(g_wake[0], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                     [notifier = notifier.get(), exit = std::move(exit)] {
        char byte = 0;
        while (::read(g_wake[0], &byte, 1) > 0) {
        }
        notifier->setEnabled(false); // Exit runs once; a second signal is the handler's alone
        exit();
    });
    InstallHandler(SIGALRM, &OnAlarm);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        InstallHandler(signal, &OnSignal);
    return notifier;
}

} // namespace kestrova::app
