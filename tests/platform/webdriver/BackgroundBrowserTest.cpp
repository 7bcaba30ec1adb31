/*
 * Runs a BackgroundBrowser over a WebDriverBrowser whose HTTP, driver start and browser search are
 * replaced, and checks how callers fare while a request is in flight. Requests pass through
 * GatedHttp, which can hold one of them, to a recorder with canned answers. A waiting call yields
 * through the fake window services, and whileHeld hooks that yield to act in the middle of the
 * call. A test therefore sets `held` and the handler before the call that is to hang, and the
 * handler must open the gate for that call to finish.
 */
#include "RecordingHttp.h"

#include "fakes/FakeWindowServices.h"
#include "platform/webdriver/BackgroundBrowser.h"
#include "platform/webdriver/WebDriverBrowser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

using namespace kestrova;

namespace {

// Holds requests for one "METHOD /path" until opened, as a browser that takes its time.
class GatedHttp final : public HttpClient {
public:
    explicit GatedHttp(test::RecordingHttp& inner) : m_inner(inner) {}
    HttpResponse request(const std::string& method, const std::string& url, const std::string& body,
                         std::chrono::milliseconds timeout) override
    {
        // Splits `held` at its blank and matches the path as a suffix: "POST /session" holds a
        // POST to /session but not one to /session/S1/url. The default "- -" gives the method "-",
        // which no request here uses.
        if (url.ends_with(held.substr(held.find(' ') + 1)) && method == held.substr(0, held.find(' '))) {
            std::unique_lock lock(m_mutex);
            entered = true;
            // The gate stays open once opened: a later matching request goes straight through, and
            // an open() that came before the wait is not lost.
            m_opened.wait(lock, [this] { return m_open; });
        }
        return m_inner.request(method, url, body, timeout);
    }
    void open()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_opened.notify_all();
    }

    std::string held = "- -";
    // Set before the wait begins and read from the yield handler without the mutex, hence atomic.
    std::atomic<bool> entered{false};

private:
    test::RecordingHttp& m_inner;
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = false;
};

class BackgroundBrowserTest : public ::testing::Test {
protected:
    BackgroundBrowserTest()
    {
        recorder.answers["POST /session"] = {{200, R"({"value":{"sessionId":"S1","capabilities":{}}})"}};
        auto gated = std::make_unique<GatedHttp>(recorder);
        // Taken before ownership moves into the seams, so that tests can still reach the gate;
        // valid as long as `inner` lives.
        http = gated.get();
        WebDriverBrowser::Seams seams;
        seams.http = std::move(gated);
        seams.findBrowser = [] {
            return BrowserChoice{"Chromium", BrowserFamily::Chromium, "/usr/bin/chromium", "/usr/bin/chromedriver"};
        };
        seams.startDriver = [this](const BrowserChoice&, const std::filesystem::path& folder, HttpClient&) {
            profileFolder = folder;
            return std::make_unique<test::FakeDriver>(terminations, driverAlive);
        };
        inner = std::make_unique<WebDriverBrowser>(std::move(seams));
        browser = std::make_unique<BackgroundBrowser>(*inner, windows);
    }
    // Runs before any member is destroyed, so a test that ended early leaves no request waiting on
    // a gate about to go.
    ~BackgroundBrowserTest() override { http->open(); }

    // Once the held request is in flight, runs `handler` nested in the waiting yield, once.
    void whileHeld(std::function<void()> handler)
    {
        windows.onEveryYield = [this, handler = std::move(handler)](std::int64_t) mutable {
            // The handler is emptied before it runs: it makes browser calls that may yield again,
            // and would otherwise be entered a second time from inside itself.
            if (http->entered && handler)
                std::exchange(handler, nullptr)();
        };
    }

    test::RecordingHttp recorder{"http://127.0.0.1:4444"};
    GatedHttp* http = nullptr;
    std::filesystem::path profileFolder;
    int terminations = 0;
    bool driverAlive = true;
    test::FakeWindowServices windows;
    std::unique_ptr<WebDriverBrowser> inner;
    // Declared last, so destroyed first: it refers to both `inner` and `windows`.
    std::unique_ptr<BackgroundBrowser> browser;
};

} // namespace

TEST_F(BackgroundBrowserTest, TheWindowsHandlersRunWhileACallIsInFlightAndTheirCallsComeAfterIt)
{
    browser->create();
    http->held = "POST /session/S1/url";
    std::vector<std::string> order;
    whileHeld([&] {
        order.push_back("handler");
        http->open();
        browser->navigate("http://second.example/"); // a nested site change waits for the first
        order.push_back("nested change done");
    });
    browser->navigate("http://first.example/");
    order.push_back("first change done");

    // The nested change returns first because it runs inside the outer call's wait, although its
    // request is sent second, as the recorded calls below show.
    EXPECT_EQ(order, (std::vector<std::string>{"handler", "nested change done", "first change done"}));
    const std::vector<std::string> urls(recorder.calls.end() - 2, recorder.calls.end());
    EXPECT_EQ(urls, (std::vector<std::string>{R"(POST /session/S1/url {"url":"http://first.example/"})",
                                              R"(POST /session/S1/url {"url":"http://second.example/"})"}));
}

TEST_F(BackgroundBrowserTest, StartSoonReturnsAtOnceAndTheFirstUseWaitsForThatStart)
{
    http->held = "POST /session";
    browser->startSoon();
    // No yield means startSoon did not wait, although its session request cannot be answered
    // before the gate opens.
    EXPECT_EQ(windows.yields(), 0);
    EXPECT_FALSE(browser->created());
    whileHeld([&] { http->open(); });
    browser->create();
    EXPECT_TRUE(browser->created());
    browser->startSoon(); // a later Start: the browser is there already
    browser->create();
    EXPECT_EQ(std::count(recorder.calls.begin(), recorder.calls.end(), recorder.calls.front()), 1)
        << "one session only";
}

TEST_F(BackgroundBrowserTest, AFailedStartIsTheFirstUsesFailure)
{
    recorder.answers["POST /session"] = {{500, R"({"value":{"error":"session not created","message":"no display"}})"}};
    // The refusal does not surface here; it is kept for the create() that follows.
    browser->startSoon();
    EXPECT_THROW(browser->create(), BrowserGone);
    EXPECT_FALSE(browser->created());
    EXPECT_FALSE(std::filesystem::exists(profileFolder));
}

TEST_F(BackgroundBrowserTest, QuitGivesUpOnAHungBrowserAndTheEndOfTheProgramEndsIt)
{
    browser->create();
    http->held = "POST /session/S1/url";
    bool quitFailed = false;
    bool secondQuitFailed = false;
    whileHeld([&] {
        // Exit, pressed while the browser hangs.
        try {
            browser->quit();
        } catch (const Failure&) {
            quitFailed = true;
        }
        const auto before = windows.yields();
        try {
            browser->quit(); // Exit's fallback: the browser is not waited for again
        } catch (const Failure&) {
            // Counts as failed only if quit() threw without a single further yield, which tells an
            // immediate refusal from a second wait.
            secondQuitFailed = windows.yields() == before;
        }
        // The end of the program: whatever still hangs is left to end with the process.
        browser->terminate();
        // The driver is left alone while the navigation is still held; only the terminate() after
        // that call has returned ends it, bringing the count to 1.
        EXPECT_EQ(terminations, 0);
        http->open();
    });
    browser->navigate("http://hangs.example/");
    EXPECT_TRUE(quitFailed);
    EXPECT_TRUE(secondQuitFailed);
    browser->terminate();
    EXPECT_EQ(terminations, 1);
    EXPECT_FALSE(std::filesystem::exists(profileFolder));
}
