/*
 * Keeps one flag, on battery or not, and an optional note saying why it cannot be known. The
 * constructor subscribes to changes and starts an asynchronous read; answers, change signals and
 * UPower's coming and going then arrive through the event loop. Values go through set and failures
 * through cannotKnow, which call tellChanged only when something differs. A failed read or a
 * departed UPower sets the flag to false.
 */
#include "UPowerBattery.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace kestrova {
namespace {

const QString kService = QStringLiteral("org.freedesktop.UPower");
const QString kPath = QStringLiteral("/org/freedesktop/UPower");
const QString kInterface = QStringLiteral("org.freedesktop.UPower");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kOnBattery = QStringLiteral("OnBattery");

// Qt's systemBus() leaves the address to libdbus, which reads DBUS_SYSTEM_BUS_ADDRESS; we read it
// ourselves so that the choice is plain here. One connection per address, shared in the process.
QDBusConnection SystemBus()
{
    const QString address = qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS");
    if (address.isEmpty())
        return QDBusConnection::systemBus();
    return QDBusConnection::connectToBus(address, QStringLiteral("kestrova-system-bus ") + address);
}

} // namespace

UPowerBattery::UPowerBattery()
    : m_bus(SystemBus()), m_upower(kService, m_bus, QDBusServiceWatcher::WatchForOwnerChange)
{
    if (!m_bus.isConnected()) {
        cannotKnow("there is no system D-Bus (" + m_bus.lastError().message().toStdString() + ")");
        // Nothing is subscribed on this path, so the note and the false flag stay for the object's
        // life.
        return;
    }
    // Signal first, then the question: a change between the two is not lost.
    m_bus.connect(kService, kPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                  SLOT(propertiesChanged(QString,QVariantMap,QStringList)));
    // UPower may start or restart later: its arrival triggers a fresh read, whose good answer
    // clears the note.
    connect(&m_upower, &QDBusServiceWatcher::serviceRegistered, this, &UPowerBattery::read);
    connect(&m_upower, &QDBusServiceWatcher::serviceUnregistered, this, &UPowerBattery::upowerGone);
    read();
}

UPowerBattery::~UPowerBattery() = default;

void UPowerBattery::read()
{
    QDBusMessage get = QDBusMessage::createMethodCall(kService, kPath, kProperties, QStringLiteral("Get"));
    get << kInterface << kOnBattery;
    // A newer question replaces an older one, whose answer is then never heard.
    m_reading = std::make_unique<QDBusPendingCallWatcher>(m_bus.asyncCall(get));
    connect(m_reading.get(), &QDBusPendingCallWatcher::finished, this, &UPowerBattery::answered);
}

void UPowerBattery::answered(QDBusPendingCallWatcher* call)
{
    // The watcher stays in m_reading after this, so it is not destroyed while its own finished
    // signal is being delivered.
    const QDBusPendingReply<QDBusVariant> reply = *call;
    if (reply.isError()) {
        cannotKnow("UPower does not answer on the system D-Bus (" + reply.error().message().toStdString() + ")");
        set(false);
        return;
    }
    // The note goes before the value is set, so whoever is told of the change no longer finds the
    // old reason.
    const bool hadNote = m_note.has_value();
    m_note.reset();
    if (hadNote)
        tellChanged();
    set(reply.value().variant().toBool());
}

void UPowerBattery::propertiesChanged(const QString& interface, const QVariantMap& changed,
                                      const QStringList& invalidated)
{
    // PropertiesChanged carries the name of the interface whose properties changed, and one object
    // can have several.
    if (interface != kInterface)
        return;
    // A sender may give the new value or merely list the property as invalidated; the latter needs
    // another read.
    if (changed.contains(kOnBattery))
        set(changed.value(kOnBattery).toBool());
    else if (invalidated.contains(kOnBattery))
        read();
}

void UPowerBattery::upowerGone()
{
    // Drops a pending read, so that a late answer cannot overwrite the state set here.
    m_reading.reset();
    cannotKnow("UPower left the system D-Bus");
    set(false);
}

void UPowerBattery::set(bool onBattery)
{
    // The flag starts as false, so a first answer of mains power tells nobody.
    if (onBattery == m_onBattery)
        return;
    m_onBattery = onBattery;
    tellChanged();
}

void UPowerBattery::cannotKnow(const std::string& why)
{
    // The first reason stands until a good answer clears it: after a failed read, UPower leaving
    // does not replace the text.
    if (m_note)
        return;
    m_note = why + ": running as on mains power";
    tellChanged();
}

} // namespace kestrova
