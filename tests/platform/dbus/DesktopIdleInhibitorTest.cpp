// The idle inhibitor against the desktop portal and org.freedesktop.ScreenSaver as python3-dbusmock
// plays them, on a private dbus-daemon: what the desktop holds after each hold and release, which
// way it is asked, and the one line where no way answers.
#include "platform/dbus/DesktopIdleInhibitor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QProcess>

#include <functional>
#include <list>
#include <string>
#include <vector>

namespace kestrova {
namespace {

// Pumps the Qt event loop until the condition holds, since replies and signals reach the program's
// side only while the loop runs; a plain sleep would let nothing arrive. The condition is tested
// before the clock, so one that already holds succeeds at once. One that never holds, with a limit
// of 300, returns false just after 300 ms.
bool RunUntil(const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");

class DesktopIdleInhibitorTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The daemon chooses its own address and prints it on standard output, so each test has a
        // bus to itself. Without forking it stays the child of m_daemon, which terminate() can
        // then reach.
        m_daemon.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
        ASSERT_TRUE(m_daemon.waitForReadyRead(5000)) << "dbus-daemon did not start";
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    void TearDown() override
    {
        // The mocks are clients of the daemon's bus, so they end before it does.
        for (QProcess& mock : m_mocks) {
            mock.terminate();
            mock.waitForFinished(5000);
        }
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }

    // One of the templates beside this test on the bus, with its parameters.
    void startMock(const QString& service, const QString& parameters = "{}")
    {
        const QString templateFile = service == kPortal ? "idle_portal.py" : "screensaver.py";
        // A QProcess can be neither copied nor moved; a list builds it in place and keeps the
        // reference valid as further mocks are added.
        QProcess& mock = m_mocks.emplace_back();
        // The private address replaces the desktop's own, so that --session leads the mock to this
        // test's daemon.
        mock.setProcessEnvironment([&] {
            auto environment = QProcessEnvironment::systemEnvironment();
            environment.insert("DBUS_SESSION_BUS_ADDRESS", m_address);
            return environment;
        }());
        // The system's Python, which python3-dbusmock is installed for.
        mock.start("/usr/bin/python3", {"-m", "dbusmock", "--session", "--template",
                                        QStringLiteral(KESTROVA_MOCKS "/") + templateFile, "-p", parameters});
        ASSERT_TRUE(mock.waitForStarted(5000));
        const auto bus = testSide();
        // A started process does not own its name yet. Without this wait the inhibitor could ask
        // before the service is there and find no way that answers.
        ASSERT_TRUE(RunUntil([&] { return bus.interface()->isServiceRegistered(service); }, 10000))
            << "dbusmock did not come up: " << mock.readAllStandardError().toStdString();
    }
    // What the mock of `service` holds in force, at `path`.
    std::vector<std::string> inhibitions(const QString& service, const QString& path)
    {
        // The mock itself is asked, so the tests compare what the desktop holds, not what the
        // inhibitor believes.
        const QDBusReply<QStringList> reply = testSide().call(
            QDBusMessage::createMethodCall(service, path, "org.kestrova.Test", "Inhibitions"));
        // An ASSERT cannot be used in a function that returns a value. After a failed reply the
        // list is simply empty, with the failure already recorded.
        EXPECT_TRUE(reply.isValid()) << reply.error().message().toStdString();
        std::vector<std::string> held;
        for (const QString& one : reply.value())
            held.push_back(one.toStdString());
        return held;
    }
    std::vector<std::string> portalHolds() { return inhibitions(kPortal, "/org/freedesktop/portal/desktop"); }
    std::vector<std::string> screenSaverHolds(const QString& path = "/org/freedesktop/ScreenSaver")
    {
        return inhibitions(kScreenSaver, path);
    }

    // The program's side: a connection of its own, as the program has.
    DesktopIdleInhibitor inhibitor()
    {
        // Qt hands back the existing connection when a name is used again. The address in the name
        // separates one test's bus from the next, and the prefix keeps the program's connection
        // apart from the test's.
        return DesktopIdleInhibitor(QDBusConnection::connectToBus(m_address, "program side " + m_address),
                                    [this](std::string_view line) { said.emplace_back(line); });
    }
    QDBusConnection testSide() { return QDBusConnection::connectToBus(m_address, "test side " + m_address); }

    // The lines the inhibitor reported, in order. Its callback writes here, so an inhibitor must
    // not outlive the fixture.
    std::vector<std::string> said;

private:
    QProcess m_daemon;
    std::list<QProcess> m_mocks;
    QString m_address;
};

using Holds = std::vector<std::string>;
constexpr int kAnswerMs = 5000;

TEST_F(DesktopIdleInhibitorTest, ThePortalHoldsTheIdleFlagWithTheReasonUntilReleased)
{
    startMock(kPortal);
    // Both services are present, so an empty screensaver list below shows a choice and not an
    // absence.
    startMock(kScreenSaver);
    auto idle = inhibitor();
    idle.hold();
    ASSERT_TRUE(RunUntil([&] { return idle.held(); }, kAnswerMs));
    idle.hold();
    // Lets a second inhibition, if one was asked for, show before the holds are read.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_EQ(portalHolds(), Holds{"8 Kestrova is browsing"}) << "one inhibition, however often held";
    EXPECT_EQ(screenSaverHolds(), Holds{}) << "the screensaver is not asked where the portal answers";

    idle.release();
    EXPECT_TRUE(RunUntil([&] { return portalHolds().empty(); }, kAnswerMs));
    // A release with nothing held must do no harm, and must not keep the next hold from asking
    // again.
    idle.release();
    idle.hold();
    EXPECT_TRUE(RunUntil([&] { return portalHolds().size() == 1; }, kAnswerMs)) << "held again";
    EXPECT_TRUE(said.empty());
}

// The screensaver where there is no portal, at either of the paths desktops serve it at.
class ScreenSaverPathTest : public DesktopIdleInhibitorTest, public testing::WithParamInterface<const char*> {};

TEST_P(ScreenSaverPathTest, WithoutThePortalTheScreenSaverHoldsUntilReleased)
{
    const QString path = QString::fromUtf8(GetParam());
    // The template gets its path as JSON, such as {"path": "/ScreenSaver"}. No portal is started
    // here.
    startMock(kScreenSaver, QStringLiteral("{\"path\": \"%1\"}").arg(path).toUtf8().constData());
    auto idle = inhibitor();
    idle.hold();
    ASSERT_TRUE(RunUntil([&] { return idle.held(); }, kAnswerMs));
    EXPECT_EQ(screenSaverHolds(path), Holds{"Kestrova is browsing"});
    idle.release();
    EXPECT_TRUE(RunUntil([&] { return screenSaverHolds(path).empty(); }, kAnswerMs));
    EXPECT_TRUE(said.empty());
}

INSTANTIATE_TEST_SUITE_P(Paths, ScreenSaverPathTest, testing::Values("/org/freedesktop/ScreenSaver", "/ScreenSaver"));

// Exit releases, and so does a release that comes before the desktop's answer: the answer is then
// given back as it comes.
TEST_F(DesktopIdleInhibitorTest, NothingStaysHeldOnceTheInhibitorIsReleasedOrGone)
{
    startMock(kPortal);
    {
        auto idle = inhibitor();
        idle.hold();
        ASSERT_TRUE(RunUntil([&] { return idle.held(); }, kAnswerMs));
        EXPECT_EQ(portalHolds().size(), 1u);
    }
    // Nothing waits here: leaving the scope must have sent the release before this question is
    // asked.
    EXPECT_EQ(portalHolds(), Holds{}) << "released as the program ends";

    auto idle = inhibitor();
    // No events are processed between these four calls, so both releases come before the inhibitor
    // can handle an answer to either hold.
    idle.hold();
    idle.release();
    idle.hold();
    idle.release();
    // The condition is never true, so this runs the loop for the full 500 ms, giving late answers
    // time to come and be given back.
    RunUntil([] { return false; }, 500);
    EXPECT_EQ(portalHolds(), Holds{}) << "an answer that came after the release is given back";
    EXPECT_FALSE(idle.held());
}

TEST_F(DesktopIdleInhibitorTest, WhereNoWayAnswersItSaysSoOnce)
{
    // The bus runs but no mock was started, so neither service has an owner.
    auto idle = inhibitor();
    for (int n = 0; n < 3; ++n) {
        idle.hold();
        RunUntil([&] { return false; }, 300);
        idle.release();
    }
    // Three holds failed, yet one line was said, and it names both ways that were tried.
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("org.freedesktop.ScreenSaver"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("portal"), std::string::npos) << said[0];
}

} // namespace
} // namespace kestrova

// Qt's event loop needs an application object, which has to exist before the first test runs and
// outlive the last.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
