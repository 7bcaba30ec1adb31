#include "Assembly.h"

#include "platform/Platform.h"
#include "platform/eventloop/SignalExit.h"
#include "platform/process/SessionBus.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdlib>

namespace kestrova::app {

void PrepareEnvironment(const Presets& presets)
{
    // A run with no window is headless too.
    if (presets.headless)
        ::setenv("MOZ_HEADLESS", "1", 1);
    // Where the toolkit's first use of D-Bus would start a session bus of its own, one that
    // outlives the program, the toolkit is named none. The browser is not: it gets the variable as
    // the desktop left it, and starts none.
    if (SessionBusWouldBeStarted())
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

void NameTheProgram()
{
    QCoreApplication::setOrganizationName(QStringLiteral("kestrova"));
    QCoreApplication::setApplicationName(QStringLiteral("kestrova"));
    // Only a run with a window has a desktop that matches its windows to the desktop entry.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setDesktopFileName(QStringLiteral("kestrova"));
}

Assembly::Assembly(Backends& backends, const ModeParts& mode, const HoldChoice& holds)
    : m_backends(backends),
      m_windowed(mode.windowed),
      m_holds(std::make_unique<RunHolds>(holds, *backends.scheduler, m_windowed, backends.session)),
      m_engine(Platform{*backends.scheduler, *backends.dice, mode.pointer, *backends.browser, mode.windows,
                        mode.controls, *backends.activity})
{
    m_engine.SetPagePointerShared(backends.place == PointerPlace::Page);
    m_engine.SetHolds(m_holds->sources());
    m_signals = ExitOnSignals([this] { m_engine.Exit(); });
}

Assembly::~Assembly() = default;

void Assembly::keepTo(const HoldChoice& holds)
{
    // The engine lets go of the old sources before they go.
    m_engine.SetHolds({});
    m_holds.reset();
    m_holds = std::make_unique<RunHolds>(holds, *m_backends.scheduler, m_windowed, m_backends.session);
    m_engine.SetHolds(m_holds->sources());
}

} // namespace kestrova::app
