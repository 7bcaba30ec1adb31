#pragma once
// The run with a window: the windows and the tray on the one assembly, with the main window's
// buttons handed to the engine and the current-site box and the tray told of its runs.
#include "app/Assembly.h"
#include "app/Backends.h"
#include "app/StandardErrorObserver.h"
#include "app/Windows.h"
#include "ui/TrayIcon.h"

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
    Windows m_windows;
    StandardErrorObserver m_standardError;
    Assembly m_assembly;
    Engine& m_engine; // the assembly's
    ui::TrayIcon m_tray;
    QAction* m_keepActiveHours = nullptr; // the tray's switch, owned by its menu
};

} // namespace kestrova::app
