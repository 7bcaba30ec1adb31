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
    // The holds this launch keeps to now.
    const HoldChoice& holdChoice() const { return m_holdChoice; }

private:
    void addHoldSwitches();
    void keptChanged(SettingsKey key);

    Backends m_backends;
    SettingsStore& m_store;
    HoldChoice m_holdChoice; // what this launch keeps to: the settings file's, the command line's laid over it
    Windows m_windows;
    StandardErrorObserver m_standardError;
    Assembly m_assembly;
    Engine& m_engine; // the assembly's
    ui::TrayIcon m_tray;
};

} // namespace kestrova::app
