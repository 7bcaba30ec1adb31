// The battery hold against UPower as python3-dbusmock plays it, on a private dbus-daemon named
// as the system bus: it follows OnBattery through PropertiesChanged within a second and asks
// UPower once; with no UPower, or no bus, it says so once and holds nothing.
#include "platform/dbus/UPowerBattery.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>

namespace kestrova {
namespace {

// Runs the event loop until `done` says yes, for at most `limitMs`; returns the milliseconds it
// took, or -1.
qint64 RunUntil(const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs)
            return -1;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return timer.elapsed();
}

void RunFor(int ms)
{
    RunUntil([] { return false; }, ms);
}

class UPowerBatteryTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_daemon.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
        ASSERT_TRUE(m_daemon.waitForReadyRead(5000)) << "dbus-daemon did not start";
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_address.toUtf8());
    }
    void TearDown() override
    {
        for (QProcess* process : {&m_mock, &m_daemon}) {
            process->terminate();
            process->waitForFinished(5000);
        }
    }

    // UPower as dbusmock's template plays it, on the bus, with OnBattery as given.
    void startUPower(bool onBattery)
    {
        const QString parameters = onBattery ? "{\"OnBattery\": true}" : "{\"OnBattery\": false}";
        // The system's Python, which python3-dbusmock is installed for, whatever python3 is first
        // on the PATH.
        m_mock.start(QStringLiteral("/usr/bin/python3"), {"-m", "dbusmock", "--system", "--template", "upower",
                                                          "-p", parameters, "-l", log()});
        ASSERT_TRUE(m_mock.waitForStarted(5000));
        const auto bus = testSide();
        ASSERT_GE(RunUntil([&] { return bus.interface()->isServiceRegistered("org.freedesktop.UPower"); }, 10000), 0)
            << "dbusmock did not come up: " << m_mock.readAllStandardError().toStdString();
    }
    // What UPower would do as the mains are pulled or plugged in: the property and its signal.
    void switchOnBattery(bool onBattery)
    {
        auto call = QDBusMessage::createMethodCall("org.freedesktop.UPower", "/org/freedesktop/UPower",
                                                   "org.freedesktop.DBus.Mock", "UpdateProperties");
        call << QStringLiteral("org.freedesktop.UPower") << QVariantMap{{"OnBattery", onBattery}};
        const auto reply = testSide().call(call);
        ASSERT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
    }
    int questionsAsked()
    {
        QFile file(log());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll()).count("Get /org/freedesktop/UPower");
    }
    QDBusConnection testSide() { return QDBusConnection::connectToBus(m_address, "test side " + m_address); }
    QString log() const { return m_folder.filePath("upower.log"); }

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QProcess m_mock;
    QString m_address;
};

TEST_F(UPowerBatteryTest, ItFollowsOnBatteryWithinASecondAndAsksOnce)
{
    startUPower(true);
    UPowerBattery battery;
    int changes = 0;
    battery.changed = [&] { ++changes; };
    ASSERT_GE(RunUntil([&] { return battery.holding(); }, 5000), 0) << "the first answer";
    EXPECT_EQ(battery.name(), "on battery");
    EXPECT_FALSE(battery.note());

    for (const bool onBattery : {false, true, false}) {
        const int before = changes;
        switchOnBattery(onBattery);
        EXPECT_GE(RunUntil([&] { return battery.holding() == onBattery; }, 1000), 0) << onBattery;
        EXPECT_EQ(changes, before + 1);
    }
    RunFor(1500);
    EXPECT_EQ(questionsAsked(), 1) << "signals, and no asking again";
}

TEST_F(UPowerBatteryTest, WithoutUPowerItSaysSoOnceAndHoldsNothing)
{
    UPowerBattery battery;
    int changes = 0;
    battery.changed = [&] { ++changes; };
    ASSERT_GE(RunUntil([&] { return battery.note().has_value(); }, 5000), 0);
    EXPECT_NE(battery.note()->find("UPower"), std::string::npos) << *battery.note();
    EXPECT_FALSE(battery.holding());
    RunFor(500);
    EXPECT_EQ(changes, 1);
}

TEST_F(UPowerBatteryTest, WithoutASystemBusItSaysSoAtOnce)
{
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/kestrova-bus");
    const UPowerBattery battery;
    ASSERT_TRUE(battery.note());
    EXPECT_NE(battery.note()->find("no system D-Bus"), std::string::npos) << *battery.note();
    EXPECT_FALSE(battery.holding());
}

} // namespace
} // namespace kestrova

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
