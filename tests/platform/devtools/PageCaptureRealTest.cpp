// A page that takes the full screen and the pointer lock at every chance, on a real Chromium over
// its pipe and through chromedriver: every blind click after the first, by the screen's pointer or
// the page's, finds both undone. The page reports each click with the state it found, and each change of either.
#include "LoopbackServer.h"
#include "XWindows.h"

#include "cursor/CursorMotion.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeDice.h"
#include "fakes/FakeScheduler.h"
#include "fakes/QueuedBrowser.h"
#include "platform/browser/BackgroundBrowser.h"
#include "platform/browser/BrowserChoice.h"
#include "platform/browser/PagePointer.h"
#include "platform/browser/PageReleasingPointer.h"
#include "platform/devtools/DevToolsBrowser.h"
#include "platform/process/Wait.h"
#include "platform/webdriver/LocalWebDriverBrowser.h"
#include "platform/x11/X11Pointer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <string>
#include <vector>

#include <unistd.h>

using namespace kestrova;
using namespace std::chrono_literals;

namespace {

// Asks for both at load, at every press, and again whenever either ends.
constexpr const char* kGrabbingPage = R"(<!doctype html><html><head><title>grab</title></head>
<body style="margin:0;height:100vh;background:#eee">
<script>
let clicks = 0;
// The lock first: the full screen uses up the press's activation.
const grab = () => {
  try { const p = document.body.requestPointerLock(); if (p && p.catch) p.catch(() => {}); } catch (e) {}
  document.documentElement.requestFullscreen().catch(() => {});
};
const report = (what) => fetch('/' + what, {keepalive: true});
addEventListener('load', grab);
addEventListener('mousedown', () => {
  report('clicked/' + (++clicks) + '?fullscreen=' + !!document.fullscreenElement
         + '&pointerlock=' + !!document.pointerLockElement);
  grab();
});
document.addEventListener('fullscreenchange', () => {
  report('fullscreen/' + !!document.fullscreenElement);
  if (!document.fullscreenElement) grab();
});
document.addEventListener('pointerlockerror', () => report('pointerlock/error'));
document.addEventListener('pointerlockchange', () => {
  report('pointerlock/' + !!document.pointerLockElement);
  if (!document.pointerLockElement) grab();
});
report('ready');
</script></body></html>)";

BrowserChoice Chromium()
{
    auto chosen = ChooseBrowser(SystemBrowserSearch());
    if (!chosen || chosen->family != BrowserFamily::Chromium)
        return {};
    return *chosen;
}

std::vector<std::string> Matching(const test::LoopbackServer& server, const std::string& prefix)
{
    std::vector<std::string> found;
    for (const auto& request : server.requests())
        if (request.rfind(prefix, 0) == 0)
            found.push_back(request);
    return found;
}

// After the first click, whose press let the page take both, each click found neither.
void ExpectEachLaterClickFoundNeither(const test::LoopbackServer& server, int clicks)
{
    const auto reports = Matching(server, "GET /clicked/");
    ASSERT_EQ(reports.size(), static_cast<std::size_t>(clicks)) << ::testing::PrintToString(server.requests());
    for (int n = 2; n <= clicks; ++n) {
        const std::string expected = "GET /clicked/" + std::to_string(n) + "?fullscreen=false&pointerlock=false";
        EXPECT_NE(std::find(reports.begin(), reports.end(), expected), reports.end())
            << expected << " in " << ::testing::PrintToString(server.requests());
    }
    // The page did take them: otherwise there was nothing to undo.
    EXPECT_FALSE(Matching(server, "GET /fullscreen/true").empty()) << ::testing::PrintToString(server.requests());
}

class PageCaptureRealTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(chromium.browserPath.empty()) << "the tests drive Chromium";
        server.setPage("/grab", kGrabbingPage);
    }

    BrowserChoice chromium = Chromium();
    test::LoopbackServer server;
};

} // namespace

TEST_F(PageCaptureRealTest, TheScreensClicksFindThePagesFullScreenAndPointerLockUndone)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display in DISPLAY";
    DevToolsBrowser browser{chromium, ::geteuid() == 0};
    test::FakeClock clock;
    test::FakeScheduler scheduler{clock};
    {
        // The browser on a worker thread of its own, as the program drives it, and the clicks
        // from this thread through the X server.
        BackgroundBrowser worker{browser, scheduler};
        // A busy machine may take its time: a click skipped for it would prove nothing here.
        std::vector<std::string> said;
        PageReleasingPointer pointer{std::make_unique<X11Pointer>(), worker,
                                     [&said](const std::string& line) { said.push_back(line); }, 10s};
        pointer.ensureAvailable();
        bool shown = false;
        worker.request(
            [this](Browser& b) {
                b.create();
                b.navigate(server.url("/grab"));
            },
            [&shown](std::exception_ptr failure) { shown = !failure; });
        ASSERT_TRUE(server.waitFor("/ready", 30s));
        ASSERT_TRUE(WaitUntil(10s, 20ms, [&] {
            scheduler.runFor(20);
            return shown;
        }));
        // Under Xvfb, with no window manager, a click on the screen made while the browser's window
        // is still being put back from full screen now and then reaches no window at all: a click
        // lost is no matter here, one that finds the page still taken is.
        constexpr int kClicks = 5;
        int reached = 0;
        for (int n = 1; n <= kClicks; ++n) {
            // Inside the window as it stands when not full screen: a page in full screen covers it too.
            pointer.moveTo({400, 400});
            pointer.leftButtonDown();
            pointer.leftButtonUp();
            if (!WaitUntil(5s, 20ms, [&] { return Matching(server, "GET /clicked/").size() > static_cast<std::size_t>(reached); }))
                continue;
            ++reached;
            // Time for the page to take both again, as it will.
            ASSERT_TRUE(WaitUntil(5s, 20ms, [&] {
                return Matching(server, "GET /fullscreen/true").size() >= static_cast<std::size_t>(reached);
            })) << ::testing::PrintToString(server.requests());
            std::this_thread::sleep_for(300ms);
        }
        EXPECT_GE(reached, kClicks - 1) << ::testing::PrintToString(server.requests());
        ExpectEachLaterClickFoundNeither(server, reached);
        EXPECT_TRUE(said.empty()) << ::testing::PrintToString(said);
    }
}

namespace {

// Jumps with a click by the page's own pointer on the grabbing page, which `browser` shows.
void ClickThePage(Browser& browser, const test::LoopbackServer& server)
{
    test::FakeClock clock;
    test::FakeScheduler scheduler{clock};
    test::FakeDice dice{7};
    EventTiming timing{scheduler, dice};
    test::QueuedBrowser worker{browser, scheduler};
    PagePointer pointer{worker};
    CursorMotion motion{timing, pointer};
    constexpr int kClicks = 4;
    for (int n = 1; n <= kClicks; ++n) {
        motion.MoveCursor(0, "", 1, 0);
        scheduler.runFor(10);
        ASSERT_TRUE(WaitUntil(10s, 20ms, [&] { return Matching(server, "GET /clicked/").size() >= static_cast<std::size_t>(n); }))
            << ::testing::PrintToString(server.requests());
        // Time for the page to take both again, as it will.
        ASSERT_TRUE(WaitUntil(5s, 20ms, [&] {
            return Matching(server, "GET /fullscreen/true").size() >= static_cast<std::size_t>(n);
        })) << ::testing::PrintToString(server.requests());
        std::this_thread::sleep_for(300ms);
    }
    ExpectEachLaterClickFoundNeither(server, kClicks);
}

} // namespace

TEST_F(PageCaptureRealTest, ThePagesClicksFindThePagesFullScreenAndPointerLockUndone)
{
    DevToolsBrowser browser{chromium, ::geteuid() == 0, /*headless=*/true};
    browser.create();
    browser.navigate(server.url("/grab"));
    ASSERT_TRUE(server.waitFor("/ready", 30s));
    ClickThePage(browser, server);
}

TEST_F(PageCaptureRealTest, OverWebDriverThePagesClicksFindThePagesFullScreenAndPointerLockUndone)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display in DISPLAY";
    const auto search = SystemBrowserSearch();
    const auto driver = search.findProgram("chromedriver");
    ASSERT_TRUE(driver) << "the test drives Chromium with chromium-driver";
    LocalWebDriverBrowser browser{BrowserChoice{"Chromium", BrowserFamily::Chromium, chromium.browserPath, *driver}};
    browser.create();
    browser.navigate(server.url("/grab"));
    ASSERT_TRUE(server.waitFor("/ready", 30s));
    ClickThePage(browser, server);
    browser.terminate();
}
