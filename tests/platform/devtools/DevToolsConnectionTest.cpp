/*
 * Checks how DevToolsConnection pairs answers with waiting calls, hands on events and reports
 * failures, with the test writing the browser's bytes itself. Calls block until they are answered,
 * so one side of each exchange runs on another thread: either the scripted browser or the callers.
 * Commands are read from the pipe in the order they were sent, and their ids are copied into the
 * answers, so the tests don't depend on how ids are chosen.
 */
#include "platform/devtools/DevToolsConnection.h"

#include "ScriptedPipe.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace kestrova;
using json = nlohmann::json;
using namespace std::chrono_literals;
using test::Message;

namespace {

// The browser's side of the two pipes, written and read by the test itself, and the connection
// on the program's side, which notes every event it hands on.
class ScriptedBrowser {
public:
    ScriptedBrowser()
    {
        // release() hands the descriptors over to the connection, so that the Fd objects don't
        // close them at the end of this block.
        auto [toBrowser, fromBrowser] = m_pipe.programEnds();
        pipe = std::make_unique<DevToolsConnection>(toBrowser.release(), fromBrowser.release(),
                                                    [this](DevToolsConnection&, const std::string& method, const json& params,
                                                           const std::string& session) {
                                                        // The handler runs on the connection's reading
                                                        // thread while the test may be reading the list,
                                                        // hence the lock.
                                                        std::lock_guard lock(m_mutex);
                                                        events.push_back(method + " " + params.dump() + " " + session);
                                                    });
    }
    // Ends the connection first. Left to the order of destruction, the list and the mutex would go
    // before it, while its handler could still use them.
    ~ScriptedBrowser() { pipe.reset(); }

    // The next command the program sent.
    json command() { return m_pipe.command(10s).value_or(json()); }
    void write(const std::string& bytes) { m_pipe.write(bytes); }
    void closeEnd() { m_pipe.closeEnd(); }
    std::vector<std::string> seenEvents()
    {
        std::lock_guard lock(m_mutex);
        return events;
    }

    std::unique_ptr<DevToolsConnection> pipe;

private:
    test::ScriptedPipe m_pipe;
    std::mutex m_mutex;
    std::vector<std::string> events;
};

} // namespace

TEST(DevToolsConnection, MatchesAnswersToCallsHoweverTheBytesArriveAndPassesEventsOn)
{
    ScriptedBrowser browser;
    std::thread answerer([&] {
        const json first = browser.command();
        EXPECT_EQ(first["method"], "Target.getTargets");
        EXPECT_FALSE(first.contains("sessionId"));
        // An event and the answer in one write, the answer itself split over two.
        const std::string both = Message({{"method", "Page.javascriptDialogOpening"},
                                          {"params", {{"type", "alert"}}},
                                          {"sessionId", "S1"}})
                                 + Message({{"id", first["id"]}, {"result", {{"targetInfos", json::array()}}}});
        // Holds back the last seven bytes: the first write carries the whole event and an answer
        // that cannot be parsed yet.
        browser.write(both.substr(0, both.size() - 7));
        // Gives the connection time to read the first piece by itself; otherwise both could arrive
        // in a single read.
        std::this_thread::sleep_for(50ms);
        browser.write(both.substr(both.size() - 7));

        const json second = browser.command();
        EXPECT_EQ(second["sessionId"], "S1");
        EXPECT_EQ(second["params"]["url"], "http://127.0.0.1/");
        browser.write(Message({{"id", second["id"]}, {"result", {{"frameId", "F"}}}}));
    });
    EXPECT_EQ(browser.pipe->call("Target.getTargets"), json({{"targetInfos", json::array()}}));
    EXPECT_EQ(browser.pipe->call("Page.navigate", {{"url", "http://127.0.0.1/"}}, "S1"), json({{"frameId", "F"}}));
    answerer.join();
    // Needs no wait, since the event stood before the first answer in the stream and that call has
    // long returned.
    EXPECT_EQ(browser.seenEvents(), std::vector<std::string>{R"(Page.javascriptDialogOpening {"type":"alert"} S1)"});
}

TEST(DevToolsConnection, AnErrorAnswerASilentBrowserAndAnEndedOneEachFailTheirWay)
{
    ScriptedBrowser browser;
    // Takes one command for each of the first three calls below, in the same order, so a call
    // added or moved there needs its step here.
    std::thread answerer([&] {
        const json refused = browser.command();
        browser.write(Message({{"id", refused["id"]}, {"error", {{"code", -32000}, {"message", "Cannot navigate"}}}}));
        browser.command(); // left unanswered
        browser.command(); // the browser ends before it answers
        browser.closeEnd();
    });
    try {
        browser.pipe->call("Page.navigate", {{"url", "bad"}});
        ADD_FAILURE() << "an error answer returned";
    } catch (const DevToolsError& e) {
        EXPECT_NE(std::string(e.what()).find("Cannot navigate"), std::string::npos) << e.what();
    }
    // The short limit makes the silence cost 100ms; the command has still been written, and the
    // answerer reads it as its second.
    EXPECT_THROW(browser.pipe->call("Browser.getVersion", json::object(), {}, 100ms), Failure);
    // This call is already waiting when the pipe ends, and must fail by that rather than by
    // running into its time limit.
    EXPECT_THROW(browser.pipe->call("Browser.getVersion"), PipeClosed);
    answerer.join();
    EXPECT_TRUE(browser.pipe->closed());
    // Nobody reads or answers any more, so a call on a closed connection has to fail by itself.
    EXPECT_THROW(browser.pipe->call("Browser.getVersion"), PipeClosed);
}

TEST(DevToolsConnection, AnswersThatComeInAnotherOrderStillFindTheirOwnCalls)
{
    ScriptedBrowser browser;
    // Each caller waits on its own thread; the browser answers the later command first.
    auto slow = std::async(std::launch::async, [&] { return browser.pipe->call("Page.getLayoutMetrics", json::object(), "S1"); });
    // Taking this command before the second call starts settles which is the earlier one.
    const json earlier = browser.command();
    auto fast = std::async(std::launch::async, [&] { return browser.pipe->call("Browser.getVersion"); });
    const json later = browser.command();
    browser.write(Message({{"id", later["id"]}, {"result", {{"product", "Chrome"}}}}));
    // Returns while the first call is still unanswered, which shows that one waiting caller
    // doesn't hold up another.
    EXPECT_EQ(fast.get(), json({{"product", "Chrome"}}));
    browser.write(Message({{"id", earlier["id"]}, {"result", {{"cssVisualViewport", json::object()}}}}));
    EXPECT_EQ(slow.get(), json({{"cssVisualViewport", json::object()}}));
}
