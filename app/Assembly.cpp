#include "Assembly.h"

#include "platform/Platform.h"
#include "platform/StandardError.h"
#include "platform/dbus/DesktopIdleInhibitor.h"
#include "platform/eventloop/SignalExit.h"
#include "platform/process/SessionBus.h"
#include "platform/qt/SettingsStore.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>

#include <cstdlib>
#include <utility>

namespace kestrova::app {
namespace {

// The desktop's inhibitor on the session bus, made at the first hold: a program that keeps nobody
// awake opens no connection for it.
class InhibitorAtFirstHold final : public IdleInhibitor {
public:
    InhibitorAtFirstHold() = default;
    InhibitorAtFirstHold(const InhibitorAtFirstHold&) = delete;
    InhibitorAtFirstHold& operator=(const InhibitorAtFirstHold&) = delete;
    ~InhibitorAtFirstHold() override
    {
        if (!m_desktop)
            return;
        m_desktop.reset();
        // A release is sent without waiting for it; the bus daemon's answer to a call after it
        // means the release has reached the bus, before the connection closes with the program.
        // A desktop that drops an inhibition with its caller's connection needs none of this, but
        // not every screensaver does.
        QDBusConnection::sessionBus().call(
            QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                           QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")),
            QDBus::Block, kFlushMs);
    }

    void hold() override
    {
        if (!m_desktop)
            m_desktop = std::make_unique<DesktopIdleInhibitor>(QDBusConnection::sessionBus(),
                                                               [](std::string_view line) { SayOnStandardError(line); });
        m_desktop->hold();
    }
    void release() override
    {
        if (m_desktop)
            m_desktop->release();
    }

private:
    static constexpr int kFlushMs = 1000;
    std::unique_ptr<DesktopIdleInhibitor> m_desktop;
};

} // namespace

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

Assembly::Assembly(Backends& backends, const ModeParts& mode, const HoldChoice& holds, const SettingsStore& store,
                   std::optional<bool> keepAwake)
    : m_backends(backends),
      m_windowed(mode.windowed),
      m_holds(std::make_unique<RunHolds>(holds, *backends.scheduler, m_windowed, backends.session)),
      m_inhibitor(std::make_unique<InhibitorAtFirstHold>()),
      m_keepAwake(*m_inhibitor, *backends.scheduler, keepAwake.value_or(store.isOn(SettingsKey::KeepScreenAwake))),
      m_engine(Platform{*backends.scheduler, *backends.dice, mode.pointer, *backends.browser, mode.windows,
                        mode.controls, *backends.activity})
{
    m_engine.SetPagePointerShared(backends.place == PointerPlace::Page);
    m_engine.SetHolds(m_holds->sources());
    m_engine.AddObserver(m_keepAwake);
    // The switch changed in the Settings window holds from now, over what the command line said:
    // it is the person's latest word.
    m_keptSwitch = QObject::connect(&store, &SettingsStore::changed, [this, &store](SettingsKey key) {
        if (key == SettingsKey::KeepScreenAwake)
            m_keepAwake.setOn(store.isOn(key));
    });
    m_signals = ExitOnSignals([this] { m_engine.Exit(); });
}

Assembly::~Assembly() { QObject::disconnect(m_keptSwitch); }

void Assembly::keepTo(const HoldChoice& holds)
{
    // The new sources take the old ones' place in the engine before the old ones go, so that a
    // note both have (no system D-Bus, say) is not said again for a switch changed elsewhere.
    auto old = std::exchange(m_holds, std::make_unique<RunHolds>(holds, *m_backends.scheduler, m_windowed,
                                                                  m_backends.session));
    m_engine.SetHolds(m_holds->sources());
}

} // namespace kestrova::app
