#pragma once
// The program put together once, for the run with its window and the run with none: the engine on
// the chosen backends, the page pointer's switch set, the holds handed over, the session kept
// awake during a run, and SIGTERM, SIGINT and SIGHUP turned into Exit. Each mode brings only what
// is its own: where messages go, the boxes the engine reads, the pointer it moves, and those who
// watch its runs.
#include "app/Backends.h"
#include "app/Holds.h"
#include "app/KeepAwake.h"
#include "platform/Controls.h"
#include "platform/IdleInhibitor.h"
#include "platform/Pointer.h"
#include "platform/WindowServices.h"
#include "run/Engine.h"

#include <QMetaObject>

#include <memory>
#include <optional>

class QSocketNotifier;

namespace kestrova {
class SettingsStore;
}

namespace kestrova::app {

// Before the application object and any thread: what the browser started later reads from the
// environment (a Firefox started through its WebDriver server reads MOZ_HEADLESS), and no session
// bus named to the toolkit where D-Bus would start one that outlives the program.
void PrepareEnvironment(const Presets& presets);
// Once the application object exists: the program's names, under which the settings file is kept
// in the user's configuration folder and the desktop entry is found.
void NameTheProgram();

// What a mode of the program brings to the assembly; each must outlive it.
struct ModeParts {
    WindowServices& windows;
    Controls& controls;
    Pointer& pointer; // the backends' own, or one that watches it
    // A run with a window on an X session may watch for another program's full screen.
    bool windowed = false;
};

class Assembly {
public:
    // On `backends`, which must outlive it; the run keeps to `holds` until told otherwise. The
    // session is kept awake during a run as `keepAwake` says for this start, else as `store` keeps
    // it; a change that the store keeps later applies at once. The store must outlive it.
    Assembly(Backends& backends, const ModeParts& mode, const HoldChoice& holds, const SettingsStore& store,
             std::optional<bool> keepAwake);
    ~Assembly();
    Assembly(const Assembly&) = delete;
    Assembly& operator=(const Assembly&) = delete;

    Engine& engine() { return m_engine; }
    // The holds anew, for the run going on and those to come.
    void keepTo(const HoldChoice& holds);

private:
    Backends& m_backends;
    const bool m_windowed;
    std::unique_ptr<RunHolds> m_holds; // before the engine, which lets go of them as it goes
    // Before the engine, which tells of its runs to the last (Exit): the session is let go of
    // before the program ends.
    std::unique_ptr<IdleInhibitor> m_inhibitor;
    KeepAwake m_keepAwake;
    Engine m_engine;
    std::unique_ptr<QSocketNotifier> m_signals;
    QMetaObject::Connection m_keptSwitch;
};

} // namespace kestrova::app
