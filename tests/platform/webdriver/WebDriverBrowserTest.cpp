#include "RecordingHttp.h"

#include "fakes/FakeTiming.h"
#include "fakes/QueuedBrowser.h"
#include "platform/webdriver/LocalWebDriverBrowser.h"
#include "sites/BrowserDriver.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kestrova;
using Calls = std::vector<std::string>;
using json = nlohmann::json;

namespace {

const char* kGetWindow = R"(POST /session/S1/goog/cdp/execute {"cmd":"Browser.getWindowForTarget","params":{}})";

std::string WindowState(const std::string& state)
{
    return R"({"value":{"windowId":2052159162,"bounds":{"left":10,"top":10,"width":800,"height":600,"windowState":")"
           + state + R"("}}})";
}

class WebDriverBrowserTest : public ::testing::Test, protected test::FakeTiming {
protected:
    WebDriverBrowserTest()
    {
        auto recorder = std::make_unique<test::RecordingHttp>("http://127.0.0.1:4444");
        http = recorder.get();
        http->answers["POST /session"] = {{200, R"({"value":{"sessionId":"S1","capabilities":{}}})"}};
        http->answers["POST /session/S1/goog/cdp/execute"] = {{200, WindowState("normal")}};
        LocalWebDriverBrowser::Seams seams;
        seams.http = std::move(recorder);
        seams.findBrowser = [this] { return found; };
        seams.startDriver = [this](const BrowserChoice& c, const std::filesystem::path& folder, HttpClient&) {
            started.push_back(c.name);
            profileFolder = folder;
            auto driver = std::make_unique<test::FakeDriver>(terminations, driverAlive);
            driver->lines = driverLines;
            return driver;
        };
        browser = std::make_unique<LocalWebDriverBrowser>(std::move(seams));
        sites.LoadDefaultUrls();
    }

    // The calls after the new session, whose body is checked on its own.
    Calls callsAfterSession() const { return Calls(http->calls.begin() + 1, http->calls.end()); }

    std::optional<BrowserChoice> found =
        BrowserChoice{"Chromium", BrowserFamily::Chromium, "/usr/bin/chromium", "/usr/bin/chromedriver"};
    test::RecordingHttp* http = nullptr;
    std::vector<std::string> started;
    std::filesystem::path profileFolder;
    int terminations = 0;
    bool driverAlive = true;
    std::string driverLines;
    std::unique_ptr<LocalWebDriverBrowser> browser;

    SiteList sites{timing};
};

} // namespace

TEST_F(WebDriverBrowserTest, NothingStartsBeforeTheFirstSiteChangeAndQuitThenDoesNothing)
{
    browser->ensureAvailable();
    EXPECT_EQ(browser->name(), "Chromium");
    browser->quit();
    EXPECT_TRUE(http->calls.empty());
    EXPECT_TRUE(started.empty());
    EXPECT_THROW(browser->navigate("http://a.example/"), Failure);
}

TEST_F(WebDriverBrowserTest, FirstSiteChangeStartsASessionAndLaterOnesOnlyNavigate)
{
    for (const char* address : {"http://a.example/", "http://b.example"}) {
        if (!browser->created())
            browser->create();
        browser->setAddressBar(true);
        browser->setVisible(true);
        browser->navigate(address);
    }

    EXPECT_EQ(started, Calls{"Chromium"});
    ASSERT_EQ(http->calls.size(), 5u);
    EXPECT_EQ(http->calls[0].rfind("POST /session {", 0), 0u) << http->calls[0];
    EXPECT_EQ(http->timeouts[0], std::chrono::seconds(60));
    const Calls expected = {kGetWindow, R"(POST /session/S1/url {"url":"http://a.example/"})", kGetWindow,
                            R"(POST /session/S1/url {"url":"http://b.example"})"};
    EXPECT_EQ(callsAfterSession(), expected);
    for (std::size_t i = 1; i < http->timeouts.size(); ++i)
        EXPECT_EQ(http->timeouts[i], std::chrono::seconds(15));
    EXPECT_TRUE(std::filesystem::is_directory(profileFolder));

    browser->quit();
    EXPECT_EQ(http->calls.back(), "DELETE /session/S1");
    EXPECT_EQ(terminations, 1);
    EXPECT_FALSE(std::filesystem::exists(profileFolder));
}

TEST_F(WebDriverBrowserTest, APointerInsideThePageGoesThroughActions)
{
    browser->create();
    http->calls.clear();
    http->answers["POST /session/S1/execute/sync"] = {{200, R"({"value":[765,437]})"}, {200, R"({"value":null})"}};
    const PageSize size = browser->viewportSize();
    EXPECT_EQ(size.width, 765);
    EXPECT_EQ(size.height, 437);
    browser->pagePointer(PageInput::Move, 10, 20);
    browser->pagePointer(PageInput::Press, 10, 20);
    browser->pagePointer(PageInput::Release, 11, 21);
    ASSERT_EQ(http->calls.size(), 4u);
    const auto sent = [&](std::size_t i) { return json::parse(http->calls[i].substr(http->calls[i].find('{')))["actions"][0]; };
    EXPECT_EQ(sent(1)["parameters"]["pointerType"], "mouse");
    EXPECT_EQ(sent(1)["actions"], json::parse(R"([{"type":"pointerMove","duration":0,"origin":"viewport","x":10,"y":20}])"));
    EXPECT_EQ(sent(2)["actions"][1], json::parse(R"({"type":"pointerDown","button":0})"));
    EXPECT_EQ(sent(3)["actions"][0]["x"], 11);
    EXPECT_EQ(sent(3)["actions"][1], json::parse(R"({"type":"pointerUp","button":0})"));
    // A page that has not laid itself out yet gives no size to scale to.
    EXPECT_THROW(browser->viewportSize(), Failure);
}

// Without a request held back, the press is checked before it is made and judged by the address
// the window shows after it.
TEST_F(WebDriverBrowserTest, APressIsMadeOnlyOnItsLinkAndOnlyAPageOfTheLinksSiteIsFollowed)
{
    browser->create();
    browser->setFollowLimit(std::chrono::milliseconds(300));
    PageLink link;
    link.href = "http://site.test/a";
    const std::string page = R"({"value":"http://site.test/"})";
    const std::string linkThere = R"({"value":[1,"http://site.test/a"]})";
    struct Case {
        const char* what;
        std::string atPoint;               // what the check finds at the point
        std::vector<std::string> addresses; // the window's address, asked again and again
        bool followed;
        const char* address;
        const char* why;
        int presses;
        bool back;
    };
    const Case cases[] = {
        {"covered", R"({"value":[0,""]})", {page}, false, "", "is covered by another element", 0, false},
        {"its address changed", R"({"value":[1,"http://site.test/logout"]})", {page}, false, "", "has changed its address", 0,
         false},
        {"its own page", linkThere, {page, page, R"({"value":"http://site.test/a#top"})"}, true, "http://site.test/a#top", "",
         2, false},
        {"a redirect within its site", linkThere, {page, R"({"value":"http://site.test/b"})"}, true, "http://site.test/b", "",
         2, false},
        {"another site", linkThere, {page, R"({"value":"https://other.test:8443/x?y"})"}, false, "",
         "the press led to another site (https://other.test:8443); the browser went back", 2, true},
        {"a page of no site", linkThere, {page, R"({"value":"about:blank"})"}, false, "",
         "the press led to another site (about:blank); the browser went back", 2, true},
        {"nothing", linkThere, {page}, false, "", "the press led nowhere", 2, false},
        {"only its fragment", linkThere, {page, R"({"value":"http://site.test/#more"})"}, false, "", "the press led nowhere",
         2, false},
    };
    for (const auto& c : cases) {
        http->calls.clear();
        http->answers["POST /session/S1/execute/sync"] = {{200, c.atPoint}};
        http->answers["GET /session/S1/url"].clear();
        for (const auto& address : c.addresses)
            http->answers["GET /session/S1/url"].push_back({200, address});
        const LinkPress press = browser->followLink(link, 12, 34);
        EXPECT_EQ(press.followed, c.followed) << c.what;
        EXPECT_EQ(press.address, c.address) << c.what;
        EXPECT_NE(press.why.find(c.why), std::string::npos) << c.what << ": " << press.why;
        ASSERT_FALSE(http->calls.empty());
        EXPECT_EQ(http->calls[0].rfind("POST /session/S1/execute/sync", 0), 0u) << c.what;
        EXPECT_NE(http->calls[0].find("apply(fromPoint, document, [12, 34])"), std::string::npos) << c.what;
        EXPECT_EQ(std::count_if(http->calls.begin(), http->calls.end(),
                                [](const std::string& call) { return call.rfind("POST /session/S1/actions", 0) == 0; }),
                  c.presses)
            << c.what;
        EXPECT_EQ(http->calls.back() == "POST /session/S1/back {}", c.back) << c.what << ": " << http->calls.back();
    }
}

// A window that the press opened is closed, and the session goes on in the window it drove.
TEST_F(WebDriverBrowserTest, AWindowThatAPressOpenedIsClosedAtOnce)
{
    browser->create();
    browser->setFollowLimit(std::chrono::milliseconds(300));
    PageLink link;
    link.href = "http://site.test/a";
    http->answers["POST /session/S1/execute/sync"] = {{200, R"({"value":[1,"http://site.test/a"]})"}};
    http->answers["GET /session/S1/url"] = {{200, R"({"value":"http://site.test/"})"}};
    http->answers["GET /session/S1/window/handles"] = {{200, R"({"value":["W1"]})"}, {200, R"({"value":["W1","W2"]})"}};
    http->answers["GET /session/S1/window"] = {{200, R"({"value":"W1"})"}};
    http->calls.clear();
    EXPECT_FALSE(browser->followLink(link, 12, 34).followed);
    const auto at = std::find(http->calls.begin(), http->calls.end(), R"(POST /session/S1/window {"handle":"W2"})");
    ASSERT_NE(at, http->calls.end()) << ::testing::PrintToString(http->calls);
    ASSERT_LT(at + 2, http->calls.end());
    EXPECT_EQ(*(at + 1), "DELETE /session/S1/window");
    EXPECT_EQ(*(at + 2), R"(POST /session/S1/window {"handle":"W1"})");
}

TEST_F(WebDriverBrowserTest, OnlyAMinimizedWindowIsBroughtBack)
{
    browser->create();
    for (const std::string state : {"normal", "maximized", "fullscreen", "minimized"}) {
        http->calls.clear();
        http->answers["POST /session/S1/goog/cdp/execute"] = {{200, WindowState(state)}};
        browser->setVisible(true);
        Calls expected = {kGetWindow};
        if (state == "minimized")
            expected.push_back(R"(POST /session/S1/goog/cdp/execute {"cmd":"Browser.setWindowBounds","params":{"bounds":{"windowState":"normal"},"windowId":2052159162}})");
        EXPECT_EQ(http->calls, expected) << state;
    }
}

TEST_F(WebDriverBrowserTest, TheWebDriverErrorStringDecidesNotTheStatus)
{
    browser->create();
    struct Case {
        HttpResponse answer;
        bool fails;
    };
    const Case cases[] = {
        {{200, R"({"value":null})"}, false},
        {{200, R"({"value":{"error":"no such window","message":"no such window: target window already closed"}})"}, true},
        {{404, R"j({"value":{"error":"invalid session id","message":"invalid session id\n(stack)"}})j"}, true},
        {{500, R"({"value":null})"}, true},
        {{200, "<html>proxy error</html>"}, true},
    };
    for (const auto& c : cases) {
        http->answers["POST /session/S1/url"] = {c.answer};
        if (c.fails) {
            try {
                browser->navigate("http://a.example/");
                ADD_FAILURE() << c.answer.body;
            } catch (const Failure& f) {
                EXPECT_NE(std::string(f.what()).find("/session/S1/url"), std::string::npos) << f.what();
                EXPECT_EQ(std::string(f.what()).find("(stack)"), std::string::npos) << f.what();
            }
        } else {
            EXPECT_NO_THROW(browser->navigate("http://a.example/"));
        }
    }
    // A driver without Chromium's window extension leaves the window as it is.
    http->answers["POST /session/S1/goog/cdp/execute"] = {{404, R"({"value":{"error":"unknown command","message":""}})"}};
    EXPECT_NO_THROW(browser->setVisible(true));
}

TEST_F(WebDriverBrowserTest, OnlyABrowserThatIsGoneIsTakenForGone)
{
    browser->create();
    // Plain text, no std::string: GCC 12 at -O3 misreads a table of strings (-Wmaybe-uninitialized).
    const char* unreachable = R"({"value":{"error":"unknown error","message":"chrome not reachable"}})";
    const char* oneWindow = R"({"value":["W1"]})";
    constexpr long kTimedOut = test::RecordingHttp::kTimedOut;
    struct Case {
        const char* what;
        long navigationStatus;
        const char* navigation;
        bool processesRun;
        long windowListStatus;
        const char* windowList;
        bool gone;
    };
    const Case cases[] = {
        {"a page that took too long", 500, R"({"value":{"error":"timeout","message":""}})", true, 200, oneWindow, false},
        {"an address the browser rejects", 400, R"({"value":{"error":"invalid argument","message":""}})", true, 200,
         oneWindow, false},
        {"a slow answer", kTimedOut, "", true, kTimedOut, "", false},
        {"an unknown error of a browser that answers", 500, unreachable, true, 200, oneWindow, false},
        {"an ended session", 404, R"({"value":{"error":"invalid session id","message":""}})", true, 200, oneWindow, true},
        {"a refused connection", test::RecordingHttp::kRefused, "", true, 200, oneWindow, true},
        {"an ended browser process", 500, unreachable, false, 200, oneWindow, true},
        {"a session without windows", 500, unreachable, true, 200, R"({"value":[]})", true},
        {"a session that no longer answers for itself", 500, unreachable, true, 404,
         R"({"value":{"error":"invalid session id","message":""}})", true},
    };
    for (const auto& c : cases) {
        http->answers["POST /session/S1/url"] = {{c.navigationStatus, c.navigation}};
        http->answers["GET /session/S1/window/handles"] = {{c.windowListStatus, c.windowList}};
        driverAlive = c.processesRun;
        try {
            browser->navigate("http://a.example/");
            ADD_FAILURE() << c.what << " did not fail";
        } catch (const BrowserGone&) {
            EXPECT_TRUE(c.gone) << c.what;
        } catch (const Failure&) {
            EXPECT_FALSE(c.gone) << c.what;
        }
    }
}

TEST_F(WebDriverBrowserTest, AClosedTabGoesOnInAnotherWindowOfTheBrowser)
{
    browser->create();
    http->calls.clear();
    http->answers["POST /session/S1/url"] = {
        {404, R"({"value":{"error":"no such window","message":"target window already closed"}})"}, {200, R"({"value":null})"}};
    http->answers["GET /session/S1/window/handles"] = {{200, R"({"value":["W2","W3"]})"}};
    EXPECT_NO_THROW(browser->navigate("http://a.example/"));
    const Calls expected = {R"(POST /session/S1/url {"url":"http://a.example/"})", "GET /session/S1/window/handles",
                            R"(POST /session/S1/window {"handle":"W2"})", R"(POST /session/S1/url {"url":"http://a.example/"})"};
    EXPECT_EQ(http->calls, expected);
}

TEST_F(WebDriverBrowserTest, ADriverThatCannotTellPromptsApartDismissesThemAll)
{
    http->answers["POST /session"] = {{400, R"({"value":{"error":"invalid argument","message":"unhandledPromptBehavior"}})"},
                                      {200, R"({"value":{"sessionId":"S1","capabilities":{}}})"}};
    browser->create();
    ASSERT_EQ(http->calls.size(), 2u);
    EXPECT_NE(http->calls[0].find(R"("beforeUnload":"accept")"), std::string::npos) << http->calls[0];
    EXPECT_NE(http->calls[1].find(R"("unhandledPromptBehavior":"dismiss")"), std::string::npos) << http->calls[1];
    EXPECT_TRUE(browser->created());
}

TEST_F(WebDriverBrowserTest, AClosedBrowserEndsTheProgramWithItsOwnNameAndIsNotQuit)
{
    test::QueuedBrowser queued{*browser, scheduler};
    BrowserDriver driver{sites, queued, windows};
    std::vector<BrowserDriver::Outcome> outcomes;
    const auto note = [&](BrowserDriver::Outcome outcome, const std::string&) { outcomes.push_back(outcome); };
    driver.ShowRandomSite(note);
    scheduler.runDue();
    http->answers["POST /session/S1/goog/cdp/execute"] = {
        {404, R"({"value":{"error":"invalid session id","message":"session deleted as the browser has closed the connection"}})"}};
    driver.ShowRandomSite(note);
    scheduler.runDue();
    EXPECT_EQ(outcomes, (std::vector{BrowserDriver::Outcome::Shown, BrowserDriver::Outcome::Ended}));
    ASSERT_EQ(windows.messages.size(), 1u);
    EXPECT_EQ(windows.messages[0].text, "Chromium Turned Off\r\n\r\nRestart Kestrova Program");
    EXPECT_EQ(windows.messages[0].title, "Chromium Turned Off");
    EXPECT_EQ(windows.ended, 1);
    for (const auto& call : http->calls)
        EXPECT_NE(call.rfind("DELETE", 0), 0u) << call;

    // The browser's owner then ends everything as the program unwinds.
    browser->terminate();
    EXPECT_EQ(terminations, 1);
    EXPECT_FALSE(std::filesystem::exists(profileFolder));
}

TEST_F(WebDriverBrowserTest, AFailingQuitOrCreateStillLeavesNothingBehind)
{
    browser->create();
    http->answers["DELETE /session/S1"] = {{404, R"({"value":{"error":"invalid session id","message":""}})"}};
    EXPECT_THROW(browser->quit(), Failure);
    EXPECT_EQ(terminations, 1);
    EXPECT_FALSE(std::filesystem::exists(profileFolder));
    EXPECT_FALSE(browser->created());

    http->answers["POST /session"] = {{500, R"({"value":{"error":"session not created","message":"Chrome failed to start"}})"}};
    EXPECT_THROW(browser->create(), BrowserGone);
    EXPECT_EQ(terminations, 2);
    EXPECT_FALSE(std::filesystem::exists(profileFolder));
    EXPECT_FALSE(browser->created());
}

TEST_F(WebDriverBrowserTest, APagesFullScreenIsUndoneWithItsWindowAndItsPointerLockByTheBrowsersOwnEscape)
{
    browser->undoPageCapture(); // nothing started: nothing asked
    EXPECT_TRUE(http->calls.empty());
    browser->create();
    http->calls.clear();
    http->answers["POST /session/S1/execute/sync"] = {{200, R"({"value":["pointer lock"]})"}, {200, R"({"value":[]})"},
                                                      {200, R"({"value":["full screen"]})"}};
    // The lock goes by the browser's own Escape, which the page cannot answer by taking it again
    // unasked, and by the script only where the Escape left it.
    browser->undoPageCapture();
    ASSERT_EQ(http->calls.size(), 3u);
    EXPECT_EQ(http->calls[0].find("exitPointerLock"), std::string::npos) << http->calls[0];
    // U+E00C, WebDriver's Escape key.
    EXPECT_NE(http->calls[1].find(R"(POST /session/S1/actions {"actions":[{"actions":[{"type":"keyDown","value":")"
                                  "\xEE\x80\x8C"),
              std::string::npos)
        << http->calls[1];
    EXPECT_NE(http->calls[2].find("exitPointerLock"), std::string::npos) << http->calls[2];
    // The standard "set window rect" leaves full screen, and with nothing given changes nothing else.
    browser->undoPageCapture();
    ASSERT_EQ(http->calls.size(), 5u);
    EXPECT_EQ(http->calls[4], "POST /session/S1/window/rect {}");
}

TEST_F(WebDriverBrowserTest, AStartThatFailedOrABrowserThatWentIsToldWithWhatTheBrowserLastWrote)
{
    driverLines = "[0104/052655:ERROR:ozone_platform_x11.cc(240)] Missing X server or $DISPLAY";
    http->answers["POST /session"] = {{500, R"({"value":{"error":"session not created","message":"Chrome failed to start"}})"}};
    try {
        browser->create();
        ADD_FAILURE() << "the start did not fail";
    } catch (const BrowserGone& gone) {
        EXPECT_NE(std::string(gone.what()).find("Chrome failed to start. Its last lines: " + driverLines),
                  std::string::npos)
            << gone.what();
    }

    http->answers["POST /session"] = {{200, R"({"value":{"sessionId":"S1","capabilities":{}}})"}};
    browser->create();
    // The server's word that the browser went, and the processes' own end.
    http->answers["POST /session/S1/url"] = {
        {404, R"({"value":{"error":"invalid session id","message":"session deleted as the browser has closed the connection"}})"}};
    try {
        browser->navigate("http://a.example/");
        ADD_FAILURE() << "the browser was not taken for gone";
    } catch (const BrowserGone& gone) {
        EXPECT_NE(std::string(gone.what()).find("closed the connection. Its last lines: " + driverLines), std::string::npos)
            << gone.what();
    }
    http->answers["POST /session/S1/url"] = {{500, R"({"value":{"error":"unknown error","message":"chrome not reachable"}})"}};
    driverAlive = false;
    try {
        browser->navigate("http://a.example/");
        ADD_FAILURE() << "the browser was not taken for gone";
    } catch (const BrowserGone& gone) {
        EXPECT_NE(std::string(gone.what()).find("has ended). Its last lines: " + driverLines), std::string::npos)
            << gone.what();
    }
}

TEST_F(WebDriverBrowserTest, WithoutADrivableBrowserTheFailureSaysWhatToInstall)
{
    found.reset();
    try {
        browser->ensureAvailable();
        FAIL();
    } catch (const Failure& f) {
        const std::string what = f.what();
        for (const char* part : {"Chromium", "Google Chrome", "Firefox", "geckodriver", "package chromium"})
            EXPECT_NE(what.find(part), std::string::npos) << part << " in " << what;
    }
    EXPECT_THROW(browser->create(), Failure);
    EXPECT_TRUE(started.empty());
}

TEST(NewSessionRequest, AsksForANormalWindowOnAFreshProfileThatDoesNotWaitForPages)
{
    const BrowserChoice chromium{"Chromium", BrowserFamily::Chromium, "/usr/bin/chromium", "/usr/bin/chromedriver"};
    for (const bool root : {false, true}) {
        const json request = NewSessionRequest(chromium, "/tmp/kestrova-browser-x", root);
        const json& always = request["capabilities"]["alwaysMatch"];
        EXPECT_EQ(always["pageLoadStrategy"], "none");
        EXPECT_EQ(always["goog:chromeOptions"]["binary"], "/usr/bin/chromium");
        const auto args = always["goog:chromeOptions"]["args"].get<std::vector<std::string>>();
        EXPECT_NE(std::find(args.begin(), args.end(), "--user-data-dir=/tmp/kestrova-browser-x/profile"), args.end());
        EXPECT_EQ(std::find(args.begin(), args.end(), "--no-sandbox") != args.end(), root);
        for (const auto& arg : args)
            for (const char* mode : {"--kiosk", "--app", "--headless"})
                EXPECT_EQ(arg.rfind(mode, 0), std::string::npos) << arg;
    }
    const BrowserChoice firefox{"Firefox", BrowserFamily::Firefox, "/usr/bin/firefox", "/usr/bin/geckodriver"};
    const json always = NewSessionRequest(firefox, "/tmp/f", false)["capabilities"]["alwaysMatch"];
    EXPECT_EQ(always["pageLoadStrategy"], "none");
    EXPECT_EQ(always["moz:firefoxOptions"]["args"], json({"-profile", "/tmp/f/profile"}));
}

TEST(NewSessionRequest, ThePersonsArgumentsFollowTheProgramsOwn)
{
    const std::vector<std::string> given = {"--lang=de", "--window-size=800,600"};
    const BrowserChoice chromium{"Chromium", BrowserFamily::Chromium, "/usr/bin/chromium", "/usr/bin/chromedriver"};
    const auto chromiumArgs = NewSessionRequest(chromium, "/tmp/c", false, given)["capabilities"]["alwaysMatch"]
                                                                              ["goog:chromeOptions"]["args"];
    EXPECT_EQ(chromiumArgs.front(), "--user-data-dir=/tmp/c/profile");
    EXPECT_EQ(json(std::vector(chromiumArgs.end() - 2, chromiumArgs.end())), json(given));
    const BrowserChoice firefox{"Firefox", BrowserFamily::Firefox, "/usr/bin/firefox", "/usr/bin/geckodriver"};
    EXPECT_EQ(NewSessionRequest(firefox, "/tmp/f", false, given)["capabilities"]["alwaysMatch"]["moz:firefoxOptions"]["args"],
              json({"-profile", "/tmp/f/profile", "--lang=de", "--window-size=800,600"}));
}
