/*
 * Drives a DevToolsBrowser whose commands travel over a pipe to a Chromium played by the fixture.
 * The test's thread calls the browser or sends it events, while a second thread reads each
 * command, notes it and answers it. A command is noted before its answer goes out, so once a call
 * that waited for the answer returns, the command can be found in the notes. Tests then compare
 * the noted commands, their sessions and their order. The last test instead starts a small script
 * as the browser program, to see how a failed start is told.
 */
#include "platform/devtools/DevToolsBrowser.h"

#include "ScriptedPipe.h"
#include "platform/process/TemporaryFolder.h"
#include "platform/process/Wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace kestrova;
using json = nlohmann::json;
using namespace std::chrono_literals;

namespace {

// A DevToolsBrowser over a Chromium that the test plays: it answers every command as Chromium
// does (pages are created, attached as session "S" + their target id, and closed), and notes them.
class DevToolsBrowserTest : public ::testing::Test {
protected:
    // The answers must come from another thread, because the test's own thread is held inside
    // browser calls that wait for them. It starts in the body, when every member it uses has been
    // built.
    DevToolsBrowserTest() { m_answerer = std::thread([this] { answerAll(); }); }
    ~DevToolsBrowserTest() override
    {
        // The browser ends while its commands can still be answered. Only then is the thread told
        // to stop and joined; destroying it unjoined would end the whole test program.
        browser.terminate();
        m_done = true;
        m_answerer.join();
    }

    // A page opens, as the browser's first window or a window that a page opened.
    void open(const std::string& target, const std::string& type = "page")
    {
        pipe.event("Target.targetCreated", {{"targetInfo", {{"targetId", target}, {"type", type}}}});
    }
    // A page closes, as Chromium tells it: its session first, then the page itself.
    void close(const std::string& target)
    {
        pipe.event("Target.detachedFromTarget", {{"sessionId", "S" + target}, {"targetId", target}});
        pipe.event("Target.targetDestroyed", {{"targetId", target}});
    }
    // The commands of `method` that the browser was sent, once there are `count` of them.
    std::vector<json> sent(const std::string& method, std::size_t count = 0)
    {
        // Copies the matches under the lock, as the answering thread may be adding to the list.
        const auto matching = [&] {
            std::lock_guard lock(m_mutex);
            std::vector<json> found;
            for (const auto& command : m_commands)
                if (command["method"] == method)
                    found.push_back(command);
            return found;
        };
        // With a count of 0 this returns at once with what is noted so far. The wait's outcome is
        // dropped, so callers check the size themselves; after 5 seconds it may be too small.
        WaitUntil(5s, 10ms, [&] { return matching().size() >= count; });
        return matching();
    }
    bool pagesBecome(std::size_t count)
    {
        // The browser takes in page events in its own time, so its count is polled.
        return WaitUntil(5s, 10ms, [&] { return browser.pageCount() == count; });
    }

    // What the page's script evaluates to from now on.
    void evaluatesTo(const json& answer)
    {
        std::lock_guard lock(m_mutex);
        m_evaluation = answer;
    }

    // The order of these three matters: the pipe gives the ends, and the browser takes them over.
    // Destruction runs the other way, so the pipe outlives the browser.
    test::ScriptedPipe pipe;
    std::pair<Fd, Fd> m_ends = pipe.programEnds();
    DevToolsBrowser browser{"Chromium", std::move(m_ends.first), std::move(m_ends.second)};

private:
    void answerAll()
    {
        while (!m_done) {
            // The short wait lets the loop notice m_done within about 100 ms when no command
            // comes.
            if (const auto command = pipe.command(100ms)) {
                {
                    // The lock is let go before answer(), which takes the same mutex for
                    // Runtime.evaluate and would otherwise deadlock.
                    std::lock_guard lock(m_mutex);
                    m_commands.push_back(*command);
                }
                answer(*command);
            }
        }
    }
    void answer(const json& command)
    {
        const std::string method = command["method"];
        const json params = command.value("params", json::object());
        json result = json::object();
        if (method == "Target.attachToTarget") {
            const std::string target = params["targetId"];
            // The attachment is announced before the command's own reply, so the browser must cope
            // with the event coming first.
            pipe.event("Target.attachedToTarget",
                       {{"sessionId", "S" + target}, {"targetInfo", {{"targetId", target}, {"type", "page"}}}});
            result = {{"sessionId", "S" + target}};
        } else if (method == "Target.createTarget") {
            // New windows are W1, W2 and so on, so the first one's session is SW1.
            const std::string target = "W" + std::to_string(++m_windows);
            open(target);
            result = {{"targetId", target}};
        } else if (method == "Target.closeTarget") {
            close(params["targetId"]);
            result = {{"success", true}};
        } else if (method == "Page.navigate") {
            result = {{"frameId", "F"}};
        } else if (method == "Runtime.evaluate") {
            std::lock_guard lock(m_mutex);
            result = m_evaluation;
        }
        // Methods not named above get an empty result, so that no caller is left waiting for a
        // reply.
        pipe.send({{"id", command["id"]}, {"result", result}});
        // The first page, T1, appears once discovery is switched on; the tests take it for the
        // run's own page.
        if (method == "Target.setDiscoverTargets")
            open("T1");
    }

    // Guards m_commands and m_evaluation, which both threads use. m_windows belongs to the
    // answering thread alone, and m_done is atomic.
    std::mutex m_mutex;
    std::vector<json> m_commands;
    json m_evaluation = json::object();
    int m_windows = 0;
    std::atomic<bool> m_done{false};
    std::thread m_answerer;
};

} // namespace

TEST_F(DevToolsBrowserTest, AnswersEachDialogOnThePageThatOpenedIt)
{
    browser.create();
    open("T2");
    // Two Page.enable commands show that both sessions are attached before dialogs open on them.
    ASSERT_EQ(sent("Page.enable", 2).size(), 2u);

    struct Dialog {
        const char* session;
        const char* type;
        bool accept; // only "leave this page?" is accepted, so that the next change goes ahead
    };
    // The sessions are interleaved, so answering on the newest page or always on the first would
    // fail: the second dialog must be answered on ST1 although T2 opened later.
    const Dialog dialogs[] = {
        {"ST2", "alert", false}, {"ST1", "beforeunload", true}, {"ST1", "confirm", false}, {"ST2", "prompt", false}};
    for (const auto& dialog : dialogs)
        pipe.event("Page.javascriptDialogOpening", {{"type", dialog.type}, {"message", "?"}}, dialog.session);
    const auto answers = sent("Page.handleJavaScriptDialog", std::size(dialogs));
    ASSERT_EQ(answers.size(), std::size(dialogs));
    for (std::size_t i = 0; i < answers.size(); ++i) {
        EXPECT_EQ(answers[i]["sessionId"], dialogs[i].session) << dialogs[i].type;
        EXPECT_EQ(answers[i]["params"]["accept"], dialogs[i].accept) << dialogs[i].type;
    }
}

TEST_F(DevToolsBrowserTest, AttachesEveryPageAndClosesThePagesOpenedAtTheNextChange)
{
    browser.create();
    EXPECT_EQ(browser.pageCount(), 1u);
    // A target that is not a page must be neither counted nor attached: the count becomes 2, not
    // 3, and the attached targets at the end are T1 and T2 alone.
    open("SW", "service_worker");
    open("T2");
    ASSERT_TRUE(pagesBecome(2));
    const auto attached = sent("Page.enable", 2);
    ASSERT_EQ(attached.size(), 2u);
    EXPECT_EQ(attached[1]["sessionId"], "ST2");

    browser.navigate("http://example.org/");
    // Read without waiting, so navigate() must have closed T2 by the time it returns.
    const auto closed = sent("Target.closeTarget");
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0]["params"]["targetId"], "T2");
    const auto navigations = sent("Page.navigate");
    ASSERT_EQ(navigations.size(), 1u);
    EXPECT_EQ(navigations[0]["sessionId"], "ST1");
    EXPECT_EQ(navigations[0]["params"]["url"], "http://example.org/");
    EXPECT_TRUE(pagesBecome(1));

    std::vector<std::string> targets;
    for (const auto& attach : sent("Target.attachToTarget")) {
        targets.push_back(attach["params"]["targetId"]);
        EXPECT_EQ(attach["params"]["flatten"], true);
    }
    EXPECT_EQ(targets, (std::vector<std::string>{"T1", "T2"}));
}

TEST_F(DevToolsBrowserTest, OpensANewWindowWhenTheRunsOneClosedAndMovesThePointerThere)
{
    browser.create();
    close("T1"); // the person closes the run's window; the browser runs on
    // Until the browser has taken in the closing, the pointer could still be sent to T1.
    ASSERT_TRUE(pagesBecome(0));
    EXPECT_THROW(browser.pagePointer(PageInput::Move, 1, 2), Failure);

    browser.navigate("http://example.org/");
    const auto created = sent("Target.createTarget");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0]["params"]["url"], "http://example.org/");
    EXPECT_EQ(created[0]["params"]["newWindow"], true);
    // The new window was created with the address, so no separate navigation may follow.
    EXPECT_TRUE(sent("Page.navigate").empty());

    browser.pagePointer(PageInput::Press, 10, 20);
    const auto inputs = sent("Input.dispatchMouseEvent");
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0]["sessionId"], "SW1");
    // The whole object is compared, so an extra or missing field fails too.
    EXPECT_EQ(inputs[0]["params"], json({{"type", "mousePressed"}, {"x", 10}, {"y", 20}, {"button", "left"}, {"clickCount", 1}}));
}

TEST_F(DevToolsBrowserTest, ReadsTheRunsPageByItsScriptAndTurnsItsWheel)
{
    browser.create();
    ASSERT_TRUE(pagesBecome(1));
    // The script's value is read by position: the address comes first, and 800 becomes the
    // viewport's width.
    evaluatesTo({{"result", {{"type", "object"}, {"value", json::array({"http://site.test/", 800, 600, json::array()})}}}});
    const PageView view = browser.readPage();
    EXPECT_EQ(view.address, "http://site.test/");
    EXPECT_EQ(view.viewport.width, 800);
    const auto evaluations = sent("Runtime.evaluate");
    ASSERT_EQ(evaluations.size(), 1u);
    EXPECT_EQ(evaluations[0]["sessionId"], "ST1");
    EXPECT_EQ(evaluations[0]["params"]["returnByValue"], true);

    // A script that threw, or that the page made return nothing, is a failure of that call alone.
    evaluatesTo({{"result", {{"type", "object"}, {"subtype", "error"}}}, {"exceptionDetails", {{"text", "Uncaught"}}}});
    // BrowserGone is caught ahead of Failure to tell the two apart; reaching the empty last
    // handler is the pass.
    try {
        browser.readPage();
        ADD_FAILURE() << "a thrown script read as a page";
    } catch (const BrowserGone&) {
        ADD_FAILURE() << "the browser taken for gone";
    } catch (const Failure&) {
    }
    evaluatesTo({{"result", {{"type", "undefined"}}}});
    EXPECT_THROW(browser.readPage(), Failure);

    // The wheel still reaches the page after both failed reads, which shows that they did not end
    // the browser.
    browser.pageWheel(100, 200, -120);
    const auto inputs = sent("Input.dispatchMouseEvent");
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0]["sessionId"], "ST1");
    EXPECT_EQ(inputs[0]["params"], json({{"type", "mouseWheel"}, {"x", 100}, {"y", 200}, {"deltaX", 0}, {"deltaY", -120}}));
}

TEST_F(DevToolsBrowserTest, ABrowserThatEndedIsGone)
{
    browser.create();
    // Closing the test's end is what the browser would see if Chromium exited.
    pipe.closeEnd();
    EXPECT_THROW(browser.navigate("http://example.org/"), BrowserGone);
}

TEST(DevToolsBrowserStart, ABrowserThatCannotStartIsToldWithWhatItLastWrote)
{
    TemporaryFolder scripts;
    const auto program = scripts.path() / "chromium";
    // The shell turns the escaped dollar into a plain one, so the line carries the text $DISPLAY
    // and not the variable's value. The unnamed stream closes at the end of this statement, before
    // the script is run.
    std::ofstream(program) << "#!/bin/sh\necho \"[1:1:ERROR:ozone_platform_x11.cc(240)] Missing X server or \\$DISPLAY\" >&2\n"
                              "exit 1\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    DevToolsBrowser browser(BrowserChoice{"Chromium", BrowserFamily::Chromium, program.string(), ""}, false);
    try {
        browser.create();
        ADD_FAILURE() << "the start did not fail";
    } catch (const BrowserNotStarted& failure) {
        const std::string what = failure.what();
        // Finding the prefix at position 0 means that the message starts with it.
        EXPECT_EQ(what.rfind("Chromium could not be started: ", 0), 0u) << what;
        EXPECT_NE(what.find(". Its last lines: [1:1:ERROR:ozone_platform_x11.cc(240)] Missing X server or $DISPLAY"),
                  std::string::npos)
            << what;
    }
    // After a failed start the browser names no folder.
    EXPECT_EQ(browser.folder(), std::filesystem::path());
}
