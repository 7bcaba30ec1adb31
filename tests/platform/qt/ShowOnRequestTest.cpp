// The running Kestrova's side of the claim: a request from a later start, waiting already or
// coming through the claim's descriptor, brings the window back and asks for its focus once shown.
#include "platform/qt/ShowOnRequest.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <utility>
#include <vector>

namespace kestrova {
namespace {

// A request is a byte in a pipe, as an X event is data on the display's connection.
class PipeClaim final : public InstanceClaim {
public:
    PipeClaim() { EXPECT_EQ(::pipe2(m_pipe, O_NONBLOCK | O_CLOEXEC), 0); }
    ~PipeClaim() override
    {
        ::close(m_pipe[0]);
        ::close(m_pipe[1]);
    }
    std::optional<std::string> alreadyRunning() const override { return std::nullopt; }
    int requestSource() const override { return m_pipe[0]; }
    bool takeShowRequest() override
    {
        char byte = 0;
        bool asked = std::exchange(m_queued, false);
        while (::read(m_pipe[0], &byte, 1) == 1)
            asked = true;
        return asked;
    }
    void focus(std::uintptr_t window) override { focused.push_back(window); }

    void ask() { ASSERT_EQ(::write(m_pipe[1], "s", 1), 1); }
    // A request read off the descriptor already, as Xlib queues the events it meets while waiting
    // for a reply: nothing is left to wake the event loop.
    void askQueued() { m_queued = true; }

    std::vector<std::uintptr_t> focused;

private:
    int m_pipe[2] = {-1, -1};
    bool m_queued = false;
};

// Runs the event loop until `done` or five seconds have passed.
bool RunUntil(const std::function<bool()>& done)
{
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done())
            QCoreApplication::exit(0);
    });
    check.start(5);
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
    return QCoreApplication::exec() == 0;
}

TEST(ShowOnRequestTest, ARequestShowsTheHiddenWindowAndAsksForItsFocusOnceShown)
{
    PipeClaim claim;
    QWidget window;
    const ShowOnRequest show(claim, window);
    ASSERT_FALSE(window.isVisible());
    claim.ask();
    ASSERT_TRUE(RunUntil([&] { return !claim.focused.empty(); }));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(claim.focused, std::vector<std::uintptr_t>{static_cast<std::uintptr_t>(window.winId())});
}

TEST(ShowOnRequestTest, ARequestThatCameBeforeTheWindowIsNotLost)
{
    PipeClaim claim;
    claim.askQueued();
    QWidget window;
    const ShowOnRequest show(claim, window);
    ASSERT_TRUE(RunUntil([&] { return !claim.focused.empty(); }));
    EXPECT_TRUE(window.isVisible());
}

} // namespace
} // namespace kestrova
