/*
 * Checks that sessions sharing one DevToolsConnection stay apart: their commands carry their id,
 * their events reach their own handler, and the end of one leaves the other working. The handlers
 * write into one shared list from the connection's reading thread, and its order shows where and
 * when events arrived. Blocking calls run through std::async, so the test's thread is free to read
 * the commands and play the browser.
 */
#include "platform/devtools/DevToolsSession.h"

#include "ScriptedPipe.h"
#include "platform/process/Wait.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <string>
#include <vector>

using namespace kestrova;
using json = nlohmann::json;
using namespace std::chrono_literals;

namespace {

// A connection over a scripted pipe with two pages attached as "A" and "B"; every event that
// reaches the browser's handler or a page's is noted with where it arrived.
class DevToolsSessionTest : public ::testing::Test {
protected:
    DevToolsSessionTest()
    {
        auto [toBrowser, fromBrowser] = browser.programEnds();
        connection = std::make_unique<DevToolsConnection>(
            toBrowser.release(), fromBrowser.release(),
            [this](DevToolsConnection&, const std::string& method, const json&, const std::string& session) {
                note("browser: " + method + " " + session);
            });
        // Each note starts with the id of the session that the handler was given, so an event
        // delivered to the wrong page shows in the list.
        a = connection->attach("A", [this](DevToolsSession& s, const std::string& method, const json&) {
            note(s.id() + ": " + method);
        });
        b = connection->attach("B", [this](DevToolsSession& s, const std::string& method, const json&) {
            note(s.id() + ": " + method);
        });
    }
    ~DevToolsSessionTest() override { connection.reset(); } // its reading thread notes events into this

    void note(const std::string& event)
    {
        std::lock_guard lock(m_mutex);
        m_seen.push_back(event);
    }
    // The events seen, once `count` of them have come.
    std::vector<std::string> seen(std::size_t count)
    {
        // A timeout isn't reported here: the list comes back short and the caller's comparison
        // fails, showing what did arrive. Events beyond the count are returned too.
        WaitUntil(5s, 10ms, [&] {
            std::lock_guard lock(m_mutex);
            return m_seen.size() >= count;
        });
        std::lock_guard lock(m_mutex);
        return m_seen;
    }
    json command() { return browser.command().value_or(json()); }
    // The answer names no session; the id is enough for the connection to find the waiting call.
    void answer(const json& command, const json& result) { browser.send({{"id", command["id"]}, {"result", result}}); }

    test::ScriptedPipe browser;
    std::unique_ptr<DevToolsConnection> connection;
    std::shared_ptr<DevToolsSession> a;
    std::shared_ptr<DevToolsSession> b;

private:
    std::mutex m_mutex;
    std::vector<std::string> m_seen;
};

} // namespace

TEST_F(DevToolsSessionTest, CommandsCarryTheirSessionAndEachSessionGetsOnlyItsOwnEvents)
{
    browser.event("Page.loadEventFired", json::object(), "B");
    browser.event("Target.targetCreated", {{"targetInfo", {{"targetId", "T3"}, {"type", "page"}}}});
    browser.event("Page.javascriptDialogOpening", {{"type", "alert"}}, "A");
    browser.event("Page.frameNavigated", json::object(), "C"); // a session nobody attached here
    // An event without a session reaches the browser's handler with an empty one, hence the space
    // at the end of "Target.targetCreated ". One whose session isn't attached goes there as well,
    // with its id "C" kept.
    EXPECT_EQ(seen(4), (std::vector<std::string>{"B: Page.loadEventFired", "browser: Target.targetCreated ",
                                                 "A: Page.javascriptDialogOpening", "browser: Page.frameNavigated C"}));

    auto navigated = std::async(std::launch::async, [&] { return a->call("Page.navigate", {{"url", "about:blank"}}); });
    const json navigate = command();
    EXPECT_EQ(navigate["sessionId"], "A");
    EXPECT_EQ(navigate["params"]["url"], "about:blank");
    answer(navigate, {{"frameId", "F"}});
    EXPECT_EQ(navigated.get(), json({{"frameId", "F"}}));

    // Runs on the test's own thread and is never answered, so post() must return without waiting
    // for a result.
    b->post("Page.enable");
    const json enable = command();
    EXPECT_EQ(enable["method"], "Page.enable");
    EXPECT_EQ(enable["sessionId"], "B");
}

TEST_F(DevToolsSessionTest, ACallFailsWhenItsPageDetachesAndTheSessionSendsNothingMore)
{
    auto onA = std::async(std::launch::async, [&] { return a->call("Page.navigate", {{"url", "about:blank"}}); });
    const json toA = command();
    auto onB = std::async(std::launch::async, [&] { return b->call("Page.getLayoutMetrics"); });
    // Both commands have now been read, so both calls are under way when A's page goes.
    const json toB = command();
    // A's page closes before its answer: the browser sends none, and A's call ends at once
    // rather than at its limit. B is not touched.
    browser.event("Target.detachedFromTarget", {{"sessionId", "A"}, {"targetId", "TA"}});
    EXPECT_THROW(onA.get(), SessionDetached);
    answer(toB, {{"cssVisualViewport", json::object()}});
    EXPECT_EQ(onB.get(), json({{"cssVisualViewport", json::object()}}));
    EXPECT_EQ(toA["sessionId"], "A");
    // The detaching is told to the browser's handler, not to A's: the session is named in the
    // event's parameters, while the event itself carries none.
    EXPECT_EQ(seen(1), std::vector<std::string>{"browser: Target.detachedFromTarget "});

    EXPECT_TRUE(a->detached());
    EXPECT_FALSE(b->detached());
    EXPECT_THROW(a->call("Page.reload"), SessionDetached);
    EXPECT_THROW(a->post("Page.reload"), SessionDetached);
    b->post("Page.enable");
    // Commands come out of the pipe in the order they were written, so anything that A's refused
    // calls had sent would be read here instead.
    EXPECT_EQ(command()["method"], "Page.enable") << "the detached session sent a command";
}

TEST_F(DevToolsSessionTest, AnEndedBrowserFailsEverySessionsCallsAsEnded)
{
    auto onA = std::async(std::launch::async, [&] { return a->call("Page.navigate", {{"url", "about:blank"}}); });
    // Waits until the command has gone out, so that the pipe ends during the call and not before
    // it.
    command();
    browser.closeEnd();
    EXPECT_THROW(onA.get(), PipeClosed);
    EXPECT_TRUE(WaitUntil(5s, 10ms, [&] { return connection->closed(); }));
    // B had no call waiting when the browser ended, yet it fails with PipeClosed too, which tells
    // an ended browser from a page that detached.
    EXPECT_THROW(b->call("Page.enable"), PipeClosed);
    EXPECT_THROW(b->post("Page.enable"), PipeClosed);
}
