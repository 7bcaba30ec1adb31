// The signal watch: a signal ends the run through the event loop, once; a second one takes the
// default way out, and a signal the program was started to ignore stays ignored.
#include "platform/eventloop/SignalExit.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

namespace kestrova {
namespace {

void (*HandlerOf(int signal))(int)
{
    struct sigaction now {};
    ::sigaction(signal, nullptr, &now);
    return now.sa_handler;
}

TEST(SignalExitTest, ARaisedSigtermCallsExitOnTheEventLoopOnceAndLeavesTheNextSignalToTheDefault)
{
    int argc = 1;
    char name[] = "signal_exit_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    // As nohup leaves it: the program must not take it back.
    ::signal(SIGHUP, SIG_IGN);

    int exits = 0;
    bool onLoopThread = false;
    const auto loopThread = std::this_thread::get_id();
    const auto watch = ExitOnSignals([&] {
        ++exits;
        onLoopThread = std::this_thread::get_id() == loopThread;
        QCoreApplication::exit(0);
    });
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
    EXPECT_NE(HandlerOf(SIGTERM), SIG_DFL);

    bool calledInsideRaise = false;
    QTimer::singleShot(0, [&] {
        ::raise(SIGTERM);
        calledInsideRaise = exits != 0;
    });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
    ASSERT_EQ(QCoreApplication::exec(), 0) << "SIGTERM never reached the event loop";
    EXPECT_FALSE(calledInsideRaise);
    EXPECT_TRUE(onLoopThread);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(HandlerOf(SIGTERM), SIG_DFL);
    EXPECT_EQ(HandlerOf(SIGINT), SIG_DFL);
}

} // namespace
} // namespace kestrova
