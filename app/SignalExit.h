#pragma once
// How the program meets the signals a desktop session or a terminal sends it.
#include <QSocketNotifier>

#include <functional>
#include <memory>

namespace kestrova::app {

// SIGTERM, SIGINT and SIGHUP end the program as `exit` does (Exit), run from the event loop, so
// the browser is quit and its folders removed as on any other way out. Should the program still
// run 3 s after the first signal, or should a second come, the browser's processes are killed
// and the program ends at once. A signal the program was started to ignore (nohup) stays ignored.
// The signals are watched for as long as the returned notifier lives.
std::unique_ptr<QSocketNotifier> ExitOnSignals(std::function<void()> exit);

} // namespace kestrova::app
