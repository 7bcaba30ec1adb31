/*
 * Tests DevToolsPipe over two real pipes whose far ends the test holds, one to read commands from
 * and one to write messages to. A message in either direction is JSON text ended by a zero byte.
 * Each test scripts the browser on a second thread, because call() blocks the test's thread until
 * an answer, an error, the time limit or the end of the pipe.
 */
#include "platform/devtools/DevToolsPipe.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace kestrova;
using json = nlohmann::json;
using namespace std::chrono_literals;

namespace {

// The browser's side of the two pipes, written and read by the test itself.
class ScriptedBrowser {
public:
    ScriptedBrowser()
    {
        // Of each pair, index 0 is the reading end and 1 the writing end: the test keeps
        // commands[0] and messages[1], and the other two go to the DevToolsPipe.
        int commands[2];
        int messages[2];
        EXPECT_EQ(::pipe2(commands, O_CLOEXEC), 0);
        EXPECT_EQ(::pipe2(messages, O_CLOEXEC), 0);
        m_commands = commands[0];
        m_messages = messages[1];
        pipe = std::make_unique<DevToolsPipe>(commands[1], messages[0],
                                              [this](DevToolsPipe&, const std::string& method, const json& params, const std::string& session) {
                                                  std::lock_guard lock(m_mutex);
                                                  events.push_back(method + " " + params.dump() + " " + session);
                                              });
    }
    ~ScriptedBrowser()
    {
        // Goes first because its handler writes to the list under the mutex, and both are declared
        // after it and so would be destroyed before it.
        pipe.reset();
        ::close(m_commands);
        // Does nothing when the test has already ended the browser's side.
        closeEnd();
    }

    // The next command the program sent.
    json command()
    {
        std::string text;
        char c = 0;
        // Reads byte by byte so that nothing of a following command is swallowed. The loop also
        // stops at the end of the pipe, and json::parse then throws on the empty text.
        while (::read(m_commands, &c, 1) == 1 && c != '\0')
            text.push_back(c);
        return json::parse(text);
    }
    void write(const std::string& bytes) { EXPECT_EQ(::write(m_messages, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
    void closeEnd()
    {
        if (m_messages >= 0)
            ::close(m_messages);
        // Marks the end as closed, so a second call can't close a descriptor that has since been
        // given the same number.
        m_messages = -1;
    }
    std::vector<std::string> seenEvents()
    {
        std::lock_guard lock(m_mutex);
        return events;
    }

    std::unique_ptr<DevToolsPipe> pipe;

private:
    int m_commands = -1;
    int m_messages = -1;
    std::mutex m_mutex;
    std::vector<std::string> events;
};

// The zero byte can't occur inside the text, since dump() escapes control characters in strings.
std::string Message(const json& message) { return message.dump() + std::string(1, '\0'); }

} // namespace

TEST(DevToolsPipe, MatchesAnswersToCallsHoweverTheBytesArriveAndPassesEventsOn)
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
        // The cut falls inside the key "targetInfos": the last seven bytes are its closing quote,
        // the colon, the empty list, two braces and the zero byte.
        browser.write(both.substr(0, both.size() - 7));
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
    // The event is expected once, with its parameters as compact JSON and its session last, even
    // though it shared a write with part of an answer.
    EXPECT_EQ(browser.seenEvents(), std::vector<std::string>{R"(Page.javascriptDialogOpening {"type":"alert"} S1)"});
}

TEST(DevToolsPipe, AnErrorAnswerASilentBrowserAndAnEndedOneEachFailTheirWay)
{
    ScriptedBrowser browser;
    // The steps match the calls below one to one: an error, silence, then the end of the pipe.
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
        // The browser's own message has to survive into the exception's text.
        EXPECT_NE(std::string(e.what()).find("Cannot navigate"), std::string::npos) << e.what();
    }
    EXPECT_THROW(browser.pipe->call("Browser.getVersion", json::object(), {}, 100ms), Failure);
    EXPECT_THROW(browser.pipe->call("Browser.getVersion"), PipeClosed);
    answerer.join();
    EXPECT_TRUE(browser.pipe->closed());
    // The fourth call has no step in the script: it must fail from the closed state alone.
    EXPECT_THROW(browser.pipe->call("Browser.getVersion"), PipeClosed);
}
