// Browser sessions on a real Selenium Grid 4 (standalone, on 127.0.0.1, with basic
// authentication), started once for the whole binary with Chromium's driver on the PATH. The
// node's Chromium runs without a window, against a web server of the test's own on 127.0.0.1.
// KESTROVA_GRID_JAR names the Grid's jar (install-grid.sh puts it in the build folder).
#include "LoopbackServer.h"
#include "PressTricks.h"
#include "ReadingSite.h"
#include "RealBrowserSupport.h"

#include "fakes/FakeScheduler.h"
#include "fakes/QueuedBrowser.h"
#include "platform/browser/BackgroundBrowser.h"
#include "platform/browser/PagePointer.h"
#include "platform/process/ProcessGroup.h"
#include "platform/process/ProcessTable.h"
#include "platform/process/TemporaryFolder.h"
#include "platform/process/Wait.h"
#include "platform/webdriver/CurlHttpClient.h"
#include "platform/webdriver/RemoteWebDriverBrowser.h"
#include "sites/BrowserDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include <unistd.h>

using namespace kestrova;
using namespace std::chrono_literals;

namespace {

const char* kUser = "kestrova";
const char* kPassword = "grid-s3cret";

// The Grid: started before the first test, ended with everything it started after the last.
class Grid final : public ::testing::Environment {
public:
    static inline std::string url;

    void SetUp() override
    {
        const char* jar = std::getenv("KESTROVA_GRID_JAR");
        ASSERT_TRUE(jar && std::filesystem::exists(jar)) << "KESTROVA_GRID_JAR names no Selenium Grid jar";
        m_folder = std::make_unique<TemporaryFolder>();
        const int port = test::FreeLoopbackPort();
        ProcessGroup::Options options;
        // java is looked for along the PATH, where chromedriver is too.
        options.argv = {"/usr/bin/env", "java", "-jar", jar, "standalone", "--host", "127.0.0.1", "--port", std::to_string(port),
                        "--selenium-manager", "false", "--max-sessions", "4", "--override-max-sessions", "true",
                        "--username", kUser, "--password", kPassword};
        options.logPath = (m_folder->path() / "grid.log").string();
        options.leftovers = m_folder->path().string();
        m_grid = std::make_unique<ProcessGroup>(options);
        url = "http://127.0.0.1:" + std::to_string(port);
        CurlHttpClient http(CurlHttpClient::Remote{kUser, kPassword, true});
        WebDriverClient client(http, url);
        const bool ready = WaitUntil(120s, 200ms, [&] {
            try {
                return client.call("GET", "/status", nullptr, 2s).value("ready", false);
            } catch (const Failure&) {
                return !m_grid->running();
            }
        });
        ASSERT_TRUE(ready && m_grid->running()) << "the Grid did not start: " << log();
    }

    void TearDown() override
    {
        if (m_grid)
            m_grid->terminate();
        m_grid.reset();
        m_folder.reset();
    }

    std::string log() const
    {
        std::ifstream in(m_folder->path() / "grid.log");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::unique_ptr<TemporaryFolder> m_folder;
    std::unique_ptr<ProcessGroup> m_grid;
};

const auto* const kGrid = ::testing::AddGlobalTestEnvironment(new Grid);

WebDriverEndpoint Endpoint()
{
    return ParseWebDriverEndpoint("http://" + std::string(kUser) + ":" + kPassword + "@" + Grid::url.substr(7));
}

// A browser on the Grid, as the program makes it, with a Chromium that needs no display and, as
// root, no sandbox.
std::unique_ptr<RemoteWebDriverBrowser> GridBrowser(const WebDriverEndpoint& endpoint = Endpoint())
{
    RemoteWebDriverBrowser::Seams seams;
    seams.http = std::make_unique<CurlHttpClient>(CurlHttpClient::Remote{endpoint.user, endpoint.password, true});
    seams.endpoint = endpoint;
    seams.args = {"--headless=new", "--no-sandbox"};
    return std::make_unique<RemoteWebDriverBrowser>(std::move(seams));
}

void Show(Browser& browser, const std::string& address) { SendBrowserTo(browser, address); }

// The Grid's own word on a session: gone once it answers "invalid session id".
bool SessionGone(const std::string& id)
{
    CurlHttpClient http(CurlHttpClient::Remote{kUser, kPassword, true});
    try {
        WebDriverClient(http, Grid::url).call("GET", "/session/" + id + "/url");
        return false;
    } catch (const WebDriverError& e) {
        return e.error() == "invalid session id";
    }
}

class GridTest : public ::testing::Test {
protected:
    test::LoopbackServer server;
};

} // namespace

TEST_F(GridTest, TwoRunsShowTheirPagesAtOnceEachInASessionOfItsOwnThatExitDeletes)
{
    auto first = GridBrowser();
    auto second = GridBrowser();
    Show(*first, server.url("/first1"));
    Show(*second, server.url("/second1"));
    ASSERT_TRUE(server.waitFor("/first1", 60s));
    ASSERT_TRUE(server.waitFor("/second1", 60s));
    EXPECT_NE(first->sessionId(), second->sessionId());
    EXPECT_EQ(first->name(), "Chrome on " + Grid::url);

    // Exit: the browser's worker quits it as it goes, and the Grid has the session no more.
    const std::string firstSession = first->sessionId();
    {
        test::FakeClock clock;
        test::FakeScheduler scheduler{clock};
        BackgroundBrowser worker(*first, scheduler);
        worker.request([&](Browser& browser) { Show(browser, server.url("/first2")); }, [](std::exception_ptr) {});
        EXPECT_TRUE(server.waitFor("/first2", 60s));
    }
    EXPECT_TRUE(WaitUntil(10s, 100ms, [&] { return SessionGone(firstSession); }));

    // The other run goes on in its own session.
    EXPECT_FALSE(SessionGone(second->sessionId()));
    Show(*second, server.url("/second2"));
    EXPECT_TRUE(server.waitFor("/second2", 60s));
    const std::string secondSession = second->sessionId();
    second->quit();
    EXPECT_TRUE(WaitUntil(10s, 100ms, [&] { return SessionGone(secondSession); }));
}

TEST_F(GridTest, APointerInsideThePageReachesItAsThePersonsOwnInput)
{
    server.setPage("/target", "<!doctype html><body style='margin:0;height:100vh'><script>"
                              "addEventListener('mousedown', e => fetch('/down?trusted=' + e.isTrusted"
                              " + '&x=' + e.clientX + '&y=' + e.clientY, {keepalive: true}));"
                              "addEventListener('click', e => fetch('/click?trusted=' + e.isTrusted,"
                              " {keepalive: true})); fetch('/ready');</script>");
    auto browser = GridBrowser();
    Show(*browser, server.url("/target"));
    // The page asks for /ready once its handlers are set.
    ASSERT_TRUE(server.waitFor("/ready", 60s));
    const PageSize size = browser->viewportSize();
    EXPECT_GT(size.width, 100);
    EXPECT_GT(size.height, 100);
    const std::int32_t x = size.width / 2;
    const std::int32_t y = size.height / 3;
    browser->pagePointer(PageInput::Move, x, y);
    browser->pagePointer(PageInput::Press, x, y);
    browser->pagePointer(PageInput::Release, x, y);
    EXPECT_TRUE(server.waitFor("/down?trusted=true&x=" + std::to_string(x) + "&y=" + std::to_string(y), 30s))
        << ::testing::PrintToString(server.requests());
    EXPECT_TRUE(server.waitFor("/click?trusted=true", 30s));
    browser->quit();
}

// The run's pointer inside a headless page: a page in quirks mode, whose root element is as tall
// as the whole document, and a window that shrinks under a pointer that read its viewport before.
TEST_F(GridTest, ThePagesPointerStaysInsideThePageAndGoesOnAfterTheWindowShrinks)
{
    server.setPage("/quirks", "<html><body style='margin:0'><div style='height:5000px'></div><script>"
                              "addEventListener('mousedown', e => fetch('/down?trusted=' + e.isTrusted + '&inside='"
                              " + (e.clientX < innerWidth && e.clientY < innerHeight), {keepalive: true}));"
                              "addEventListener('click', e => fetch('/click?n=' + e.detail + '&trusted=' + e.isTrusted,"
                              " {keepalive: true})); fetch('/ready');</script>");
    auto browser = GridBrowser();
    test::FakeClock clock;
    test::FakeScheduler scheduler{clock};
    test::QueuedBrowser worker{*browser, scheduler};
    PagePointer pointer{worker};
    Show(*browser, server.url("/quirks"));
    // The page asks for /ready once its handlers are set.
    ASSERT_TRUE(server.waitFor("/ready", 60s));
    // The far corner of the reference area is the viewport's.
    const auto clickAtTheCorner = [&] {
        pointer.moveTo({400, 300});
        pointer.moveTo({kReferenceArea.width - 1, kReferenceArea.height - 1});
        pointer.leftButtonDown();
        pointer.leftButtonUp();
        scheduler.runFor(1000);
    };
    const auto count = [&](const std::string& line) {
        const auto requests = server.requests();
        return std::count(requests.begin(), requests.end(), line);
    };
    const auto arrived = [&](int clicks) {
        return WaitUntil(30s, 100ms, [&] {
            return count("GET /down?trusted=true&inside=true") == clicks && count("GET /click?n=1&trusted=true") == clicks;
        });
    };
    clickAtTheCorner();
    EXPECT_TRUE(arrived(1)) << ::testing::PrintToString(server.requests());

    CurlHttpClient http(CurlHttpClient::Remote{kUser, kPassword, true});
    WebDriverClient(http, Grid::url)
        .call("POST", "/session/" + browser->sessionId() + "/window/rect", {{"width", 500}, {"height", 400}});
    std::this_thread::sleep_for(500ms); // clicks far apart, so that the page counts each alone
    clickAtTheCorner();
    EXPECT_TRUE(arrived(2)) << ::testing::PrintToString(server.requests());
    browser->quit();
}

TEST_F(GridTest, APressIsMadeOnlyOnItsLinkAndAPageOfAnotherSiteIsLeftAtOnce)
{
    test::LoopbackServer elsewhere;
    auto browser = GridBrowser();
    test::CheckPressTricks(
        *browser, server, elsewhere, [&](const std::string& address) { Show(*browser, address); }, 60s);
    browser->quit();
}

TEST_F(GridTest, ReadsThePageTurnsItsWheelAndFollowsALinkAsThePersonsOwnInput)
{
    auto browser = GridBrowser();
    test::CheckReadingTheSite(
        *browser, server, [&](const std::string& address) { Show(*browser, address); }, 60s);
    browser->quit();
}

TEST_F(GridTest, APagesDialogsHoldUpNoChange)
{
    server.setPage("/dialogs", "<html><body><script>alert('one'); confirm('two?');</script></body></html>");
    server.setPage("/after1", "<html><body><script>alert('again');</script></body></html>");
    auto browser = GridBrowser();
    Show(*browser, server.url("/dialogs"));
    ASSERT_TRUE(server.waitFor("/dialogs", 60s));
    for (const char* page : {"/after1", "/after2"}) {
        // A dialog comes up a moment after its page is asked for: each change meets one open.
        std::this_thread::sleep_for(500ms);
        EXPECT_NO_THROW(Show(*browser, server.url(page))) << page;
        EXPECT_TRUE(server.waitFor(page, 60s)) << page;
    }
    browser->quit();
}

TEST_F(GridTest, ANodesBrowserThatIsKilledIsGoneAndSaysWhere)
{
    auto browser = GridBrowser();
    Show(*browser, server.url("/page1"));
    ASSERT_TRUE(server.waitFor("/page1", 60s));
    // The node's driver names its browser's process, a child of the Grid that this test started.
    const pid_t chromium = browser->capabilities().value("goog:processID", pid_t{0});
    ASSERT_GT(chromium, 0) << browser->capabilities().dump();
    const auto name = [chromium] {
        for (const auto& process : ReadProcessTable())
            if (process.pid == chromium)
                return process.name;
        return std::string();
    }();
    ASSERT_NE(name.find("chrom"), std::string::npos) << name;
    ASSERT_EQ(::kill(chromium, SIGKILL), 0);

    // The node may take a moment to learn that its browser has gone: until then a change is lost.
    std::string gone;
    WaitUntil(30s, 200ms, [&] {
        try {
            Show(*browser, server.url("/page2"));
        } catch (const BrowserGone& failure) {
            gone = failure.what();
            return true;
        } catch (const Failure&) {
        }
        return false;
    });
    ASSERT_FALSE(gone.empty()) << "the session of a killed browser still answers";
    EXPECT_NE(gone.find(Grid::url), std::string::npos) << gone;
    EXPECT_EQ(gone.find(kPassword), std::string::npos) << gone;
    // The program's end forgets the gone session at once.
    EXPECT_TRUE(browser->created());
    browser->terminate();
    EXPECT_FALSE(browser->created());
    EXPECT_TRUE(browser->sessionId().empty());
}

TEST_F(GridTest, WrongCredentialsEndTheRunAndAGridThatIsGoneLosesOneChangeNeitherShowingThePassword)
{
    // What the change says when it fails, or why it must not.
    const auto lostChange = [this](Browser& browser) -> std::string {
        try {
            Show(browser, server.url("/never"));
            return "a session was made";
        } catch (const BrowserGone& gone) {
            return std::string("a browser that never was is taken for gone: ") + gone.what();
        } catch (const Failure& failure) {
            return failure.what();
        }
    };
    // Refused credentials would be refused at every change: the run ends, saying so.
    auto endpoint = Endpoint();
    endpoint.password = "not-the-password";
    auto refused = GridBrowser(endpoint);
    try {
        Show(*refused, server.url("/never"));
        ADD_FAILURE() << "a session was made with the wrong password";
    } catch (const BrowserNotStarted& refusal) {
        const std::string said = refusal.what();
        EXPECT_NE(said.find("refused the user name and password (HTTP 401)"), std::string::npos) << said;
        EXPECT_NE(said.find(Grid::url), std::string::npos) << said;
        EXPECT_EQ(said.find("not-the-password"), std::string::npos) << said;
    }
    EXPECT_FALSE(refused->created());

    // Nobody listens there any more.
    auto nowhere = Endpoint();
    nowhere.url = "http://127.0.0.1:" + std::to_string(test::FreeLoopbackPort());
    auto unreachable = GridBrowser(nowhere);
    const std::string unanswered = lostChange(*unreachable);
    EXPECT_NE(unanswered.find("POST " + nowhere.url + "/session"), std::string::npos) << unanswered;
    EXPECT_FALSE(unreachable->created());
    EXPECT_TRUE(server.requests().empty());
}
