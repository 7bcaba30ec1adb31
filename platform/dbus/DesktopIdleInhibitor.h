#pragma once
// Keeps the session from going idle through the desktop's own interfaces on the session D-Bus:
// the portal's org.freedesktop.portal.Inhibit where there is one (sandboxed or not, every recent
// desktop has it), else org.freedesktop.ScreenSaver, which KDE, Xfce and older GNOME serve at
// /org/freedesktop/ScreenSaver and some at /ScreenSaver. Each hold asks them in that order until
// one grants it. Where none does, it says so once, in the words given to `say`.
//
// Every call is asynchronous: a desktop slow to answer never blocks the event loop. The bus
// itself ends an inhibition when its connection closes, so a program that is killed holds none.
#include "platform/IdleInhibitor.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

class QDBusPendingCallWatcher;

namespace kestrova {

class DesktopIdleInhibitor final : public QObject, public IdleInhibitor {
    Q_OBJECT
public:
    // Made once for the program's life, on the connection that lives as long.
    DesktopIdleInhibitor(QDBusConnection bus, std::function<void(std::string_view)> say);
    // Releases what it holds, waiting a moment for the desktop to hear it.
    ~DesktopIdleInhibitor() override;

    void hold() override;
    void release() override;
    // Whether the desktop granted the hold, and it is not released.
    bool held() const { return m_granted.has_value(); }

    // The reason the desktop shows for the inhibition.
    static constexpr char kReason[] = "Kestrova is browsing";

private slots:
    void answered(QDBusPendingCallWatcher* call);

private:
    // What the desktop granted: the portal's request object, or the screensaver's cookie at one
    // of its paths.
    struct Granted {
        int way = 0;
        QDBusObjectPath request;
        uint cookie = 0;
    };

    QDBusConnection m_bus;
    std::function<void(std::string_view)> m_say;
    bool m_wanted = false;
    bool m_said = false;
    // The way being asked now, while its answer is awaited.
    int m_asking = 0;
    std::unique_ptr<QDBusPendingCallWatcher> m_pending;
    std::optional<Granted> m_granted;

    void ask(int way);
    void giveBack(const Granted& granted, bool wait);
};

} // namespace kestrova
