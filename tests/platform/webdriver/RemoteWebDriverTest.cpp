// A browser session on a WebDriver server elsewhere (a remote driver or a Selenium Grid), through
// the recording HTTP fake.
#include "RecordingHttp.h"

#include "fakes/FakeTiming.h"
#include "fakes/QueuedBrowser.h"
#include "platform/webdriver/RemoteWebDriverBrowser.h"
#include "sites/BrowserDriver.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kestrova;
using json = nlohmann::json;

namespace {

// The path /wd/hub belongs to the base address, which the recorder cuts off: a request to kGrid +
// "/session" is recorded as "POST /session".
const char* kGrid = "http://grid.example:4444/wd/hub";
// The tests search failures and recorded requests for this text, so it must not occur in them for
// another reason.
const char* kPassword = "s3cret";
// The id S1 returns in the path of each later request of the session, such as /session/S1/url.
const char* kSession = R"({"value":{"sessionId":"S1","capabilities":{"browserName":"chrome"}}})";
const char* kSessionGone =
    R"({"value":{"error":"invalid session id","message":"invalid session id: session deleted as the browser has closed the connection"}})";

// Builds the browser on a recorder in place of a connection; a test scripts the answers through
// http and reads back what was sent.
class RemoteWebDriverTest : public ::testing::Test, protected test::FakeTiming {
protected:
    RemoteWebDriverTest() { sites.LoadDefaultUrls(); }

    // Can be called again in a test: each call replaces the browser and its recorder, so recorded
    // calls and scripted answers start anew.
    void make(BrowserFamily family = BrowserFamily::Chromium, std::vector<std::string> args = {})
    {
        auto recorder = std::make_unique<test::RecordingHttp>(kGrid);
        // Taken before the recorder is moved into the seams. From then on the browser owns it, and
        // http is valid only as long as that browser is.
        http = recorder.get();
        // The recorder does not remove the last answer of a queue, so this single one serves every
        // new session, each with the id S1.
        http->answers["POST /session"] = {{200, kSession}};
        RemoteWebDriverBrowser::Seams seams;
        seams.http = std::move(recorder);
        seams.endpoint = WebDriverEndpoint{kGrid, "ann", kPassword, family};
        seams.args = std::move(args);
        browser = std::make_unique<RemoteWebDriverBrowser>(std::move(seams));
    }

    // What a site change asks of the browser.
    void show(const std::string& address)
    {
        // Only a change without a session makes one. If create throws, the rest is not asked, and
        // created() decides at the next change whether to try again.
        if (!browser->created())
            browser->create();
        browser->setAddressBar(true);
        browser->setVisible(true);
        browser->navigate(address);
    }

    // The index counts all recorded calls, not only those for a session. Index 0 fits a test whose
    // first request is the new session, and at() throws when there is no such call.
    json newSessionCapabilities(std::size_t call = 0) const
    {
        const std::string& request = http->calls.at(call);
        EXPECT_EQ(request.rfind("POST /session {", 0), 0u) << request;
        // The body starts at the first brace, as the method and path before it contain none.
        return json::parse(request.substr(request.find('{')))["capabilities"]["alwaysMatch"];
    }

    test::RecordingHttp* http = nullptr;
    std::unique_ptr<RemoteWebDriverBrowser> browser;
    SiteList sites{timing};
};

} // namespace

TEST_F(RemoteWebDriverTest, TheFirstSiteChangeMakesASessionThatNamesTheBrowserAndStartsNothingHere)
{
    struct Case {
        BrowserFamily family;
        const char* browserName;
        const char* options;
        const char* name;
    };
    const Case cases[] = {
        {BrowserFamily::Chromium, "chrome", "goog:chromeOptions", "Chrome on http://grid.example:4444/wd/hub"},
        {BrowserFamily::Firefox, "firefox", "moz:firefoxOptions", "Firefox on http://grid.example:4444/wd/hub"},
    };
    for (const auto& c : cases) {
        make(c.family, {"--headless=new"});
        browser->ensureAvailable();
        EXPECT_EQ(browser->name(), c.name);
        // Neither ensureAvailable nor name may contact the server.
        EXPECT_TRUE(http->calls.empty()) << "nothing is asked of the server before the first change";
        show("http://a.example/");
        show("http://b.example/");

        // The space after /session matters: without it, POST /session/S1/url would be counted too.
        // Two changes must give one new session.
        EXPECT_EQ(std::count_if(http->calls.begin(), http->calls.end(),
                                [](const std::string& call) { return call.rfind("POST /session ", 0) == 0; }),
                  1);
        // The recorder adds to timeouts and calls together, so equal indexes belong to the same
        // request.
        EXPECT_EQ(http->timeouts[0], WebDriverClient::kNewSessionTimeout);
        const json always = newSessionCapabilities();
        EXPECT_EQ(always["browserName"], c.browserName);
        // With the strategy "none" a navigation returns without waiting for the page to load, so a
        // slow page does not hold up the change.
        EXPECT_EQ(always["pageLoadStrategy"], "none");
        // A page that asks whether to leave it is answered with yes, or it could hold the window
        // against the next change. Other dialogs are dismissed.
        EXPECT_EQ(always["unhandledPromptBehavior"]["beforeUnload"], "accept");
        EXPECT_EQ(always["unhandledPromptBehavior"]["default"], "dismiss");
        // The node's browser keeps its own binary and profile; only the arguments travel.
        const json& options = always[c.options];
        EXPECT_FALSE(options.contains("binary")) << options;
        const auto args = options["args"].get<std::vector<std::string>>();
        EXPECT_NE(std::find(args.begin(), args.end(), "--headless=new"), args.end());
        // rfind with position 0 tests only the start of the argument, so 0 would mean it begins
        // with the switch. A profile folder on this machine would mean nothing on the node.
        for (const auto& arg : args)
            for (const char* local : {"--user-data-dir", "-profile"})
                EXPECT_EQ(arg.rfind(local, 0), std::string::npos) << arg;
        // The second change goes to the session of the first, with the address as its only
        // content.
        EXPECT_EQ(http->calls.back(), R"(POST /session/S1/url {"url":"http://b.example/"})");
    }
}

TEST_F(RemoteWebDriverTest, ASessionThatCouldNotBeMadeIsAskedForAgainAndQuitDeletesItAfterAKill)
{
    make();
    // Without a session, quit has to return without sending anything.
    browser->quit();
    EXPECT_TRUE(http->calls.empty()) << "before the first change there is no session to delete";

    // A Grid with no free node now: this change is lost, the next one asks again.
    http->answers["POST /session"] = {
        {500, R"({"value":{"error":"session not created","message":"Could not start a new session. No nodes support the capabilities"}})"},
        {200, kSession}};
    try {
        // Takes the first scripted answer, the 500, and leaves the success in the queue for the
        // next attempt.
        show("http://a.example/");
        FAIL() << "a session that could not be made did not fail";
    } catch (const BrowserGone&) {
        FAIL() << "a session that could not be made is not a browser that is gone";
    } catch (const Failure& f) {
        EXPECT_NE(std::string(f.what()).find("No nodes support"), std::string::npos) << f.what();
    }
    // A failed create must leave no half-made session behind: created() being false is what makes
    // the next show ask again.
    EXPECT_FALSE(browser->created());
    show("http://a.example/");
    EXPECT_TRUE(browser->created());

    // The program's end gives up the call in flight and still deletes the session.
    browser->kill();
    EXPECT_THROW(browser->navigate("http://b.example/"), Failure);
    // The recorder's cancel is used up by one request, so a second kill sets it again for quit to
    // meet.
    browser->kill();
    browser->quit();
    // A cancelled recorder throws before it records. The DELETE being on record therefore shows
    // that quit cleared the cancel before sending it.
    EXPECT_EQ(http->calls.back(), "DELETE /session/S1");
    EXPECT_FALSE(browser->created());
}

// Built by hand and not with make(), because it needs a second recorder for the connection that
// only the end uses.
TEST_F(RemoteWebDriverTest, KillDeletesTheSessionOnAConnectionOfItsOwnAndQuitSendsNoSecondDelete)
{
    auto recorder = std::make_unique<test::RecordingHttp>(kGrid);
    http = recorder.get();
    http->answers["POST /session"] = {{200, kSession}};
    auto ending = std::make_unique<test::RecordingHttp>(kGrid);
    // Borrowed in the same way as http: the browser owns the recorder after the move below.
    test::RecordingHttp* end = ending.get();
    RemoteWebDriverBrowser::Seams seams;
    seams.http = std::move(recorder);
    seams.endpoint = WebDriverEndpoint{kGrid, "ann", kPassword, BrowserFamily::Chromium};
    seams.endHttp = std::move(ending);
    browser = std::make_unique<RemoteWebDriverBrowser>(std::move(seams));

    show("http://a.example/");
    EXPECT_TRUE(end->calls.empty());

    // The worker's connection is held by a call that never ends: the delete goes on the other,
    // within its bound, once however often the end kills.
    browser->kill();
    browser->kill();
    // Two kills must give one DELETE, sent on the second connection while the first may still be
    // busy.
    EXPECT_EQ(end->calls, std::vector<std::string>{"DELETE /session/S1"});
    // The bound keeps a server that does not answer from holding up the program's end.
    EXPECT_EQ(end->timeouts.at(0), RemoteWebDriverBrowser::kEndLimit);
    EXPECT_THROW(browser->navigate("http://b.example/"), Failure);
    // Counted just before quit, so that an equal number afterwards shows that quit sent nothing
    // for the session that kill had already deleted.
    const std::size_t before = http->calls.size();
    browser->quit();
    EXPECT_EQ(http->calls.size(), before) << http->calls.back();
    EXPECT_FALSE(browser->created());

    // A new session is deleted again by the next end.
    show("http://c.example/");
    browser->kill();
    // One DELETE for each of the two sessions: sending it once holds per session and not for the
    // life of the browser.
    EXPECT_EQ(end->calls.size(), 2u);
}

TEST_F(RemoteWebDriverTest, AHeadlessRunAsksTheServerForABrowserWithNoWindow)
{
    const struct {
        BrowserFamily family;
        const char* options;
        const char* arg;
    } cases[] = {{BrowserFamily::Chromium, "goog:chromeOptions", "--headless=new"},
                 {BrowserFamily::Firefox, "moz:firefoxOptions", "-headless"}};
    for (const auto& c : cases) {
        // HeadlessArgs gives the switch in the spelling of each family, and it travels to the
        // server as one of the ordinary arguments.
        make(c.family, HeadlessArgs(c.family));
        show("http://a.example/");
        const auto args = newSessionCapabilities()[c.options]["args"];
        EXPECT_NE(std::find(args.begin(), args.end(), c.arg), args.end()) << args.dump();
    }
}

TEST_F(RemoteWebDriverTest, ThePersonsArgumentsFollowTheProgramsOwnInTheSessionRequest)
{
    const struct {
        BrowserFamily family;
        const char* options;
    } cases[] = {{BrowserFamily::Chromium, "goog:chromeOptions"}, {BrowserFamily::Firefox, "moz:firefoxOptions"}};
    const std::vector<std::string> given = {"--lang=de", "--proxy-server=http://proxy.example:3128"};
    for (const auto& c : cases) {
        make(c.family, given);
        show("http://a.example/");
        const auto args = newSessionCapabilities()[c.options]["args"].get<std::vector<std::string>>();
        ASSERT_GE(args.size(), given.size());
        // The given arguments must be the last two and in their order. The size check before this
        // is needed, since end() - 2 on a shorter list would point before its start.
        EXPECT_EQ(std::vector(args.end() - 2, args.end()), given) << c.options;
        // Only Chromium is expected to have switches of the program's own in front; for Firefox
        // the list may consist of the given ones alone.
        if (c.family == BrowserFamily::Chromium) {
            EXPECT_GT(args.size(), given.size()) << "the program's own switches come first";
        }
    }
}

TEST_F(RemoteWebDriverTest, CredentialsTheServerRefusesEndTheRunWithoutSayingThem)
{
    for (const long status : {401L, 403L}) {
        make();
        // The body is plain text and not the JSON of a driver, so the status alone has to be
        // enough to recognise the refusal.
        http->answers["POST /session"] = {{status, "Unauthorized"}};
        try {
            show("http://a.example/");
            // Repeating refused credentials would not help at the next change, hence
            // BrowserNotStarted and not the plain Failure of one lost change.
            FAIL() << "refused credentials were taken for one lost change";
        } catch (const BrowserNotStarted& refused) {
            const std::string what = refused.what();
            EXPECT_NE(what.find("refused the user name and password (HTTP " + std::to_string(status) + ")"),
                      std::string::npos) << what;
            EXPECT_EQ(what.find(kPassword), std::string::npos) << what;
        }
    }
}

TEST_F(RemoteWebDriverTest, OnlyTheServersWordThatTheSessionIsGoneIsTakenForGone)
{
    make();
    show("http://a.example/");
    constexpr long kRefused = test::RecordingHttp::kRefused;
    constexpr long kTimedOut = test::RecordingHttp::kTimedOut;
    // Used in two rows with different window lists. The error alone does not settle whether the
    // browser is gone: with W1 still listed the change is lost, with an empty list the browser is
    // gone.
    const char* unreachable = R"({"value":{"error":"unknown error","message":"chrome not reachable"}})";
    struct Case {
        const char* what;
        long status;
        const char* answer;
        const char* windowList;
        bool gone;
    };
    // A status of kRefused or kTimedOut makes the recorder throw NoResponse. In the row with the
    // invalid session id the list still names W1, so that error counts as gone by itself.
    const Case cases[] = {
        {"an endpoint out of reach for a while", kRefused, "", R"({"value":["W1"]})", false},
        {"a slow endpoint", kTimedOut, "", R"({"value":["W1"]})", false},
        {"a Grid's proxy error", 502, "<html>Bad Gateway</html>", R"({"value":["W1"]})", false},
        {"a browser that answers again", 500, unreachable, R"({"value":["W1"]})", false},
        {"a session the Grid no longer has", 404, kSessionGone, R"({"value":["W1"]})", true},
        {"a node whose browser has no window left", 500, unreachable, R"({"value":[]})", true},
    };
    for (const auto& c : cases) {
        // A queue of one answer keeps repeating it, so a command that is sent again meets the same
        // failure.
        http->answers["POST /session/S1/url"] = {{c.status, c.answer}};
        http->answers["GET /session/S1/window/handles"] = {{200, c.windowList}};
        try {
            browser->navigate("http://a.example/");
            // Reached only if navigate returned normally; each row has to fail in one of the two
            // ways below.
            ADD_FAILURE() << c.what << " did not fail";
        } catch (const BrowserGone& gone) {
            EXPECT_TRUE(c.gone) << c.what;
            // The person must be able to tell from the message which server lost the browser.
            EXPECT_NE(std::string(gone.what()).find(kGrid), std::string::npos) << gone.what();
        } catch (const Failure&) {
            EXPECT_FALSE(c.gone) << c.what;
        }
    }
}

TEST_F(RemoteWebDriverTest, AGoneSessionEndsTheProgramWithTheEndpointInTheMessageAndWithoutADelete)
{
    make();
    test::QueuedBrowser queued{*browser, scheduler};
    BrowserDriver driver{sites, queued, windows};
    std::vector<BrowserDriver::Outcome> outcomes;
    const auto note = [&](BrowserDriver::Outcome outcome, const std::string&) { outcomes.push_back(outcome); };
    driver.ShowRandomSite(note);
    // ShowRandomSite only queues its work on the browser; the outcome is noted when the scheduler
    // runs it. Hence a runDue after each change.
    scheduler.runDue();
    // The error is scripted for a DevTools command and not for the navigation, so a lost session
    // has to be noticed at whichever step of the change it shows.
    http->answers["POST /session/S1/goog/cdp/execute"] = {{404, kSessionGone}};
    driver.ShowRandomSite(note);
    scheduler.runDue();

    EXPECT_EQ(outcomes, (std::vector{BrowserDriver::Outcome::Shown, BrowserDriver::Outcome::Ended}));
    ASSERT_EQ(windows.messages.size(), 1u);
    EXPECT_EQ(windows.messages[0].title, "Chrome on http://grid.example:4444/wd/hub Turned Off");
    EXPECT_EQ(windows.messages[0].text, windows.messages[0].title + "\r\n\r\nRestart Kestrova Program");
    EXPECT_EQ(windows.ended, 1);
    // The server has already dropped the session, so there is nothing left to delete.
    for (const auto& call : http->calls)
        EXPECT_NE(call.rfind("DELETE", 0), 0u) << call;
}

TEST_F(RemoteWebDriverTest, TheCredentialsAreInNoRequestPathAndNoFailure)
{
    make();
    std::vector<std::string> said;
    // Collects the text of a failure and lets the test go on. A call that succeeds adds nothing.
    const auto attempt = [&](const std::function<void()>& call) {
        try {
            call();
        } catch (const Failure& f) {
            said.emplace_back(f.what());
        }
    };
    http->answers["POST /session"] = {{500, R"({"value":{"error":"session not created","message":"no"}})"}, {200, kSession}};
    // The first attempt meets the 500 and adds a text; the second gets the session and adds none.
    attempt([&] { show("http://a.example/"); });
    attempt([&] { show("http://a.example/"); });
    for (const long status : {test::RecordingHttp::kRefused, test::RecordingHttp::kTimedOut, 404L}) {
        http->answers["POST /session/S1/url"] = {{status, kSessionGone}};
        attempt([&] { browser->navigate("http://a.example/"); });
    }
    // quit is expected to report a DELETE that got no answer, which gives one more text to search.
    http->answers["DELETE /session/S1"] = {{test::RecordingHttp::kRefused, ""}};
    attempt([&] { browser->quit(); });

    // One failed session, three failed navigations and one failed quit make five. The exact number
    // shows that each of these paths really gave a text for the loop to search.
    EXPECT_EQ(said.size(), 5u);
    for (const auto& text : said) {
        EXPECT_EQ(text.find(kPassword), std::string::npos) << text;
        // In an address, a user name with a password stands as name:password, so "ann:" would
        // reveal that form even with the password masked.
        EXPECT_EQ(text.find("ann:"), std::string::npos) << text;
    }
    for (const auto& call : http->calls)
        EXPECT_EQ(call.find(kPassword), std::string::npos) << call;
}

TEST_F(RemoteWebDriverTest, DialogsThatOpenOneAfterAnotherAreAnsweredAsTheCommandIsSentAgain)
{
    make();
    show("http://a.example/");
    const HttpResponse dialog{500, R"({"value":{"error":"unexpected alert open","message":"unexpected alert open: {Alert text : two?}"}})"};
    // The space after /url limits the count to navigations to an address. The count is taken as a
    // difference, since the show above has already sent one.
    const auto urlCalls = [this] {
        return std::count_if(http->calls.begin(), http->calls.end(),
                             [](const std::string& call) { return call.rfind("POST /session/S1/url ", 0) == 0; });
    };
    // Two dialogs and then success: the command is sent, sent again after each dialog, and goes
    // through at the third time, which makes the difference of 3 below.
    http->answers["POST /session/S1/url"] = {dialog, dialog, {200, R"({"value":null})"}};
    const auto before = urlCalls();
    EXPECT_NO_THROW(browser->navigate("http://b.example/"));
    EXPECT_EQ(urlCalls() - before, 3);

    // A page that never stops opening them loses the change, and only the change.
    http->answers["POST /session/S1/url"] = {dialog};
    // The window is still listed, so giving up on the dialogs must count as one lost change and
    // not as a browser that is gone.
    http->answers["GET /session/S1/window/handles"] = {{200, R"({"value":["W1"]})"}};
    try {
        // The single dialog answer repeats without end, so this returns at all only because the
        // number of repeats is limited.
        browser->navigate("http://c.example/");
        ADD_FAILURE() << "endless dialogs did not fail the change";
    } catch (const BrowserGone& gone) {
        ADD_FAILURE() << gone.what();
    } catch (const Failure&) {
    }
}
