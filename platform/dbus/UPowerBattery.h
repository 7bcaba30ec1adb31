#pragma once
// Whether the machine runs on battery, as UPower says in its OnBattery property on the system
// D-Bus, as a hold of the run: it holds on battery. It reads the property once and then follows
// UPower's PropertiesChanged signal; it never asks again on a timer. Where there is no system bus
// or no UPower on it, it says so once and answers as on mains power.
//
// The system bus is the one that DBUS_SYSTEM_BUS_ADDRESS names when set, as libdbus finds it.
#include "platform/HoldSource.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class QDBusPendingCallWatcher;

namespace kestrova {

class UPowerBattery final : public QObject, public HoldSource {
    Q_OBJECT
public:
    // Asks for OnBattery and returns at once; the answer comes through the event loop.
    UPowerBattery();
    ~UPowerBattery() override;

    bool holding() const override { return m_onBattery; }
    std::string name() const override { return "on battery"; }
    std::optional<std::string> note() const override { return m_note; }

private slots:
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);
    void answered(QDBusPendingCallWatcher* call);
    void upowerGone();

private:
    QDBusConnection m_bus;
    QDBusServiceWatcher m_upower;
    std::unique_ptr<QDBusPendingCallWatcher> m_reading;
    bool m_onBattery = false;
    std::optional<std::string> m_note;

    void read();
    void set(bool onBattery);
    void cannotKnow(const std::string& why);
};

} // namespace kestrova
