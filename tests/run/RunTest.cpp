#include "EngineFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

namespace kestrova {
namespace {

struct BrowsingRun : test::EngineFixture {
    // A one-minute run whose clock stands still but for one jump past the end, in the pause of
    // the first pass: the second pass finds everything due at once.
    void jumpPastTheEndDuringTheFirstPause()
    {
        yieldsPerSecond = 1'000'000'000;
        windows.at(3, [this] { clock.advance(61); });
    }
};
using test::EngineFixture;

TEST_F(BrowsingRun, FirstSiteChangeComesOneToTwoAndFirstCursorMoveThreeToFourSecondsAfterStart)
{
    controls.setText("txtTimeIntervalWeb", "1000");
    controls.setText("txtTimeIntervalCursor", "1000");
    engine.Start();
    ASSERT_FALSE(siteSeconds.empty());
    ASSERT_FALSE(pointer.moveSeconds.empty());
    EXPECT_EQ(siteSeconds.front(), kStart + 2);
    EXPECT_EQ(pointer.moveSeconds.front(), kStart + 4);
    EXPECT_EQ(siteSeconds.size(), 1u);
    EXPECT_EQ(pointer.moveSeconds.size(), 1u);
    EXPECT_TRUE(idle());
    EXPECT_EQ(windows.restored, 1);
}

TEST_F(BrowsingRun, ShowsTheListsFirstAddressAtStartAndEachVisitedOneAfter)
{
    std::vector<std::string> shownBeforeAnySiteChange;
    controls.onChange["txtCurrentWebSite"] = [&] {
        if (browser.calls.empty())
            shownBeforeAnySiteChange.push_back(controls.text("txtCurrentWebSite"));
    };
    jumpPastTheEndDuringTheFirstPause();
    engine.Start();
    EXPECT_EQ(shownBeforeAnySiteChange, std::vector<std::string>{engine.Sites().UrlList(0)});
    ASSERT_EQ(navigations(), 1);
    EXPECT_EQ(browser.calls.back(), "navigate " + controls.text("txtCurrentWebSite"));
}

TEST_F(BrowsingRun, OfZeroSecondsEndsAtTheFirstPassAfterTheSecondChanges)
{
    controls.setText("txtBrowsingMinutes", "0.4");
    engine.Start();
    EXPECT_TRUE(browser.calls.empty());
    EXPECT_TRUE(pointer.moveSeconds.empty());
    EXPECT_TRUE(idle());
    EXPECT_EQ(clock.seconds(), kStart + 2);
}

TEST_F(BrowsingRun, EndingInAPassWithADueSiteChangeStillMakesIt)
{
    // The site change falls due in the same pass in which the run ends. It is made, and the
    // buttons flip only after it.
    jumpPastTheEndDuringTheFirstPause();
    std::optional<bool> runningAtSiteChange;
    windows.onEveryYield = [&, base = windows.onEveryYield](std::int64_t n) {
        base(n);
        if (!runningAtSiteChange && navigations() > 0)
            runningAtSiteChange = controls.enabled("cmdStop"); // the yield that ends the site change
    };
    engine.Start();
    EXPECT_EQ(navigations(), 1);
    EXPECT_EQ(runningAtSiteChange, std::optional<bool>(true));
    EXPECT_TRUE(idle());
    EXPECT_EQ(windows.restored, 1);
}

TEST_F(BrowsingRun, StopInTheMiddleOfAPassLetsThePassFinishThenEnds)
{
    controls.setText("txtBrowsingHours", "5");
    controls.setText("txtTimeIntervalWeb", "1"); // site change and cursor move both due at start + 4
    bool stopped = false;
    std::int64_t yieldsAtStop = 0;
    int navigationsAtStop = 0;
    controls.onChange["txtCurrentWebSite"] = [] {};
    pointer.moveSeconds.clear();
    windows.onEveryYield = [&, base = windows.onEveryYield](std::int64_t n) {
        base(n);
        if (!stopped && !pointer.moveSeconds.empty()) {
            stopped = true; // the yield that ends the cursor move
            navigationsAtStop = navigations();
            engine.Stop();
            yieldsAtStop = windows.yields();
        }
    };
    engine.Start();
    EXPECT_EQ(pointer.moveSeconds, std::vector<std::int64_t>{kStart + 4});
    EXPECT_EQ(navigations(), navigationsAtStop + 1) << "the site change due in the same pass is made";
    EXPECT_GE(windows.yields() - yieldsAtStop, 301 * 66) << "the pause runs";
    EXPECT_LT(windows.yields() - yieldsAtStop, 2 * 301 * 66) << "and no further pass";
    EXPECT_TRUE(idle());
    EXPECT_EQ(windows.restored, 1);
    EXPECT_EQ(engine.BrowserOpen(), -1);
    EXPECT_EQ(std::count(browser.calls.begin(), browser.calls.end(), "quit"), 0) << "the browser stays open";
}

TEST_F(BrowsingRun, ExitDuringARunEndsEverythingAtOnceAndQuitsTheBrowser)
{
    controls.setText("txtTimeIntervalWeb", "1");
    windows.at(5 * kYieldsPerPass + 100, [&] { engine.Exit(); });
    EXPECT_THROW(engine.Start(), ProgramEnded);
    const auto yieldsAtEnd = windows.yields();
    EXPECT_EQ(windows.ended, 1);
    EXPECT_EQ(windows.closed, (std::vector<SecondaryWindow>{SecondaryWindow::AdvancedTimingCursor,
                                                             SecondaryWindow::AdvancedTimingWeb,
                                                             SecondaryWindow::Help}));
    EXPECT_EQ(browser.calls.back(), "quit");
    EXPECT_EQ(engine.AppActive(), 0);
    EXPECT_EQ(engine.BrowserOpen(), 0);
    EXPECT_EQ(windows.restored, 0) << "none of Start's steps after the loop ran";
    EXPECT_EQ(windows.yields(), yieldsAtEnd);
}

TEST_F(BrowsingRun, ExitBeforeAnySiteChangeAsksNoBrowserToQuitThatDoesNotExist)
{
    windows.at(1, [&] { engine.Exit(); }); // the yield right after the first due times are set
    EXPECT_THROW(engine.Start(), ProgramEnded);
    EXPECT_EQ(browser.calls, std::vector<std::string>{"quit"}) << "asked, and a browser never made does nothing";
    EXPECT_FALSE(browser.created());
    EXPECT_EQ(engine.BrowserOpen(), 0);
}

TEST_F(BrowsingRun, ExitWithNoRunEverStartedLeavesTheBrowserAlone)
{
    EXPECT_THROW(engine.Exit(), ProgramEnded);
    EXPECT_EQ(windows.closed.size(), 3u);
    EXPECT_TRUE(browser.calls.empty());
}

TEST_F(BrowsingRun, ExitFallsBackAndStillEndsWhenTheBrowserCannotQuit)
{
    controls.setText("txtTimeIntervalWeb", "1");
    windows.at(4 * kYieldsPerPass, [&] {
        browser.failFrom = static_cast<int>(browser.calls.size()); // the user closed the browser
        engine.Exit();
    });
    EXPECT_THROW(engine.Start(), ProgramEnded);
    EXPECT_EQ(windows.ended, 1);
    EXPECT_EQ(windows.closed.size(), 6u) << "the fallback closes the windows again";
    EXPECT_EQ(std::count(browser.calls.begin(), browser.calls.end(), "quit FAILED"), 2);
}

TEST_F(BrowsingRun, StartInTheFinishingStateRunsANewRunNestedInTheOldOne)
{
    controls.setText("txtBrowsingMinutes", "0.4");
    bool nested = false;
    windows.onEveryYield = [&, base = windows.onEveryYield](std::int64_t n) {
        base(n);
        if (!nested && engine.SurfActive() == 0 && controls.enabled("cmdStart") && windows.restored == 0) {
            nested = true;
            engine.Start();
            EXPECT_EQ(windows.restored, 1);
        }
    };
    engine.Start();
    EXPECT_TRUE(nested);
    EXPECT_EQ(windows.restored, 2) << "the old loop restores the window once more";
    EXPECT_TRUE(idle());
}

TEST_F(BrowsingRun, KeepsItsBrowsingTimeWhereTheWallClockWouldJump)
{
    // The due times follow a clock that never jumps: a four-hour run started at 22:00 on the last
    // day of a month lasts four hours, across midnight and the turn of the month alike, and a
    // change of the wall clock moves nothing.
    controls.setText("txtBrowsingHours", "4");
    controls.setText("txtBrowsingMinutes", "1");
    controls.setText("txtTimeIntervalWeb", "600");
    controls.setText("txtTimeIntervalCursor", "600");
    clock.set(2'147'000'000 - 5 * 3600); // near the top of the stamp's range
    const auto start = clock.seconds();
    yieldsPerSecond = kYieldsPerPass / 60; // a minute per pass keeps the test quick
    engine.Start();
    EXPECT_GE(clock.seconds() - start, 4 * 3600 + 60);
    EXPECT_LE(clock.seconds() - start, 4 * 3600 + 60 + 120);
    ASSERT_GE(siteSeconds.size(), 20u);
    for (std::size_t i = 1; i < siteSeconds.size(); ++i) {
        EXPECT_GE(siteSeconds[i] - siteSeconds[i - 1], 600);
        EXPECT_LE(siteSeconds[i] - siteSeconds[i - 1], 600 + 2 * 60) << "each at the first pass it is due";
    }
    EXPECT_TRUE(idle());
}

TEST_F(BrowsingRun, ABadIntervalSkipsOnlyItsOwnEventsUntilItIsMended)
{
    controls.setText("txtTimeIntervalWeb", "abc");
    controls.setText("txtTimeIntervalCursor", "1");
    windows.at(20 * kYieldsPerPass, [&] { controls.setText("txtTimeIntervalWeb", "1"); });
    engine.Start();
    ASSERT_FALSE(controls.unusable.empty());
    EXPECT_EQ(controls.unusable.front(), "txtTimeIntervalWeb: Time Interval between Website Change: \"abc\" is not a number");
    EXPECT_GE(pointer.moveSeconds.size(), 25u) << "cursor moves go on, one every two seconds";
    ASSERT_FALSE(siteSeconds.empty());
    EXPECT_EQ(siteSeconds.front(), kStart + 20) << "the first pass after the box is mended";
    EXPECT_TRUE(idle());
}

TEST_F(BrowsingRun, ABadConfinementSkipsTheMoveAndKeepsItsDueTime)
{
    controls.setCheck("ChkConfineCursorMoves", 1);
    controls.setText("txtConfineCursorMoves", "wide");
    controls.setText("txtTimeIntervalCursor", "30");
    windows.at(10 * kYieldsPerPass, [&] { controls.setText("txtConfineCursorMoves", "100"); });
    engine.Start();
    ASSERT_FALSE(controls.unusable.empty());
    EXPECT_EQ(controls.unusable.front().rfind("txtConfineCursorMoves: ", 0), 0u);
    ASSERT_FALSE(pointer.moveSeconds.empty());
    EXPECT_EQ(pointer.moveSeconds.front(), kStart + 10) << "tried again at every pass, not 30 seconds later";
}

struct StartRefusal {
    const char* hours;
    const char* minutes;
    const char* message;
};

TEST_F(BrowsingRun, DoesNotBeginWithABrowsingTimeThatCannotBeRead)
{
    const StartRefusal cases[] = {
        {"1e12", "10", "Hours: \"1e12\" is too large"},
        {"abc", "10", "Hours: \"abc\" is not a number"},
        {"1", "x", "Minutes: \"x\" is not a number"},
        {"600000", "10", "Hours: \"600000\" is too large"},
        {"596523", "10", "Hours: \"596523\" is too large"}, // fits 32 bits, but not added to now
    };
    for (const auto& c : cases) {
        controls.setText("txtBrowsingHours", c.hours);
        controls.setText("txtBrowsingMinutes", c.minutes);
        windows.messages.clear();
        engine.Start();
        ASSERT_EQ(windows.messages.size(), 1u) << c.hours;
        EXPECT_EQ(windows.messages[0].text, c.message);
        EXPECT_EQ(windows.messages[0].title, "Kestrova");
        EXPECT_TRUE(idle());
        EXPECT_TRUE(browser.calls.empty());
        EXPECT_EQ(controls.text("txtCurrentWebSite"), "");
    }
}

TEST_F(BrowsingRun, DoesNotBeginWithoutAPointerOrABrowser)
{
    const std::string noPointer = "The mouse pointer cannot be moved on this display: no X display";
    const std::string noBrowser = "No web browser with a WebDriver server was found";
    pointer.unavailableReason = noPointer;
    engine.Start();
    pointer.unavailableReason.clear();
    browser.unavailableReason = noBrowser;
    engine.Start();
    ASSERT_EQ(windows.messages.size(), 2u);
    EXPECT_EQ(windows.messages[0].text, noPointer);
    EXPECT_EQ(windows.messages[1].text, noBrowser);
    EXPECT_EQ(engine.BrowserOpen(), 0) << "nothing changed";
    EXPECT_EQ(windows.yields(), 0);
    EXPECT_TRUE(idle());
}

TEST_F(BrowsingRun, DoesNotBeginWithAListFileThatCannotBeReadOrIsEmpty)
{
    const auto empty = std::filesystem::temp_directory_path() / "kestrova-run-test-empty-list.txt";
    std::ofstream(empty, std::ios::binary).flush();
    for (const std::string& path : {std::string("no-such-folder/list.txt"), empty.string()}) {
        controls.setText("UrlFileName", path);
        windows.messages.clear();
        engine.Start();
        ASSERT_EQ(windows.messages.size(), 1u);
        EXPECT_NE(windows.messages[0].text.find(path), std::string::npos) << windows.messages[0].text;
        EXPECT_TRUE(idle());
        EXPECT_TRUE(browser.calls.empty());
    }
    std::filesystem::remove(empty);
}

TEST_F(BrowsingRun, SetsTheBrowsersStartGoingOnlyOnceStartsChecksHavePassed)
{
    controls.setText("UrlFileName", "no-such-folder/list.txt");
    engine.Start();
    EXPECT_EQ(browser.startsSoon, 0);

    controls.setText("UrlFileName", "");
    controls.setText("txtBrowsingMinutes", "0.4"); // ends before its first site change
    engine.Start();
    EXPECT_EQ(browser.startsSoon, 1);
    EXPECT_TRUE(browser.calls.empty());
}

TEST_F(BrowsingRun, SaysHowManyLinesOfALongListFileWereLeftOutAndGoesOn)
{
    const auto path = std::filesystem::temp_directory_path() / "kestrova-run-test-long-list.txt";
    {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 510; ++i)
            out << "http://127.0.0.1/" << i << "\r\n";
    }
    controls.setText("UrlFileName", path.string());
    controls.setText("txtBrowsingMinutes", "0.4");
    engine.Start();
    std::filesystem::remove(path);
    ASSERT_EQ(windows.messages.size(), 1u);
    EXPECT_NE(windows.messages[0].text.find("9 lines"), std::string::npos) << windows.messages[0].text;
    EXPECT_EQ(engine.Sites().UrlLast(), 500);
    EXPECT_EQ(controls.text("txtCurrentWebSite"), "http://127.0.0.1/0");
}

} // namespace
} // namespace kestrova
