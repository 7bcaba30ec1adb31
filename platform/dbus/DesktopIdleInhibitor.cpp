#include "DesktopIdleInhibitor.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include <array>
#include <utility>

namespace kestrova {
namespace {

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kPortalInhibit = QStringLiteral("org.freedesktop.portal.Inhibit");
const QString kPortalRequest = QStringLiteral("org.freedesktop.portal.Request");
const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
// The program's application id, as its metadata names it.
const QString kApplication = QStringLiteral("io.github.kestrova.Kestrova");
constexpr uint kIdle = 8;
// Long enough for a desktop that starts its portal on the first call; a desktop that takes longer
// is passed over for the next way.
constexpr int kAnswerMs = 10000;
constexpr int kReleaseMs = 1000;

// The ways to ask, in order: the portal, then the screensaver at each of its paths.
constexpr int kPortalWay = 0;
const std::array<QString, 2> kScreenSaverPaths = {QStringLiteral("/org/freedesktop/ScreenSaver"),
                                                  QStringLiteral("/ScreenSaver")};
constexpr int kWays = 1 + int(kScreenSaverPaths.size());

QDBusMessage InhibitCall(int way)
{
    const QString reason = QString::fromUtf8(DesktopIdleInhibitor::kReason);
    if (way == kPortalWay) {
        QDBusMessage call = QDBusMessage::createMethodCall(kPortal, kPortalPath, kPortalInhibit, QStringLiteral("Inhibit"));
        // No window: the inhibition is the run's, whichever window shows it.
        call << QString() << kIdle << QVariantMap{{QStringLiteral("reason"), reason}};
        return call;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(kScreenSaver, kScreenSaverPaths[way - 1], kScreenSaver, QStringLiteral("Inhibit"));
    call << kApplication << reason;
    return call;
}

} // namespace

DesktopIdleInhibitor::DesktopIdleInhibitor(QDBusConnection bus, std::function<void(std::string_view)> say)
    : m_bus(std::move(bus)), m_say(std::move(say))
{
}

DesktopIdleInhibitor::~DesktopIdleInhibitor()
{
    // An answer still to come is not waited for (a desktop that hangs would hold up the exit): the
    // bus ends what it grants once the connection closes with the program.
    m_pending.reset();
    if (m_granted)
        giveBack(*m_granted, true);
}

void DesktopIdleInhibitor::hold()
{
    m_wanted = true;
    if (!m_granted && !m_pending)
        ask(kPortalWay);
}

void DesktopIdleInhibitor::release()
{
    m_wanted = false;
    // An answer on its way is given back as it comes.
    if (m_granted)
        giveBack(*std::exchange(m_granted, std::nullopt), false);
}

void DesktopIdleInhibitor::ask(int way)
{
    m_asking = way;
    m_pending = std::make_unique<QDBusPendingCallWatcher>(m_bus.asyncCall(InhibitCall(way), kAnswerMs));
    connect(m_pending.get(), &QDBusPendingCallWatcher::finished, this, &DesktopIdleInhibitor::answered);
}

void DesktopIdleInhibitor::answered(QDBusPendingCallWatcher* call)
{
    // Taken here, so that asking anew below does not end the watcher whose signal this is.
    const std::unique_ptr<QDBusPendingCallWatcher> finished = std::move(m_pending);
    Granted granted;
    granted.way = m_asking;
    bool ok = false;
    if (m_asking == kPortalWay) {
        const QDBusPendingReply<QDBusObjectPath> reply = *call;
        ok = !reply.isError();
        if (ok)
            granted.request = reply.value();
    } else {
        const QDBusPendingReply<uint> reply = *call;
        ok = !reply.isError();
        if (ok)
            granted.cookie = reply.value();
    }
    if (!ok) {
        if (!m_wanted)
            return;
        if (m_asking + 1 < kWays) {
            ask(m_asking + 1);
            return;
        }
        if (!std::exchange(m_said, true))
            m_say("kestrova: neither the desktop portal's Inhibit nor org.freedesktop.ScreenSaver answers on the "
                  "session D-Bus; the screen may blank and lock during a run.");
        return;
    }
    if (m_wanted)
        m_granted = granted;
    else
        giveBack(granted, false);
}

void DesktopIdleInhibitor::giveBack(const Granted& granted, bool wait)
{
    const QDBusMessage message =
        granted.way == kPortalWay
            ? QDBusMessage::createMethodCall(kPortal, granted.request.path(), kPortalRequest, QStringLiteral("Close"))
            : QDBusMessage::createMethodCall(kScreenSaver, kScreenSaverPaths[granted.way - 1], kScreenSaver,
                                             QStringLiteral("UnInhibit"))
                  << granted.cookie;
    if (wait)
        m_bus.call(message, QDBus::Block, kReleaseMs);
    else
        m_bus.send(message);
}

} // namespace kestrova
