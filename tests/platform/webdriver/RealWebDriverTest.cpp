// The WebDriver client against a real WebDriver server, chromedriver with Chromium, under the X
// display named by DISPLAY, against a web server of the test's own on 127.0.0.1.
#include "LoopbackServer.h"
#include "PressTricks.h"
#include "ReadingSite.h"
#include "RealBrowserSupport.h"
#include "XWindows.h"

#include "platform/process/Wait.h"
#include "platform/webdriver/LocalWebDriverBrowser.h"
#include "sites/BrowserDriver.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <unistd.h>

using namespace kestrova;
using namespace std::chrono_literals;

namespace {

// Looks both programs up and gives a choice only when both are found. With either missing the
// result is empty, and SetUp fails the test before its body runs.
std::optional<BrowserChoice> ChromiumWithItsDriver()
{
    const auto search = SystemBrowserSearch();
    const auto browser = search.findProgram("chromium");
    const auto driver = search.findProgram("chromedriver");
    if (!browser || !driver)
        return std::nullopt;
    return BrowserChoice{"Chromium", BrowserFamily::Chromium, *browser, *driver};
}

// Drives the client without a SiteList or BrowserDriver, so its failures reach the test as
// exceptions and not as messages to the person.
class RealWebDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X display in DISPLAY";
        ASSERT_TRUE(choice) << "the tests drive Chromium with chromium-driver";
        ASSERT_TRUE(WaitUntil(20s, 100ms, [] { return test::TopLevelWindows("Chromium").empty(); }))
            << "a browser window of an earlier test is still on the display";
    }
    void TearDown() override { browser.terminate(); }

    // Page numbers are those of the server's paths: show(2) goes to /page2. The first call in a
    // test also starts the browser.
    void show(int page) { SendBrowserTo(browser, server.url("/page" + std::to_string(page))); }

    // Must stand before browser, whose initializer reads it.
    std::optional<BrowserChoice> choice = ChromiumWithItsDriver();
    test::LoopbackServer server;
    // An empty choice lets the fixture be constructed where Chromium or its driver is missing, so
    // that SetUp can report it.
    LocalWebDriverBrowser browser{choice.value_or(BrowserChoice{})};
};

} // namespace

TEST_F(RealWebDriverTest, SiteChangesShowThePagesInOneWindowAndQuitLeavesNothing)
{
    show(1);
    ASSERT_TRUE(server.waitFor("/page1", 30s));
    ASSERT_TRUE(WaitUntil(10s, 100ms, [] { return test::TopLevelWindows("Chromium").size() == 1; }));
    show(2);
    ASSERT_TRUE(server.waitFor("/page2", 30s));
    EXPECT_EQ(test::TopLevelWindows("Chromium").size(), 1u);

    // Taken before quit, since the search for what it leaves needs both.
    const pid_t group = browser.processGroup();
    const auto folder = browser.folder();
    browser.quit();
    EXPECT_TRUE(test::NothingLeft(group, folder)) << ::testing::PrintToString(test::Leftovers(group, folder));
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(RealWebDriverTest, AKilledDriverLeavesTheBrowserGone)
{
    show(1);
    ASSERT_TRUE(server.waitFor("/page1", 30s));
    ASSERT_EQ(::kill(browser.processGroup(), SIGKILL), 0); // the driver alone, its browser stays
    // BrowserGone comes out directly here, as no BrowserDriver stands between to turn it into the
    // end of the program.
    EXPECT_THROW(show(2), BrowserGone);
}

TEST_F(RealWebDriverTest, APagesPrintAndMailLinksOpenNothing)
{
    // In place before show(1) starts the browser, so that it covers the browser's whole run.
    test::RecordingLaunchers launchers;
    // print() holds the page's script while a print preview is open; the mail address would go to
    // a launcher of the desktop, which the session's browser must not reach.
    server.setPage("/page1", "<!doctype html><title>print</title><script>window.print();"
                             "fetch('/after-print'); location.href = 'mailto:someone@example.com';"
                             "setTimeout(() => fetch('/mail-done'), 1000)</script>");
    show(1);
    // The script sends this request after print() in the same run, so it arrives only once print()
    // has returned.
    EXPECT_TRUE(server.waitFor("/after-print", 30s)) << "the page's print() opened a print preview";
    // Sent by a timer one second after the page went to the mail address, so the browser has dealt
    // with that address by about then.
    EXPECT_TRUE(server.waitFor("/mail-done", 30s));
    // A launcher may start a little after the page's request; without this pause the empty record
    // could be read too early.
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(launchers.launched(), "");
}

TEST_F(RealWebDriverTest, ReadsThePageTurnsItsWheelAndFollowsALinkAsThePersonsOwnInput)
{
    // The check shared with other browsers only knows the Browser interface; the lambda gives it
    // this fixture's way to reach an address.
    test::CheckReadingTheSite(
        browser, server, [this](const std::string& address) { SendBrowserTo(browser, address); }, 30s);
}

TEST_F(RealWebDriverTest, APressIsMadeOnlyOnItsLinkAndAPageOfAnotherSiteIsLeftAtOnce)
{
    // A server of its own for the other site lets the requests to each be checked apart. It is
    // local to the test and so ends before TearDown ends the browser.
    test::LoopbackServer elsewhere;
    test::CheckPressTricks(
        browser, server, elsewhere, [this](const std::string& address) { SendBrowserTo(browser, address); }, 30s);
}
