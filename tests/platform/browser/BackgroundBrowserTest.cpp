// The browser's worker thread: requests in turn, off the caller's thread, answers through the
// scheduler, and the browser quit and ended there as the worker goes.
#include "fakes/FakeScheduler.h"
#include "platform/Failure.h"
#include "platform/browser/BackgroundBrowser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace kestrova;

namespace {

// Records its calls and the thread of each; a call named in `hold` waits until released or killed.
class GatedBrowser final : public OwnedBrowser {
public:
    std::string name() const override { return "Chromium"; }
    void ensureAvailable() override { record("ensureAvailable"); }
    bool created() const override { return true; }
    void create() override { record("create"); }
    void setAddressBar(bool) override { record("AddressBar"); }
    void setToolBar(bool) override { record("ToolBar"); }
    void setStatusBar(bool) override { record("StatusBar"); }
    void setVisible(bool) override { record("Visible"); }
    void navigate(const std::string& address) override { record("navigate " + address); }
    void quit() override { record("quit"); }
    void terminate() noexcept override { record("terminate"); }
    // Comes from outside the worker while a held call blocks it, so it writes its own entry and
    // leaves no thread id; calls can therefore be longer than threads. The lock can be had during
    // a hold because the condition variable gives the mutex up while it waits.
    void kill() noexcept override
    {
        std::lock_guard lock(m_mutex);
        calls.push_back("kill");
        m_killed = true;
        m_changed.notify_all();
    }

    void release()
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    // Returns at once if the hold has already begun, since m_held stays true. There is no time
    // limit, so the call named in hold must be on its way.
    void waitUntilHeld()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_held; });
    }
    std::vector<std::string> callsSoFar()
    {
        std::lock_guard lock(m_mutex);
        return calls;
    }

    // Matches no recorded call, so nothing is held by default. It is written without the lock, so
    // a test sets it before the request it concerns.
    std::string hold = "-";
    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;

private:
    // Notes the call, then holds it if its whole text equals hold, so a navigation is named with
    // its address. A released call returns normally; a killed one throws BrowserGone to its
    // caller. Calls that are not held go through even after a kill, which is how quit and
    // terminate can still follow one.
    void record(const std::string& call)
    {
        std::unique_lock lock(m_mutex);
        calls.push_back(call);
        threads.push_back(std::this_thread::get_id());
        if (call != hold)
            return;
        m_held = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_released || m_killed; });
        if (m_killed)
            throw BrowserGone("the browser was killed");
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    bool m_released = false;
    bool m_killed = false;
};

struct BackgroundBrowserTest : ::testing::Test {
    // Runs the scheduler until `n` answers have come, or two seconds have passed.
    void awaitAnswers(std::size_t n)
    {
        // On a timeout this just returns, and the caller's own comparison of the answers shows
        // what is missing.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (answers.size() < n && std::chrono::steady_clock::now() < deadline) {
            // Answers are handed over here, on the test's own thread, so the vector needs no lock.
            scheduler.runDue();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    AsyncBrowser::Done answer(std::string name)
    {
        return [this, name](std::exception_ptr failure) { answers.push_back(name + (failure ? " failed" : " done")); };
    }

    test::FakeClock clock;
    test::FakeScheduler scheduler{clock};
    GatedBrowser inner;
    std::vector<std::string> answers;
    // Declared last so that it is destroyed first, while the inner browser, the scheduler and the
    // answers it uses still exist. The optional lets a test end it early with reset.
    std::optional<BackgroundBrowser> browser{std::in_place, inner, scheduler};
};

} // namespace

TEST_F(BackgroundBrowserTest, RequestsRunInTurnOffTheCallersThreadAndAnswerThroughTheEventLoop)
{
    inner.hold = "create";
    browser->request([](Browser& b) { b.create(); }, answer("start"));
    browser->request([](Browser& b) { b.navigate("a"); }, answer("a"));
    // Throws without touching the browser, so it shows as a failed answer but leaves no entry in
    // calls.
    browser->request([](Browser&) { throw Failure("a page that does not load"); }, answer("b"));
    inner.waitUntilHeld();
    scheduler.runDue();
    EXPECT_TRUE(answers.empty()) << "the caller goes on while the browser starts";
    inner.release();
    awaitAnswers(3);
    EXPECT_EQ(answers, (std::vector<std::string>{"start done", "a done", "b failed"}));
    EXPECT_EQ(inner.callsSoFar(), (std::vector<std::string>{"create", "navigate a"}));
    for (const auto thread : inner.threads)
        EXPECT_NE(thread, std::this_thread::get_id());
}

TEST_F(BackgroundBrowserTest, GoingQuitsAndEndsTheBrowserOnTheWorkerAndDropsWhatStillWaits)
{
    inner.hold = "navigate slow";
    browser->request([](Browser& b) { b.create(); }, answer("start"));
    awaitAnswers(1);
    browser->request([](Browser& b) { b.navigate("slow"); }, answer("slow"));
    browser->request([](Browser& b) { b.navigate("never"); }, answer("never"));
    // Without this wait the reset could come while the slow navigation is still queued, and it
    // would be dropped instead of killed.
    inner.waitUntilHeld();
    browser.reset(); // the end of the program, with a navigation in flight
    // Gives an answer posted before the end its chance to run, so that a late one would show
    // below.
    scheduler.runDue();
    EXPECT_EQ(inner.calls, (std::vector<std::string>{"create", "navigate slow", "kill", "quit", "terminate"}));
    EXPECT_EQ(answers, std::vector<std::string>{"start done"}) << "no answer after the end";
    // Five calls but four thread ids, because kill records none.
    ASSERT_EQ(inner.threads.size(), 4u);
    for (const auto thread : inner.threads)
        EXPECT_EQ(thread, inner.threads.front()) << "one thread makes every call of the browser";
}

TEST_F(BackgroundBrowserTest, ABrowserThatDoesNotQuitIsKilledAndEndedAllTheSame)
{
    // Nothing releases this hold, so quit can end only through kill, which has to wait until the
    // limit has passed. The terminate must follow although quit threw.
    inner.hold = "quit";
    const auto start = std::chrono::steady_clock::now();
    browser.reset();
    EXPECT_GE(std::chrono::steady_clock::now() - start, BackgroundBrowser::kQuitLimit);
    EXPECT_EQ(inner.calls, (std::vector<std::string>{"quit", "kill", "terminate"}));
}
