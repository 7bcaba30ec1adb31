// What the engine tells its observers: each notification, when it comes, and with what.
#include "EngineFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace kestrova {
namespace {

using Told = std::vector<std::string>;
using TellingObservers = test::EngineFixture;

TEST_F(TellingObservers, TheRunFromItsStartThroughItsPagesMovesAndDueTimesToItsEnd)
{
    controls.setText("txtTimeIntervalWeb", "1000");
    controls.setText("txtTimeIntervalCursor", "1000");
    test::RecordingObserver second{kStartStamp};
    engine.AddObserver(second);
    engine.Start();
    runTo(61);
    ASSERT_EQ(navigations(), 1);
    const std::string page = browser.calls.back().substr(std::string("navigate ").size());
    // Stamps less the one of the click: the end at 60, the first page at 1, the first move at 3;
    // each event, at 1.5 and 3.5 s after the click, sets its next 999 on from the stamp it came at,
    // so that the next comes 1000 seconds after it, once the stamp of now has passed that one.
    const Told expected{"started 60 1 3 " + engine.Sites().UrlList(0), "due 60 1001 3", "page " + page,
                        "cursor move begun", "cursor move", "due 60 1001 1003", "ended"};
    EXPECT_EQ(observer.told, expected);
    EXPECT_EQ(second.told, expected) << "every observer is told";

    engine.RemoveObserver(second);
    engine.Start();
    engine.Stop();
    EXPECT_EQ(second.told, expected) << "a removed observer is told nothing more";
    EXPECT_EQ(observer.told.back(), "ended");
}

TEST_F(TellingObservers, APathAsItBeginsAndAgainAfterItsLastStep)
{
    controls.setText("txtTimeIntervalCursor", "1000");
    controls.setCheck("chkAdvMouseClicks", 1); // the move at 3.5 s is a path of 201 steps
    dice.pushFor(1, 41);
    dice.pushFor(1, 100);
    dice.pushFor(280, 400);
    dice.pushFor(60, 300);
    engine.Start();
    const auto count = [this](const char* line) {
        return std::count(observer.told.begin(), observer.told.end(), line);
    };
    runTo(3.6);
    EXPECT_EQ(count("cursor move begun"), 1);
    EXPECT_EQ(count("cursor move"), 0) << "the path is under way";
    runTo(5);
    EXPECT_EQ(count("cursor move begun"), 1);
    EXPECT_EQ(count("cursor move"), 1);
}

TEST_F(TellingObservers, HeldAndResumedForThePersonOnceEach)
{
    controls.setText("txtTimeIntervalCursor", "0");
    at(5.2, [this] { activity.touch(); });
    engine.Start();
    runTo(13);
    // Held at the move due at 5.5 s, resumed at 8.2 s; each told once, though the run looks again
    // in between.
    EXPECT_EQ(observer.starting("held").size(), 1u);
    EXPECT_EQ(observer.starting("resumed").size(), 1u);
    const auto held = std::find(observer.told.begin(), observer.told.end(), "held");
    const auto resumed = std::find(observer.told.begin(), observer.told.end(), "resumed");
    EXPECT_LT(held, resumed);
    EXPECT_EQ(std::find(held, resumed, "cursor move"), resumed) << "no move while held";
}

TEST_F(TellingObservers, SkippedEventsNameTheBoxToBlameAndTheNoteIsToldNotReported)
{
    const auto path = std::filesystem::temp_directory_path() / "kestrova-observer-test-long-list.txt";
    {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 502; ++i)
            out << "http://127.0.0.1/" << i << "\r\n";
    }
    controls.setText("txtTimeIntervalWeb", "abc");
    pointer.placeAt({40000, 10}); // no cursor move can be made from there
    engine.Start({path.string()});
    std::filesystem::remove(path);
    runTo(4);
    ASSERT_GE(observer.told.size(), 2u);
    EXPECT_EQ(observer.told[1], "note " + engine.Note());
    ASSERT_EQ(observer.starting("skipped site change").size(), controls.unusable.size());
    EXPECT_EQ(observer.starting("skipped site change")[0],
              "skipped site change: Time Interval between Website Change: \"abc\" is not a number");
    ASSERT_EQ(observer.starting("skipped cursor move").size(), 1u);
    EXPECT_EQ(observer.starting("skipped cursor move")[0].rfind("skipped cursor move: The mouse pointer stands at", 0),
              0u);
    // The site changes' box is to blame, nothing the person typed for the pointer's.
    std::vector<std::string> blamed;
    for (const auto& line : observer.starting("skipped "))
        blamed.push_back(line.rfind("skipped site change", 0) == 0 ? "txtTimeIntervalWeb" : "");
    EXPECT_EQ(observer.blamedBoxes, blamed);
    EXPECT_TRUE(windows.reports.empty()) << "what the observers are told is not said a second time";
}

TEST_F(TellingObservers, ASiteChangeTheBrowserCouldNotMakeIsToldWithItsAddressAndWhy)
{
    controls.setText("txtTimeIntervalWeb", "1000");
    browser.failingCall = "navigate ";
    engine.Start();
    runTo(2);
    const auto skipped = observer.starting("skipped site change");
    ASSERT_EQ(skipped.size(), 1u);
    const std::string failed = browser.calls.back(); // "navigate ADDRESS FAILED"
    const std::string address = failed.substr(9, failed.size() - 9 - 7);
    EXPECT_EQ(skipped[0], "skipped site change: timeout: page took too long [to " + address + "]");
    EXPECT_TRUE(observer.shown().empty());
    EXPECT_TRUE(windows.reports.empty()) << "what the observers are told is not said a second time";
    EXPECT_EQ(SkippedLine({RunEvent::SiteChange, "timeout", {}, "http://a.example/"}),
              "A site change to \"http://a.example/\" was skipped: timeout");
}

TEST_F(TellingObservers, AStartThatCannotBeginEndsWithItsMessage)
{
    pointer.unavailableReason = "no XTest";
    engine.Start();
    EXPECT_EQ(windows.messages.size(), 1u);
    controls.setText("txtBrowsingHours", "x");
    pointer.unavailableReason.clear();
    engine.Start();
    EXPECT_EQ(windows.messages.size(), 2u);
    EXPECT_EQ(observer.told, (std::vector<std::string>{"ended", "ended"}));
    EXPECT_TRUE(idle());
}

TEST_F(TellingObservers, APageAskedForByAnEarlierRunIsShownButNotOfThisRun)
{
    queued.latency = 1200; // the page asked for at 1.5 s is answered at 2.7 s
    engine.Start();
    at(2.0, [this] { engine.Stop(); });
    at(2.5, [this] { engine.Start(); });
    runTo(4.5);
    ASSERT_EQ(observer.starting("late page").size(), 1u);
    EXPECT_TRUE(observer.starting("page").empty());
    EXPECT_EQ(engine.PagesShown(), 0);
    // Told after the second Start all the same: the browser shows it.
    const auto late = std::find(observer.told.begin(), observer.told.end(), observer.starting("late page")[0]);
    EXPECT_EQ(std::count_if(observer.told.begin(), late, [](const std::string& line) { return line.starts_with("started"); }),
              2);
}

TEST_F(TellingObservers, ExitAndAGoneBrowserEndTheRunForThemToo)
{
    engine.Start();
    engine.Exit();
    EXPECT_EQ(observer.told.back(), "ended");

    test::EngineRig rig;
    rig.controls.setText("txtTimeIntervalWeb", "1");
    rig.engine.Start();
    rig.runTo(1.5);
    rig.browser.failFrom = static_cast<int>(rig.browser.calls.size());
    rig.runTo(30);
    EXPECT_EQ(rig.observer.told.back(), "ended");
    EXPECT_EQ(rig.observer.starting("ended").size(), 1u);
}

} // namespace
} // namespace kestrova
