#include "sites/BrowserDriver.h"

#include "fakes/FakeTiming.h"
#include "fakes/RecordingBrowser.h"

#include <gtest/gtest.h>

using namespace kestrova;
using Calls = std::vector<std::string>;

namespace {

class BrowserDriverTest : public ::testing::Test, protected test::FakeTiming {
protected:
    BrowserDriverTest()
    {
        sites.LoadDefaultUrls();
        windows.onEveryYield = [this](std::int64_t n) { browser.calls.push_back("yield " + std::to_string(n)); };
    }

    test::RecordingBrowser browser;
    SiteList sites{timing};
    BrowserDriver driver{sites, timing, browser, windows};
};

} // namespace

TEST_F(BrowserDriverTest, FirstChangeCreatesTheBrowserAndLaterOnesReuseIt)
{
    dice.pushFor(41, 41);
    EXPECT_EQ(driver.ShowRandomSite(), sites.UrlList(40));
    dice.pushFor(1, 41);
    EXPECT_EQ(driver.ShowRandomSite(), sites.UrlList(0));

    const Calls expected = {"create",
                            "AddressBar on", "ToolBar on", "StatusBar on", "yield 1", "Visible on",
                            "navigate " + sites.UrlList(40), "yield 2",
                            "AddressBar on", "ToolBar on", "StatusBar on", "yield 3", "Visible on",
                            "navigate " + sites.UrlList(0), "yield 4"};
    EXPECT_EQ(browser.calls, expected);
    EXPECT_TRUE(windows.messages.empty());
}

TEST_F(BrowserDriverTest, AFailingBrowserShowsTheMessageAndEndsTheProgramWithoutQuitting)
{
    // Every call fails from the second change on: the first failing call, then nothing more.
    driver.ShowRandomSite();
    browser.failFrom = static_cast<int>(browser.calls.size());
    EXPECT_THROW(driver.ShowRandomSite(), ProgramEnded);

    ASSERT_EQ(windows.messages.size(), 1u);
    EXPECT_EQ(windows.messages[0].text, "Chromium Turned Off\r\n\r\nRestart Kestrova Program");
    EXPECT_EQ(windows.messages[0].title, "Chromium Turned Off");
    EXPECT_EQ(windows.ended, 1);
    EXPECT_EQ(browser.calls.back(), "AddressBar on FAILED");
    for (const auto& call : browser.calls)
        EXPECT_EQ(call.find("quit"), std::string::npos);
}

TEST_F(BrowserDriverTest, AnyOtherFailureSkipsOnlyThatChangeAndSaysWhy)
{
    dice.pushFor(2, 41);
    browser.failingCall = "navigate " + sites.UrlList(1);
    EXPECT_EQ(driver.ShowRandomSite(), std::nullopt);
    dice.pushFor(3, 41);
    EXPECT_EQ(driver.ShowRandomSite(), sites.UrlList(2));

    SiteList empty{timing};
    BrowserDriver emptyDriver{empty, timing, browser, windows};
    EXPECT_EQ(emptyDriver.ShowRandomSite(), std::nullopt);

    EXPECT_TRUE(windows.messages.empty());
    EXPECT_EQ(windows.ended, 0);
    ASSERT_EQ(windows.reports.size(), 2u);
    EXPECT_EQ(windows.reports[0], "The site change to \"" + sites.UrlList(1) + "\" was skipped: timeout: page took too long");
    EXPECT_NE(windows.reports[1].find("empty"), std::string::npos) << windows.reports[1];
}

TEST_F(BrowserDriverTest, ExitInsideTheYieldUnwindsUntouched)
{
    windows.at(1, [this] {
        driver.Quit();
        windows.endProgram();
    });
    EXPECT_THROW(driver.ShowRandomSite(), ProgramEnded);
    EXPECT_TRUE(windows.messages.empty());
    EXPECT_EQ(windows.ended, 1);
    EXPECT_EQ(browser.calls.back(), "quit");
}

TEST_F(BrowserDriverTest, QuitPassesAFailureToTheCaller)
{
    driver.Quit();
    EXPECT_EQ(browser.calls, Calls{"quit"});
    browser.failFrom = 0;
    EXPECT_THROW(driver.Quit(), Failure);
}
