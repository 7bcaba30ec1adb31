#pragma once
// How the program meets the signals a desktop session or a terminal sends it.
#include <QSocketNotifier>

#include <functional>
#include <memory>

namespace kestrova {

// SIGTERM, SIGINT and SIGHUP end the program as `exit` does (Exit), run from the event loop, so
// the browser is quit and its folders removed as the program unwinds. A second signal ends the
// program at once, as if it were not handled (the browser's watchdog then ends what is left). A
// signal the program was started to ignore (nohup) stays ignored. The signals are watched for as
// long as the returned notifier lives.
std::unique_ptr<QSocketNotifier> ExitOnSignals(std::function<void()> exit);

} // namespace kestrova
