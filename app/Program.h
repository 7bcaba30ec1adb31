#pragma once
// The whole program put together: the real backends, the windows and the engine, with the main
// window's buttons handed to the engine and the current-site box and the tray told of its runs.
#include "app/Backends.h"
#include "app/Windows.h"
#include "run/Engine.h"
#include "ui/TrayIcon.h"

#include <QSocketNotifier>

#include <memory>
#include <optional>

namespace kestrova::app {

class Program {
public:
    // On the backends of a run with a window.
    explicit Program(Backends backends);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    ui::MainWindow& mainWindow() { return m_windows.main(); }

private:
    Backends m_backends;
    Windows m_windows;
    Engine m_engine;
    ui::TrayIcon m_tray;
    std::unique_ptr<QSocketNotifier> m_signals;
};

} // namespace kestrova::app
