#include "platform/browser/PageReleasingPointer.h"

#include "fakes/RecordingBrowser.h"
#include "fakes/RecordingPointer.h"

#include <gtest/gtest.h>

#include <thread>
#include <memory>
#include <string>
#include <vector>

using namespace kestrova;

namespace {

// A browser's worker that holds each request until the test carries it out, as one busy with a
// slow start or a page that does not answer; or, `atOnce`, carries it out at once on a thread of
// its own.
class HeldBrowser final : public AsyncBrowser {
public:
    explicit HeldBrowser(Browser& inner) : m_inner(inner) {}
    ~HeldBrowser() override
    {
        for (auto& thread : m_threads)
            thread.join();
    }
    void request(Work work, Done) override
    {
        ++requests;
        if (atOnce)
            m_threads.emplace_back([this, work = std::move(work)] { work(m_inner); });
        else
            m_held.push_back(std::move(work));
    }
    void carryOut()
    {
        for (auto& work : m_held)
            work(m_inner);
        m_held.clear();
    }

    bool atOnce = false;
    int requests = 0;

private:
    Browser& m_inner;
    std::vector<Work> m_held;
    std::vector<std::thread> m_threads;
};

struct Rig {
    test::RecordingBrowser browser;
    HeldBrowser worker{browser};
    test::RecordingPointer* screen = nullptr;
    std::vector<std::string> said;
    PageReleasingPointer pointer{[this] {
                                     auto recording = std::make_unique<test::RecordingPointer>();
                                     screen = recording.get();
                                     return recording;
                                 }(),
                                 worker, [this](const std::string& line) { said.push_back(line); }};

    void click()
    {
        pointer.leftButtonDown();
        pointer.leftButtonUp();
    }
};

} // namespace

TEST(PageReleasingPointer, ABrowserThatDoesNotAnswerInTimeGetsNoClickUntilItHasAnswered)
{
    Rig rig;
    rig.browser.create();
    rig.pointer.moveTo({10, 20});
    rig.click();
    // Asked once, waited for briefly, and the click left out with one line.
    EXPECT_EQ(rig.worker.requests, 1);
    EXPECT_EQ(rig.screen->calls, std::vector<std::string>{"move 10,20"});
    ASSERT_EQ(rig.said.size(), 1u);
    EXPECT_EQ(rig.said[0], "A click was skipped: the page's full screen and pointer lock could not be undone first "
                           "(the browser did not answer within 250 ms).");

    // A click while that question is still open is left out at once, and asks nothing more.
    rig.click();
    EXPECT_EQ(rig.worker.requests, 1);
    EXPECT_EQ(rig.said.size(), 1u);

    // Once the browser has answered, clicks come again, each after its own question.
    rig.worker.carryOut();
    rig.worker.atOnce = true;
    rig.click();
    EXPECT_EQ(rig.screen->calls, (std::vector<std::string>{"move 10,20", "down", "up"}));
    EXPECT_EQ(rig.browser.calls, (std::vector<std::string>{"create", "undo capture", "undo capture"}));
}

TEST(PageReleasingPointer, APageThatCouldNotBeLetGoGetsNoClickAndABrowserNotYetStartedIsNotAsked)
{
    Rig rig;
    rig.worker.atOnce = true;
    rig.click();
    EXPECT_EQ(rig.screen->calls, (std::vector<std::string>{"down", "up"}));
    EXPECT_TRUE(rig.browser.calls.empty());

    rig.browser.create();
    rig.browser.failingCall = "undo capture";
    rig.click();
    EXPECT_EQ(rig.screen->calls, (std::vector<std::string>{"down", "up"}));
    ASSERT_EQ(rig.said.size(), 1u);
    EXPECT_NE(rig.said[0].find("(timeout: page took too long)"), std::string::npos) << rig.said[0];
}
