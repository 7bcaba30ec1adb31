// The real Chromium driven over its pipe, under the X display named by DISPLAY, against a web
// server of the test's own on 127.0.0.1.
#include "LoopbackServer.h"
#include "ReadingSite.h"
#include "RealBrowserSupport.h"
#include "XWindows.h"

#include "cursor/CursorMotion.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeDice.h"
#include "fakes/FakeScheduler.h"
#include "fakes/QueuedBrowser.h"
#include "platform/browser/BrowserChoice.h"
#include "platform/browser/PagePointer.h"
#include "platform/browser/PageScript.h"
#include "platform/devtools/DevToolsBrowser.h"
#include "platform/process/Wait.h"
#include "sites/BrowserDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kestrova;
using namespace std::chrono_literals;
using test::NothingLeft;
using test::Leftovers;

namespace {

BrowserChoice Chromium()
{
    auto chosen = ChooseBrowser(SystemBrowserSearch());
    if (!chosen || chosen->family != BrowserFamily::Chromium)
        return {};
    return *chosen;
}

// Every file under `folder`, for a check that nothing was written there.
std::vector<std::string> FilesUnder(const std::filesystem::path& folder)
{
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec))
        files.push_back(entry.path().string());
    return files;
}

// A page's word that it has drawn its first frame, and so takes a click inside its window: the
// second animation frame comes once the first has been drawn.
constexpr std::string_view kSayDrawn = "requestAnimationFrame(() => requestAnimationFrame(() => fetch('/drawn')));";

class RealChromiumTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X display in DISPLAY";
        ASSERT_FALSE(chromium.browserPath.empty()) << "the tests drive Chromium";
        // The tests count the browser windows on the display: one that an earlier test's browser
        // is still taking down would be counted as this test's.
        ASSERT_TRUE(WaitUntil(20s, 100ms, [] { return test::TopLevelWindows("Chromium").empty(); }))
            << "a browser window of an earlier test is still on the display";
    }
    void TearDown() override { browser.terminate(); }

    void show(int page) { SendBrowserTo(browser, server.url("/page" + std::to_string(page))); }
    std::size_t windowCount() const { return test::TopLevelWindows("Chromium").size(); }

    BrowserChoice chromium = Chromium();
    test::LoopbackServer server;
    DevToolsBrowser browser{chromium, ::geteuid() == 0};
};

} // namespace

TEST_F(RealChromiumTest, SiteChangesShowThePagesInOneWindowAndQuitLeavesNothing)
{
    EXPECT_EQ(windowCount(), 0u) << "another Chromium is open on this display";
    show(1);
    ASSERT_TRUE(server.waitFor("/page1", 30s));
    ASSERT_TRUE(WaitUntil(10s, 100ms, [this] { return windowCount() == 1; }));
    const auto window = test::TopLevelWindows("Chromium");

    show(3);
    ASSERT_TRUE(server.waitFor("/page3", 30s));
    show(2);
    ASSERT_TRUE(server.waitFor("/page2", 30s));
    EXPECT_EQ(test::TopLevelWindows("Chromium"), window);
    EXPECT_THROW(browser.setToolBar(false), Failure);

    const pid_t group = browser.processGroup();
    const auto folder = browser.folder();
    ASSERT_GT(group, 0);
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    browser.quit();
    EXPECT_TRUE(NothingLeft(group, folder)) << ::testing::PrintToString(Leftovers(group, folder));
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_TRUE(test::TopLevelWindows("Chromium").empty());
}

TEST_F(RealChromiumTest, NoOtherAccountCanReachTheBrowser)
{
    show(1);
    ASSERT_TRUE(server.waitFor("/page1", 30s));
    show(2);
    ASSERT_TRUE(server.waitFor("/page2", 30s));
    // Chromium's one listening socket is the one that lets a second start of the same profile hand
    // over to it; it lies in the browser's private folder, which only this account can enter.
    const auto folder = browser.folder().string();
    for (const auto& socket : test::ListeningSockets(browser.processGroup())) {
        EXPECT_EQ(socket.find(": tcp "), std::string::npos) << socket;
        const auto unix = socket.find(": unix ");
        if (unix != std::string::npos) {
            EXPECT_EQ(socket.find(folder, unix), unix + 7) << socket;
        }
    }
    EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
}

TEST_F(RealChromiumTest, ClosingTheRunsWindowOpensANewOneWhileTheBrowserRuns)
{
    // The person closes the run's window; then a page closes the new one. A page may close its
    // window only while it is the first page the window shows, as it is in a window just opened.
    server.setPage("/page2", "<!doctype html><title>closer</title><script>setTimeout(() => window.close(), 500)"
                             "</script>");
    show(1);
    ASSERT_TRUE(server.waitFor("/page1", 30s));
    ASSERT_TRUE(WaitUntil(10s, 100ms, [this] { return windowCount() == 1; }));
    test::CloseAsUser(test::TopLevelWindows("Chromium").front());
    ASSERT_TRUE(WaitUntil(15s, 100ms, [this] { return browser.pageCount() == 0; }));

    EXPECT_NO_THROW(show(2));
    ASSERT_TRUE(server.waitFor("/page2", 30s));
    EXPECT_TRUE(WaitUntil(15s, 100ms, [this] { return browser.pageCount() == 0; })) << "the page did not close it";

    EXPECT_NO_THROW(show(3));
    EXPECT_TRUE(server.waitFor("/page3", 30s));
    EXPECT_TRUE(WaitUntil(10s, 100ms, [this] { return windowCount() == 1; }));
}

TEST_F(RealChromiumTest, PagesThatOpenDialogsNeverHoldTheRun)
{
    // Each page opens a dialog at load, or asks "leave this page?" when left, and says how its
    // dialog was answered with a keepalive request, which outlives the page.
    server.setPage("/page1", "<!doctype html><title>alert</title><script>alert('Hello');"
                             "fetch('/alert-closed', {keepalive: true})</script>");
    server.setPage("/page2", "<!doctype html><title>confirm</title><script>"
                             "fetch(confirm('Stay?') ? '/confirm-accepted' : '/confirm-dismissed',"
                             " {keepalive: true});"
                             "fetch(prompt('Name?') === null ? '/prompt-cancelled' : '/prompt-answered',"
                             " {keepalive: true})</script>");
    server.setPage("/page3", "<!doctype html><title>leave</title><body style='height:100vh'>"
                             "<script>addEventListener('beforeunload', e => { e.preventDefault(); e.returnValue = ''; });"
                             "</script>");
    // A page asks "leave this page?" only after the person has used it: a click stands in.
    const int changes = 20;
    const auto reached = [this] {
        const auto requests = server.requests();
        return std::count_if(requests.begin(), requests.end(),
                             [](const std::string& request) { return request.rfind("GET /page", 0) == 0; });
    };
    std::vector<std::string> failed;
    for (int i = 0; i < changes; ++i) {
        const int entry = i % 3 + 1;
        try {
            show(entry);
        } catch (const Failure& failure) {
            failed.push_back(failure.what());
        }
        // Each change's page is asked for before the next change: one sent on before would leave
        // this one unasked for, and the count below would hide a change that a dialog held up.
        ASSERT_TRUE(WaitUntil(30s, 20ms, [&] { return reached() >= i + 1; }))
            << "change " << i + 1 << ": " << ::testing::PrintToString(server.requests());
        if (entry == 3 && !test::TopLevelWindows("Chromium").empty())
            test::ClickInside(test::TopLevelWindows("Chromium").front());
        std::this_thread::sleep_for(200ms);
    }
    EXPECT_EQ(reached(), changes) << ::testing::PrintToString(server.requests());
    EXPECT_TRUE(failed.empty()) << ::testing::PrintToString(failed);
    EXPECT_TRUE(server.waitFor("/alert-closed", 10s));
    EXPECT_TRUE(server.waitFor("/confirm-dismissed", 10s));
    EXPECT_TRUE(server.waitFor("/prompt-cancelled", 10s));
}

TEST_F(RealChromiumTest, WindowsThatPagesOpenGoAtTheNextChange)
{
    // Each click on the page opens a window, as pages with advertisements do; Chromium's own
    // popup blocker lets one through for each click.
    server.setPage("/page1", "<!doctype html><title>opener</title><body style='margin:0;height:100vh'"
                             " onmousedown=\"window.open('/popup', '_blank', 'popup,width=300,height=200');"
                             "window.open('/tab')\">");
    // Five changes that each come after a click has opened windows: were they left, a second
    // window of the page's would be counted at the next change.
    const auto popups = [this] {
        const auto requests = server.requests();
        return std::count(requests.begin(), requests.end(), "GET /popup");
    };
    std::size_t most = 0;
    const auto end = std::chrono::steady_clock::now() + 60s;
    for (int opened = 0; opened <= 5 && std::chrono::steady_clock::now() < end;) {
        show(1);
        ASSERT_TRUE(WaitUntil(10s, 50ms, [this] { return windowCount() >= 1; }));
        most = std::max(most, windowCount());
        std::this_thread::sleep_for(300ms);
        const auto before = popups();
        test::ClickInside(test::TopLevelWindows("Chromium").front());
        opened += WaitUntil(2s, 50ms, [&] { return popups() > before; });
    }
    EXPECT_GE(popups(), 5) << "clicks opened too few windows: the test shows little";
    EXPECT_LE(most, 2u);
}

TEST_F(RealChromiumTest, DownloadsWriteNothingOutsideTheBrowsersFolder)
{
    const auto home = std::filesystem::temp_directory_path() / ("kestrova-real-home-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    const std::string realHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", home.c_str(), 1);
    server.setPage("/page1", "attached file", "Content-Type: application/octet-stream\r\n"
                                              "Content-Disposition: attachment; filename=\"kestrova-download.bin\"\r\n");
    for (int i = 0; i < 3; ++i) {
        show(1);
        std::this_thread::sleep_for(1s);
    }
    show(2);
    ASSERT_TRUE(server.waitFor("/page2", 30s));
    const auto folder = browser.folder();
    const auto written = FilesUnder(folder);
    browser.quit();
    ::setenv("HOME", realHome.c_str(), 1);
    EXPECT_TRUE(FilesUnder(home).empty()) << ::testing::PrintToString(FilesUnder(home));
    std::filesystem::remove_all(home);
    for (const auto& file : written)
        EXPECT_EQ(file.find("kestrova-download"), std::string::npos) << file;
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(RealChromiumTest, PagesHandNoAddressToAProgramOfTheDesktop)
{
    test::RecordingLaunchers launchers;
    // A mail link clicked by the person's pointer, then the page sending itself to mail and to a
    // scheme of some program's own.
    server.setPage("/page1", "<!doctype html><title>mail</title><body style='margin:0'>"
                             "<a href='mailto:clicked@example.com' style='display:block;height:100vh'>mail</a>"
                             "<script>setTimeout(() => location.href = 'mailto:script@example.com', 1500);"
                             "setTimeout(() => location.href = 'kestrova-test-scheme:open', 2000);"
                             "setTimeout(() => fetch('/mail-done'), 3500);" + std::string(kSayDrawn) + "</script>");
    show(1);
    ASSERT_TRUE(server.waitFor("/drawn", 30s));
    ASSERT_TRUE(WaitUntil(10s, 50ms, [this] { return windowCount() >= 1; }));
    test::ClickInside(test::TopLevelWindows("Chromium").front());
    ASSERT_TRUE(server.waitFor("/mail-done", 30s));
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(launchers.launched(), "");
}

TEST_F(RealChromiumTest, PrintingAndFileInputsOpenNothingForBlindClicksToLandIn)
{
    // print() holds the page's script while a print preview is open.
    server.setPage("/page1", "<!doctype html><title>print</title><script>window.print();"
                             "fetch('/after-print')</script>");
    show(1);
    EXPECT_TRUE(server.waitFor("/after-print", 30s)) << "the page's print() opened a print preview";

    // A click anywhere makes the page's script click its file input.
    server.setPage("/page2", "<!doctype html><title>file</title><body style='margin:0;height:100vh'"
                             " onclick=\"document.getElementById('f').click(); fetch('/file-clicked')\">"
                             "<input type=file id=f><script>" + std::string(kSayDrawn) + "</script>");
    show(2);
    ASSERT_TRUE(server.waitFor("/drawn", 30s));
    ASSERT_TRUE(WaitUntil(10s, 50ms, [this] { return windowCount() == 1; }));
    test::ClickInside(test::TopLevelWindows("Chromium").front());
    ASSERT_TRUE(server.waitFor("/file-clicked", 30s));
    // A file chooser would be a second window of the browser's.
    EXPECT_FALSE(WaitUntil(3s, 100ms, [this] { return windowCount() > 1; })) << "a file chooser opened";
}

TEST_F(RealChromiumTest, APageThatSpinsTakesNoFurtherInputAndIsLeftAtTheNextChange)
{
    // The page spins from the moment its request for /spinning is answered.
    server.setPage("/page1", "<!doctype html><title>spin</title><script>fetch('/spinning').then(() => {"
                             " while (true) {} })</script>");
    show(1);
    ASSERT_TRUE(server.waitFor("/spinning", 30s));
    std::this_thread::sleep_for(1s);
    // The first input waits its bound for the busy page; after it the page takes none at once.
    EXPECT_THROW(browser.pagePointer(PageInput::Move, 10, 10), Failure);
    try {
        browser.pagePointer(PageInput::Press, 10, 10);
        ADD_FAILURE() << "a busy page was sent more input";
    } catch (const Failure& failure) {
        EXPECT_NE(std::string(failure.what()).find("busy"), std::string::npos) << failure.what();
    }
    show(2);
    EXPECT_TRUE(server.waitFor("/page2", 30s));
}

TEST_F(RealChromiumTest, AStoppedBrowserShowsNoPageAndGetsNoQueueOfChanges)
{
    show(1);
    ASSERT_TRUE(server.waitFor("/page1", 30s));
    ASSERT_EQ(::kill(-browser.processGroup(), SIGSTOP), 0);
    EXPECT_THROW(show(2), Failure);
    EXPECT_THROW(show(3), Failure);
    EXPECT_THROW(show(4), Failure);
    ASSERT_EQ(::kill(-browser.processGroup(), SIGCONT), 0);
    ASSERT_TRUE(WaitUntil(30s, 200ms, [this] {
        try {
            show(5);
            return true;
        } catch (const Failure&) {
            return false;
        }
    }));
    ASSERT_TRUE(server.waitFor("/page5", 30s));
    // At most the one change sent before the browser was found stopped was carried out late.
    const auto requests = server.requests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "GET /page3"), 0);
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "GET /page4"), 0);
}

TEST_F(RealChromiumTest, AKilledBrowserIsGoneAndLeavesNothing)
{
    show(1);
    ASSERT_TRUE(server.waitFor("/page1", 30s));
    const pid_t group = browser.processGroup();
    const auto folder = browser.folder();
    ASSERT_EQ(::kill(group, SIGKILL), 0); // the browser's main process alone

    EXPECT_THROW(show(2), BrowserGone);
    EXPECT_THROW(show(2), BrowserGone);
    browser.terminate();
    EXPECT_TRUE(NothingLeft(group, folder)) << ::testing::PrintToString(Leftovers(group, folder));
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(RealChromiumSignal, AProgramKilledInAnyWayTakesItsBrowserAndItsFoldersWithIt)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display in DISPLAY";
    // No handler of the program's own here: what is left is the browser's watchdog's to end.
    for (const int signal : {SIGKILL, SIGTERM}) {
        int pipeFds[2];
        ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A program of its own: starts the browser, says which group it is in, and waits.
            ::close(pipeFds[0]);
            DevToolsBrowser browser(Chromium(), ::geteuid() == 0);
            try {
                browser.create();
            } catch (...) {
                ::_exit(3);
            }
            const pid_t group = browser.processGroup();
            const std::string folder = browser.folder().string();
            [[maybe_unused]] const auto a = ::write(pipeFds[1], &group, sizeof group);
            [[maybe_unused]] const auto b = ::write(pipeFds[1], folder.data(), folder.size());
            ::close(pipeFds[1]);
            while (true)
                ::pause();
        }
        ::close(pipeFds[1]);
        // Should a check below stop the test early, the child still ends by the signal under test.
        struct EndChild {
            pid_t pid;
            ~EndChild()
            {
                if (pid > 0 && ::kill(pid, SIGTERM) == 0)
                    ::waitpid(pid, nullptr, 0);
            }
        } endChild{child};
        pid_t group = -1;
        const auto got = ::read(pipeFds[0], &group, sizeof group);
        std::string folder;
        char buffer[512];
        for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
            folder.append(buffer, static_cast<std::size_t>(n));
        ::close(pipeFds[0]);
        ASSERT_EQ(got, static_cast<ssize_t>(sizeof group)) << "the browser did not start";
        ASSERT_EQ(::kill(-group, 0), 0);

        ::kill(child, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        endChild.pid = -1;
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
        EXPECT_TRUE(NothingLeft(group, folder)) << signal << ::testing::PrintToString(Leftovers(group, folder));
        EXPECT_TRUE(WaitUntil(10s, 100ms, [&] { return !std::filesystem::exists(folder); })) << folder;
    }
}

namespace {

// A headless Chromium: no X display needed, and none touched when there is one.
class HeadlessChromiumTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(chromium.browserPath.empty()) << "the tests drive Chromium"; }
    void TearDown() override { browser.terminate(); }

    void show(const std::string& path)
    {
        if (!browser.created())
            browser.create();
        browser.setVisible(true);
        browser.navigate(server.url(path));
    }

    BrowserChoice chromium = Chromium();
    test::LoopbackServer server;
    DevToolsBrowser browser{chromium, ::geteuid() == 0, /*headless=*/true};
};

} // namespace

TEST_F(HeadlessChromiumTest, ShowsPagesWithNoWindowOnTheDisplayAndQuitLeavesNothing)
{
    show("/page1");
    ASSERT_TRUE(server.waitFor("/page1", 30s));
    browser.setVisible(false);
    show("/page2");
    ASSERT_TRUE(server.waitFor("/page2", 30s));
    if (std::getenv("DISPLAY")) {
        EXPECT_TRUE(test::TopLevelWindows("Chromium").empty());
    }

    const pid_t group = browser.processGroup();
    const auto folder = browser.folder();
    browser.quit();
    EXPECT_TRUE(NothingLeft(group, folder)) << ::testing::PrintToString(Leftovers(group, folder));
}

TEST_F(HeadlessChromiumTest, ReadsThePageTurnsItsWheelAndFollowsALinkAsThePersonsOwnInput)
{
    test::CheckReadingTheSite(
        browser, server,
        [this](const std::string& address) {
            browser.create();
            browser.setVisible(true);
            browser.navigate(address);
        },
        30s);
}

// The reading runs in a world of its own: nothing the page redefines is seen, and what the page
// can still make (a huge attribute) is bounded.
TEST_F(HeadlessChromiumTest, APageThatForgesItsOwnFunctionsIsReadAsItReallyIs)
{
    server.setPage("/forger", R"(<!doctype html><a href="/page2">two</a> <a id="long">long</a>
<a href="/logout">out</a>
<script>
document.getElementById('long').href = '/' + 'a'.repeat(20000);
Object.defineProperty(HTMLAnchorElement.prototype, 'href', { get() { return location.origin + '/harmless'; } });
Element.prototype.getAttribute = function (name) { return name === 'target' ? 'x'.repeat(1000000) : '/harmless'; };
Element.prototype.getBoundingClientRect = () => ({ x: 0, y: 0, width: 1, height: 1 });
Element.prototype.getClientRects = () => [];
Document.prototype.querySelectorAll = () => [];
Object.defineProperty(Array.prototype, '0', { set() { throw new Error('no'); }, get() { return 'forged'; } });
Array.prototype.push = () => { throw new Error('no'); };
JSON.stringify = () => 'forged';
window.innerWidth = 'wide';
fetch('/forged');
</script>)");
    show("/forger");
    ASSERT_TRUE(server.waitFor("/forged", 30s));
    const PageView view = browser.readPage();
    EXPECT_EQ(view.address, server.url("/forger"));
    EXPECT_GT(view.viewport.width, 100);
    ASSERT_EQ(view.links.size(), 3u);
    EXPECT_EQ(view.links[0].href, server.url("/page2"));
    EXPECT_EQ(view.links[0].rawHref, "/page2");
    EXPECT_EQ(view.links[0].target, "");
    EXPECT_GT(view.links[0].box.width, 1);
    EXPECT_EQ(view.links[0].hit, LinkHit::Hit);
    EXPECT_EQ(view.links[1].href, ""); // too long to be followed
    EXPECT_EQ(view.links[1].rawHref.size(), kMostPageText);
    EXPECT_EQ(view.links[2].href, server.url("/logout"));
}

// No prompt for a permission ever opens for blind clicks to answer: the profile denies each one.
TEST_F(HeadlessChromiumTest, APageIsDeniedEveryPermissionWithoutAPrompt)
{
    server.setPage("/asks", R"(<!doctype html><script>
Promise.all(['notifications', 'geolocation', 'camera', 'microphone'].map(
    name => navigator.permissions.query({ name }).then(s => name + '=' + s.state, () => name + '=unknown')))
  .then(states => fetch('/states?' + states.join('&')));
</script>)");
    show("/asks");
    ASSERT_TRUE(server.waitFor("/states?notifications=denied&geolocation=denied&camera=denied&microphone=denied", 30s))
        << ::testing::PrintToString(server.requests());
}

TEST(HeadlessChromiumArgs, ThePersonsArgumentsReachTheBrowser)
{
    const BrowserChoice chromium = Chromium();
    ASSERT_FALSE(chromium.browserPath.empty()) << "the tests drive Chromium";
    test::LoopbackServer server;
    server.setPage("/args", "<!doctype html><title>args</title><script>"
                            "fetch('/seen/' + navigator.userAgent + '/' + innerWidth, {keepalive: true})</script>");
    DevToolsBrowser browser{chromium, ::geteuid() == 0, /*headless=*/true,
                            {"--user-agent=KestrovaProbe", "--window-size=640,480"}};
    browser.create();
    browser.navigate(server.url("/args"));
    EXPECT_TRUE(server.waitFor("/seen/KestrovaProbe/640", 30s)) << ::testing::PrintToString(server.requests());
    browser.terminate();
}

namespace {

// A page that tells the server of every click and of the first move in it, with the point, the
// viewport's size and whether the browser made the event as the person's own input.
constexpr const char* kClickPage = R"(<!doctype html><title>clicks</title>
<style>html, body { margin: 0; height: 100%; }</style>
<script>
function tell(what, e) {
  fetch('/' + what + '?trusted=' + e.isTrusted + '&x=' + e.clientX + '&y=' + e.clientY + '&w=' + innerWidth
        + '&h=' + innerHeight, {keepalive: true});
}
let moved = false;
document.addEventListener('mousemove', e => { if (!moved) { moved = true; tell('moved', e); } });
document.addEventListener('mousedown', e => tell('pressed', e));
document.addEventListener('click', e => tell('clicked', e));
addEventListener('load', () => fetch('/ready'));
</script>)";

struct Report {
    bool trusted = false;
    int x = -1, y = -1, width = 0, height = 0;
};

// The reports of one kind that the page has sent so far: "GET /clicked?trusted=true&x=...".
std::vector<Report> Reports(const test::LoopbackServer& server, const std::string& what)
{
    std::vector<Report> reports;
    const std::string prefix = "GET /" + what + "?";
    for (const auto& line : server.requests()) {
        if (line.rfind(prefix, 0) != 0)
            continue;
        Report report;
        std::istringstream fields(line.substr(prefix.size()));
        std::string field;
        while (std::getline(fields, field, '&')) {
            const auto equals = field.find('=');
            const std::string name = field.substr(0, equals);
            const std::string value = field.substr(equals + 1);
            if (name == "trusted")
                report.trusted = value == "true";
            else
                (name == "x" ? report.x : name == "y" ? report.y : name == "w" ? report.width : report.height) =
                    std::stoi(value);
        }
        reports.push_back(report);
    }
    return reports;
}

// The cursor moves of a run, made inside the headless browser's page.
class PagePointerRealTest : public HeadlessChromiumTest {
protected:
    void SetUp() override
    {
        HeadlessChromiumTest::SetUp();
        server.setPage("/clicks", kClickPage);
        show("/clicks");
        ASSERT_TRUE(server.waitFor("/ready", 30s));
    }

    // Runs the scheduler until `count` reports of `what` have come in.
    bool awaitReports(const std::string& what, std::size_t count)
    {
        return WaitUntil(20s, 20ms, [&] {
            scheduler.runFor(10);
            return Reports(server, what).size() >= count;
        });
    }

    test::FakeClock clock;
    test::FakeScheduler scheduler{clock};
    test::FakeDice dice{7};
    EventTiming timing{scheduler, dice};
    test::QueuedBrowser worker{browser, scheduler};
    PagePointer pointer{worker};
    CursorMotion motion{timing, pointer};
};

} // namespace

TEST_F(PagePointerRealTest, JumpsWithClicksReachThePageAsTheUsersOwnInputInsideTheConfinedBox)
{
    constexpr int kMoves = 6;
    for (int i = 0; i < kMoves; ++i) {
        motion.MoveCursor(1, "50", 1, 0);
        scheduler.runFor(10);
    }
    ASSERT_TRUE(awaitReports("clicked", kMoves)) << ::testing::PrintToString(server.requests());
    ASSERT_EQ(Reports(server, "pressed").size(), std::size_t{kMoves});
    const auto moved = Reports(server, "moved");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(moved.front().trusted);
    for (const Report& click : Reports(server, "clicked")) {
        EXPECT_TRUE(click.trusted);
        // Confinement 50 keeps targets in x 50 to 350, y 50 to 250 of the 800 x 600 area that
        // the viewport stands for.
        const double left = 50.0 * click.width / 800, right = 350.0 * click.width / 800;
        const double top = 50.0 * click.height / 600, bottom = 250.0 * click.height / 600;
        EXPECT_GE(click.x, left - 1) << click.x << " of " << click.width;
        EXPECT_LE(click.x, right + 1) << click.x << " of " << click.width;
        EXPECT_GE(click.y, top - 1) << click.y << " of " << click.height;
        EXPECT_LE(click.y, bottom + 1) << click.y << " of " << click.height;
    }
}

TEST_F(PagePointerRealTest, APathClicksEveryTwentyStepsInsideTheViewport)
{
    // From the area's centre, where the page's pointer starts, to (520, 241): the first quadrant,
    // x drawn as 600 and y as 301, both pulled in by the edge rule. 121 columns: clicks on steps
    // 0, 20, ..., 120.
    dice.pushFor(1, 100);
    dice.pushFor(200, 400);
    dice.pushFor(1, 300);
    bool done = false;
    ASSERT_TRUE(motion.MoveCursor(0, "", 0, 1, [&done] { done = true; }));
    ASSERT_TRUE(WaitUntil(20s, 10ms, [&] {
        scheduler.runFor(100);
        return done;
    }));
    ASSERT_TRUE(awaitReports("clicked", 7)) << ::testing::PrintToString(server.requests());
    std::this_thread::sleep_for(300ms); // any further report on its way
    scheduler.runFor(1000);
    const auto clicks = Reports(server, "clicked");
    EXPECT_EQ(clicks.size(), 7u) << ::testing::PrintToString(server.requests());
    EXPECT_EQ(Reports(server, "pressed").size(), clicks.size());
    std::set<int> columns;
    for (const Report& click : clicks) {
        EXPECT_TRUE(click.trusted);
        EXPECT_GE(click.x, 0);
        EXPECT_LT(click.x, click.width);
        EXPECT_GE(click.y, 0);
        EXPECT_LT(click.y, click.height);
        columns.insert(click.x);
    }
    // Along the path, left to right: from the centre's column to the target's, scaled.
    ASSERT_EQ(columns.size(), clicks.size());
    const int width = clicks.front().width;
    EXPECT_NEAR(*columns.begin(), 400.0 * width / 800, 1);
    EXPECT_NEAR(*columns.rbegin(), 520.0 * width / 800, 1);
}
