// The claim of one Kestrova a display, on the X server named by DISPLAY: a second claim finds the
// first and asks it for its window; the claim ends with its connection.
#include "platform/x11/X11Instance.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace kestrova {
namespace {

// Waits up to two seconds for the running claim to take a show request.
bool ShowRequested(X11Instance& running)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < deadline) {
        if (running.takeShowRequest())
            return true;
        pollfd source{running.requestSource(), POLLIN, 0};
        ::poll(&source, 1, 100);
    }
    return false;
}

TEST(X11InstanceTest, ASecondClaimFindsTheFirstAndAsksForItsWindowUntilTheFirstEnds)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    auto first = std::make_unique<X11Instance>();
    ASSERT_FALSE(first->alreadyRunning());
    ASSERT_GE(first->requestSource(), 0);
    EXPECT_FALSE(first->takeShowRequest());

    {
        const X11Instance second;
        ASSERT_TRUE(second.alreadyRunning());
        EXPECT_NE(second.alreadyRunning()->find(std::string("display ") + std::getenv("DISPLAY")), std::string::npos)
            << *second.alreadyRunning();
        // It hands over and listens for nothing.
        EXPECT_EQ(second.requestSource(), -1);
    }
    EXPECT_TRUE(ShowRequested(*first));
    EXPECT_FALSE(first->takeShowRequest()) << "one start, one request";

    first.reset();
    const X11Instance third;
    EXPECT_FALSE(third.alreadyRunning()) << "the selection went with the first one's connection";
}

TEST(X11InstanceTest, ALaterStartLearnsWhetherTheRunningOneAnswered)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    X11Instance first;
    ASSERT_FALSE(first.alreadyRunning());
    {
        // The running one takes requests on its event loop, here a thread of its own.
        std::atomic<bool> stop{false};
        std::thread loop([&] {
            while (!stop) {
                first.takeShowRequest();
                pollfd source{first.requestSource(), POLLIN, 0};
                ::poll(&source, 1, 20);
            }
        });
        const X11Instance second;
        stop = true;
        loop.join();
        ASSERT_TRUE(second.alreadyRunning());
        EXPECT_TRUE(second.runningOneAnswered()) << *second.alreadyRunning();
        EXPECT_NE(second.alreadyRunning()->find("brought to the front"), std::string::npos);
    }
    // A running one that takes nothing, as a stopped one: the later start says so, in a bounded time.
    const X11Instance third;
    ASSERT_TRUE(third.alreadyRunning());
    EXPECT_FALSE(third.runningOneAnswered());
    EXPECT_NE(third.alreadyRunning()->find("does not answer"), std::string::npos) << *third.alreadyRunning();
}

TEST(X11InstanceTest, WithNoDisplayThereIsNothingToClaimOrTell)
{
    const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    ::unsetenv("DISPLAY");
    const X11Instance alone;
    ::setenv("DISPLAY", display.c_str(), 1);
    EXPECT_FALSE(alone.alreadyRunning());
    EXPECT_EQ(alone.requestSource(), -1);
}

} // namespace
} // namespace kestrova
