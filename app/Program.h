#pragma once
// The whole program put together: the real backends, the windows and the engine, with the main
// window's buttons handed to the engine and the current-site box and the tray told of its runs.
#include "app/Backends.h"
#include "app/Holds.h"
#include "app/Windows.h"
#include "run/Engine.h"
#include "ui/TrayIcon.h"

#include <QSocketNotifier>

#include <memory>
#include <optional>

class QAction;

namespace kestrova::app {

class Program {
public:
    // On the backends of a run with a window; the command line's holds count for this launch.
    // `store` keeps the settings and must outlive the program.
    Program(Backends backends, SettingsStore& store, const Presets& presets = {});
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    ui::MainWindow& mainWindow() { return m_windows.main(); }

private:
    void addHoldSwitches();
    void askActiveHours();
    void holdsChosen(const HoldChoice& remembered, const HoldChoice& now);

    Backends m_backends;
    SettingsStore& m_store;
    HoldChoice m_remembered; // what the settings file keeps
    HoldChoice m_holdChoice; // what this launch keeps to
    std::unique_ptr<RunHolds> m_holds; // before the engine, which lets go of them as it goes
    Windows m_windows;
    Engine m_engine;
    ui::TrayIcon m_tray;
    std::unique_ptr<QSocketNotifier> m_signals;
    QAction* m_keepActiveHours = nullptr; // the tray's switch, owned by its menu
};

} // namespace kestrova::app
