#include "SignalExit.h"

#include <QSocketNotifier>

#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace kestrova {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// A handler can reach nothing but static storage: the pipe that wakes the event loop.
int g_wake[2] = {-1, -1};

void OnSignal(int signal)
{
    // The first signal is the event loop's to act on; one more takes the default way out.
    for (const int s : kSignals)
        ::signal(s, SIG_DFL);
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const auto written = ::write(g_wake[1], &byte, 1);
}

void InstallHandler(int signal)
{
    struct sigaction previous {};
    ::sigaction(signal, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN)
        return;
    struct sigaction action {};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    for (const int s : kSignals)
        sigaddset(&action.sa_mask, s);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

} // namespace

std::unique_ptr<QSocketNotifier> ExitOnSignals(std::function<void()> exit)
{
    if (g_wake[0] < 0 && ::pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::perror("kestrova: cannot watch for signals");
        return nullptr;
    }
    auto notifier = std::make_unique<QSocketNotifier>(g_wake[0], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                     [notifier = notifier.get(), exit = std::move(exit)] {
        char byte = 0;
        while (::read(g_wake[0], &byte, 1) > 0) {
        }
        notifier->setEnabled(false); // Exit runs once
        exit();
    });
    for (const int signal : kSignals)
        InstallHandler(signal);
    return notifier;
}

} // namespace kestrova
