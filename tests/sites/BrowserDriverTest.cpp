#include "sites/BrowserDriver.h"

#include "fakes/FakeTiming.h"
#include "fakes/QueuedBrowser.h"
#include "fakes/RecordingBrowser.h"

#include <gtest/gtest.h>

using namespace kestrova;
using Calls = std::vector<std::string>;
using Outcome = BrowserDriver::Outcome;

namespace {

// The FakeTiming base is built before the members, so its scheduler, timing and windows are ready
// when the initialisers below take them. Among the members, browser must stay ahead of queued, and
// sites and queued ahead of driver, for the same reason.
class BrowserDriverTest : public ::testing::Test, protected test::FakeTiming {
protected:
    BrowserDriverTest() { sites.LoadDefaultUrls(); }

    // One change, its answer waited for: the outcome and the address it names.
    std::pair<Outcome, std::string> show()
    {
        std::optional<std::pair<Outcome, std::string>> answer;
        driver.ShowRandomSite([&](Outcome outcome, const std::string& address) { answer.emplace(outcome, address); });
        EXPECT_FALSE(answer) << "the answer comes from the event loop, not from inside the call";
        // Runs the fake clock for as long as the queue delays its work, so a test may change
        // latency without changing this wait.
        scheduler.runFor(queued.latency);
        EXPECT_TRUE(answer);
        // A missing answer has failed the test above; this pair keeps the return value defined.
        return answer.value_or(std::pair{Outcome::Skipped, std::string("no answer")});
    }

    test::RecordingBrowser browser;
    test::QueuedBrowser queued{browser, scheduler};
    SiteList sites{timing};
    BrowserDriver driver{sites, queued, windows};
};

} // namespace

TEST_F(BrowserDriverTest, FirstChangeCreatesTheBrowserAndLaterOnesReuseIt)
{
    // pushFor counts entries from 1 and UrlList from 0, so 41 of 41 is the entry at index 40.
    dice.pushFor(41, 41);
    EXPECT_EQ(show(), std::pair(Outcome::Shown, sites.UrlList(40)));
    dice.pushFor(1, 41);
    EXPECT_EQ(show(), std::pair(Outcome::Shown, sites.UrlList(0)));

    // The browser is created once, while the four window settings are repeated before both
    // navigations.
    const Calls expected = {"create",
                            "AddressBar on", "ToolBar on", "StatusBar on", "Visible on", "navigate " + sites.UrlList(40),
                            "AddressBar on", "ToolBar on", "StatusBar on", "Visible on", "navigate " + sites.UrlList(0)};
    EXPECT_EQ(browser.calls, expected);
    EXPECT_TRUE(windows.messages.empty());
}

TEST_F(BrowserDriverTest, TheStartSetGoingAtStartIsMadeOnceAndItsFailureGoesToTheFirstChange)
{
    driver.StartSoon();
    driver.StartSoon();
    scheduler.runDue();
    EXPECT_EQ(browser.calls, Calls{"create"});
    // The browser from the early start is taken over, so the count of create stays 1.
    show();
    EXPECT_EQ(std::count(browser.calls.begin(), browser.calls.end(), "create"), 1);

    // A second set of fakes keeps the failing browser's queue and windows apart from the
    // fixture's; the site list is shared.
    test::FakeTiming other;
    test::RecordingBrowser failing;
    // Call 0, the create itself, fails.
    failing.failFrom = 0;
    test::QueuedBrowser queuedFailing{failing, other.scheduler};
    BrowserDriver failingDriver{sites, queuedFailing, other.windows};
    failingDriver.StartSoon();
    std::optional<Outcome> outcome;
    // Asked for before the scheduler runs, so the start is still pending and its failure has to
    // reach this callback.
    failingDriver.ShowRandomSite([&](Outcome o, const std::string&) { outcome = o; });
    other.scheduler.runDue();
    EXPECT_EQ(outcome, Outcome::Ended);
    EXPECT_EQ(failing.calls, Calls{"create FAILED"}) << "the start's failure, not a second start";
}

TEST_F(BrowserDriverTest, ABrowserThatIsGoneShowsTheMessageAndEndsTheProgramWithoutQuitting)
{
    show();
    // The first change made six calls, create, four settings and navigate, so the failure begins
    // with call 6, the AddressBar setting of the second change.
    browser.failFrom = static_cast<int>(browser.calls.size());
    EXPECT_EQ(show().first, Outcome::Ended);

    ASSERT_EQ(windows.messages.size(), 1u);
    EXPECT_EQ(windows.messages[0].text, "Chromium Turned Off\r\n\r\nRestart Kestrova Program");
    EXPECT_EQ(windows.messages[0].title, "Chromium Turned Off");
    EXPECT_EQ(windows.log, (Calls{"message", "end"}));
    EXPECT_EQ(browser.calls.back(), "AddressBar on FAILED");
    for (const auto& call : browser.calls)
        EXPECT_EQ(call.find("quit"), std::string::npos);
}

TEST_F(BrowserDriverTest, ABrowserThatCouldNotStartSaysWhatStoodInTheWayAndEndsTheProgram)
{
    browser.notStartedReason = "Chromium could not be started: Cannot make a temporary folder for the browser in "
                               "/no/such/tmp: No such file or directory";
    EXPECT_EQ(show().first, Outcome::Ended);
    ASSERT_EQ(windows.messages.size(), 1u);
    // The reason replaces the turned-off wording and the title changes with it; the restart line
    // is the same in both.
    EXPECT_EQ(windows.messages[0].text, browser.notStartedReason + "\r\n\r\nRestart Kestrova Program");
    EXPECT_EQ(windows.messages[0].title, "Kestrova");
    EXPECT_EQ(windows.log, (Calls{"message", "end"}));
}

TEST_F(BrowserDriverTest, AnyOtherFailureSkipsOnlyThatChangeAndSaysWhy)
{
    queued.latency = 300;
    dice.pushFor(2, 41);
    browser.failingCall = "navigate " + sites.UrlList(1);
    EXPECT_EQ(show(), std::pair(Outcome::Skipped, sites.UrlList(1)));
    EXPECT_EQ(driver.WhySkipped(), "timeout: page took too long");
    dice.pushFor(3, 41);
    EXPECT_EQ(show(), std::pair(Outcome::Shown, sites.UrlList(2)));

    SiteList empty{timing};
    BrowserDriver emptyDriver{empty, queued, windows};
    std::optional<Outcome> outcome;
    emptyDriver.ShowRandomSite([&](Outcome o, const std::string&) { outcome = o; });
    EXPECT_EQ(outcome, Outcome::Skipped) << "nothing to ask the browser: answered at once";
    EXPECT_NE(emptyDriver.WhySkipped().find("empty"), std::string::npos) << emptyDriver.WhySkipped();

    EXPECT_TRUE(windows.messages.empty());
    EXPECT_EQ(windows.ended, 0);
    EXPECT_TRUE(windows.reports.empty()) << "the run tells its observers why, and they say it";
}

TEST_F(BrowserDriverTest, AServerThatGivesNoAnswerAtAllIsUnreachableForThatChangeOnly)
{
    dice.pushFor(2, 41);
    bool reachable = false;
    browser.onCall = [&reachable](const std::string& call) {
        if (!reachable && call.rfind("navigate", 0) == 0)
            throw NoResponse("POST http://grid:4444/session/1/url: Couldn't connect to server", false);
    };
    EXPECT_EQ(show(), std::pair(Outcome::Unreachable, sites.UrlList(1)));
    EXPECT_EQ(driver.WhyUnreachable(),
              "Chromium cannot be reached: POST http://grid:4444/session/1/url: Couldn't connect to server");
    EXPECT_EQ(driver.WhySkipped(), "POST http://grid:4444/session/1/url: Couldn't connect to server");
    EXPECT_TRUE(windows.reports.empty());
    reachable = true;
    dice.pushFor(3, 41);
    EXPECT_EQ(show(), std::pair(Outcome::Shown, sites.UrlList(2)));
    EXPECT_EQ(windows.ended, 0);
    EXPECT_TRUE(windows.messages.empty());
}

TEST_F(BrowserDriverTest, TheCheckSaysWhyNoBrowserCanBeDrivenAndLaterChangesAskNothing)
{
    browser.unavailableReason = "No web browser with a WebDriver server was found";
    // The outer optional tells whether the callback came at all, the inner one whether it brought
    // a reason.
    std::optional<std::optional<std::string>> checked;
    driver.CheckAvailable([&](std::optional<std::string> failure) { checked = failure; });
    scheduler.runDue();
    ASSERT_TRUE(checked);
    EXPECT_EQ(*checked, browser.unavailableReason);
    EXPECT_EQ(show().first, Outcome::Skipped);
    // Not even create was tried: the result of the failed check still holds for this change.
    EXPECT_TRUE(browser.calls.empty());
    EXPECT_EQ(windows.ended, 0);
}
