#include "EngineFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace kestrova {
namespace {

using BrowsingRun = test::EngineFixture;
using Times = std::vector<std::int64_t>;

// The first events fall on whole-second marks: the second mark after the start of the click's
// second for the site, the fourth for the cursor. A click at 10.999 s gives 12.000 and 14.000 s,
// which is 1001 and 3001 ms later.
TEST_F(BrowsingRun, FirstSiteChangeComesOneToTwoAndFirstCursorMoveThreeToFourSecondsAfterEveryStart)
{
    // Wherever in its second the click falls, and on a second Start as on the first.
    struct Case {
        std::int64_t intoTheSecond; // milliseconds
        std::int64_t site, cursor;  // milliseconds after the click
    };
    // The cases take the first millisecond of a second, its middle and its last, where a rounding
    // slip would show as a whole second too many or too few.
    for (const Case c : {Case{0, 2000, 4000}, Case{500, 1500, 3500}, Case{999, 1001, 3001}}) {
        SCOPED_TRACE(c.intoTheSecond);
        // Each case has its own rig, but both Starts share it, so the second one meets whatever
        // the first left in the engine.
        test::EngineRig rig;
        // With 1000 s between events, the 5 s watched below can hold only the first of each kind.
        rig.controls.setText("txtTimeIntervalWeb", "1000");
        rig.controls.setText("txtTimeIntervalCursor", "1000");
        for (int start = 0; start < 2; ++start) {
            // Dropping the part second and adding ten whole ones puts the click ahead of the clock
            // at a known offset: from 12,300 ms with an offset of 500 it becomes 22,500 ms.
            const std::int64_t click = (rig.clock.milliseconds() / 1000 + 10) * 1000 + c.intoTheSecond;
            rig.scheduler.runUntil(click);
            // Without this, the second Start's times would be counted behind those of the first,
            // and the sizes below would be 2.
            rig.siteTimes.clear();
            rig.pointer.moveTimes.clear();
            rig.engine.Start();
            rig.scheduler.runUntil(click + 5000);
            rig.engine.Stop();
            ASSERT_EQ(rig.siteTimes.size(), 1u);
            ASSERT_EQ(rig.pointer.moveTimes.size(), 1u);
            EXPECT_EQ(rig.siteTimes[0] + rig.kStart - click, c.site);
            EXPECT_EQ(rig.pointer.moveTimes[0] + rig.kStart - click, c.cursor);
            EXPECT_TRUE(rig.idle());
        }
    }
}

// The browsing time here is 60 s. Stamps hold whole seconds and the end must be passed, not just
// reached, so a run begun half a second into a second lasts 60.5 s.
TEST_F(BrowsingRun, ReturnsFromStartAndEndsOnItsOwnWhenTheBrowsingTimeHasPassed)
{
    controls.setText("txtTimeIntervalWeb", "1000");
    controls.setText("txtTimeIntervalCursor", "1000");
    engine.Start();
    EXPECT_FALSE(idle());
    EXPECT_TRUE(controls.enabled("cmdStop"));
    runTo(60.49);
    EXPECT_FALSE(idle());
    EXPECT_EQ(windows.restored, 0);
    runTo(60.5); // the first moment the stamp of now passes the end
    EXPECT_TRUE(idle());
    EXPECT_EQ(windows.restored, 1);
    EXPECT_EQ(siteTimes, Times{1500});
    EXPECT_EQ(pointer.moveTimes, Times{3500});
    EXPECT_EQ(scheduler.pending(), 0u) << "nothing is left to come";
}

TEST_F(BrowsingRun, ShowsTheListsFirstAddressAtStartAndEachVisitedOneAfter)
{
    engine.Start();
    ASSERT_EQ(observer.starting("started").size(), 1u);
    EXPECT_TRUE(observer.starting("started")[0].ends_with(" " + engine.Sites().UrlList(0))) << observer.told[0];
    EXPECT_EQ(navigations(), 0);
    runTo(1.5);
    ASSERT_EQ(navigations(), 1);
    ASSERT_EQ(observer.shown().size(), 1u);
    EXPECT_EQ(browser.calls.back(), "navigate " + observer.shown()[0].substr(5));
    EXPECT_EQ(engine.PagesShown(), 1);
}

TEST_F(BrowsingRun, OfZeroSecondsEndsWhenTheSecondChangesBeforeAnyEvent)
{
    // Minutes are rounded to a whole number before they are turned into seconds, so 0.4 gives 0
    // and not 24 s. The run then ends at the next change of second, 0.5 s on, a second ahead of
    // the first site change.
    controls.setText("txtBrowsingMinutes", "0.4");
    engine.Start();
    runTo(0.49);
    EXPECT_FALSE(idle());
    runTo(0.5);
    EXPECT_TRUE(idle());
    runTo(10);
    EXPECT_EQ(navigations(), 0);
    EXPECT_TRUE(pointer.moveTimes.empty());
}

TEST_F(BrowsingRun, ASiteChangeDueAsTheRunEndsIsStillMade)
{
    // The first change at 1.5 s sets the next 59 s on: 60.5 s, the moment the run ends.
    controls.setText("txtTimeIntervalWeb", "59");
    controls.setText("txtTimeIntervalCursor", "1000");
    engine.Start();
    runTo(60.499);
    EXPECT_EQ(navigations(), 1);
    EXPECT_FALSE(idle());
    // One pass finds both the change and the end due. It makes the change first, so the count
    // rises to 2 although the run is over at the same moment.
    runTo(60.5);
    EXPECT_EQ(navigations(), 2);
    EXPECT_TRUE(idle());
    EXPECT_EQ(windows.restored, 1);
}

// A run whose first cursor move is a long path with a site change due at the same moment, so that
// tests can step in while the path is under way, from 3.5 s to just before 3.9 s.
struct DuringAPath : test::EngineFixture {
    DuringAPath()
    {
        // Five hours keep the run's own end far away, so an end seen in these tests comes from
        // Stop or Exit.
        controls.setText("txtBrowsingHours", "5");
        controls.setText("txtTimeIntervalWeb", "2"); // changes at 1.5 s, then 3.5 s with the cursor move
        controls.setCheck("chkAdvMouseClicks", 1);   // the move is a path
        dice.pushFor(1, 41);                         // the address at 1.5 s
        dice.pushFor(1, 100);                        // the target at 3.5 s: (600, 300), 201 steps
        dice.pushFor(280, 400);
        dice.pushFor(60, 300);
    }
    // The first step is made at 3500 itself, so 201 steps have 200 gaps between them: 200 times
    // 1.98 ms is 396 ms.
    static constexpr std::int64_t kPathEnd = 3500 + 396; // the last of 201 steps, 1.98 ms apart
};

TEST_F(DuringAPath, StopLetsThePathAndTheSiteChangeDueWithItFinishThenEndsTheRun)
{
    engine.Start();
    at(3.6, [&] {
        engine.Stop();
        EXPECT_TRUE(controls.enabled("cmdStart")) << "the buttons flip at once";
        EXPECT_FALSE(controls.enabled("cmdStop"));
    });
    // Time stops just after the click, with about 50 of the 201 steps made, to show that the
    // buttons have changed while the run's work is still unfinished.
    runTo(3.6);
    EXPECT_EQ(navigations(), 1) << "the site change due at 3.5 s waits for the path";
    runTo(30);
    ASSERT_EQ(pointer.moveTimes.size(), 201u) << "the path runs to its end";
    EXPECT_EQ(pointer.moveTimes.back(), kPathEnd);
    EXPECT_EQ(pointer.clicks, 11);
    EXPECT_EQ(navigations(), 2) << "the site change due in the same pass is made";
    // The pass goes on to its site change a millisecond after the last step, so the change due at
    // 3500 is made at 3897.
    EXPECT_EQ(siteTimes.back(), kPathEnd + 1);
    EXPECT_TRUE(idle());
    EXPECT_EQ(windows.restored, 1);
    EXPECT_EQ(engine.BrowserOpen(), -1);
    EXPECT_EQ(std::count(browser.calls.begin(), browser.calls.end(), "quit"), 0) << "the browser stays open";
    EXPECT_EQ(scheduler.pending(), 0u);
}

TEST_F(DuringAPath, StartAgainWhileTheStoppedRunsPathFinishesBeginsANewRunOnTime)
{
    engine.Start();
    at(3.6, [&] { engine.Stop(); });
    at(3.7, [&] { engine.Start(); });
    runTo(3.7);
    // These boxes are changed after the new Start and still count, since an interval is read as
    // its event comes. Left at 2 s, the site box would bring more changes before 30 s and break
    // the single time expected below.
    controls.setText("txtTimeIntervalWeb", "1000");
    controls.setText("txtTimeIntervalCursor", "1000");
    controls.setCheck("chkAdvMouseClicks", 0);
    // Drops the change made at 1.5 s. The old pass still had one to make after its path, at about
    // 3.9 s, and it would show up here if the new Start had not replaced it.
    siteTimes.clear();
    runTo(30);
    // 3.7 s lies 0.2 s into a second of the stamps: the new run's first events come 1.8 and 3.8 s after it.
    ASSERT_EQ(pointer.moveTimes.size(), 202u);
    EXPECT_EQ(pointer.moveTimes.back(), 3700 + 3800) << "the new run's first cursor move";
    EXPECT_EQ(siteTimes, Times{3700 + 1800}) << "the new run's due times replaced the old pass's";
    EXPECT_FALSE(idle());
}

TEST_F(DuringAPath, ObserversAreToldOfAPathAfterItsLastStepAndOfAJumpAsItIsMade)
{
    // Each call notes how many moves the pointer had made by then, which tells a call after the
    // last step (201) from one at the first step (1).
    std::vector<std::size_t> movesWhenTold;
    observer.onCursorMove = [&] { movesWhenTold.push_back(pointer.moveTimes.size()); };
    controls.setText("txtTimeIntervalCursor", "2"); // the next move, at 5.5 s, is a jump
    engine.Start();
    at(3.6, [&] { controls.setCheck("chkAdvMouseClicks", 0); });
    // The last step comes at 3.896 s, so at 3.89 s a few are still to come.
    runTo(3.89);
    EXPECT_TRUE(movesWhenTold.empty()) << "the path is still under way";
    runTo(5.499);
    EXPECT_EQ(movesWhenTold, (std::vector<std::size_t>{201}));
    runTo(5.5);
    EXPECT_EQ(movesWhenTold, (std::vector<std::size_t>{201, 202}));
}

TEST_F(DuringAPath, APathCutShortIsNotTold)
{
    int told = 0;
    observer.onCursorMove = [&] { ++told; };
    engine.Start();
    at(3.6, [&] { engine.Exit(); });
    runTo(30);
    EXPECT_EQ(told, 0);
}

TEST_F(DuringAPath, ExitEndsTheProgramAtOnceAndNothingReachesThePointerOrTheBrowserAfter)
{
    // The browser's check takes until 2.5 s, and only then is the change due at 1.5 s asked for.
    // Its answer would come at 5 s, well after the Exit at 3.6 s.
    queued.latency = 2500; // the site change of 1.5 s is still in flight at the click
    engine.Start();
    std::size_t movesAtExit = 0, browserCallsAtExit = 0;
    // The counts are taken inside the click, just before Exit, so that even one step or browser
    // call made after it would make the later comparisons fail.
    at(3.6, [&] {
        movesAtExit = pointer.moveTimes.size();
        browserCallsAtExit = browser.calls.size();
        engine.Exit();
    });
    // Runs well past the 5 s answer and the path's planned end, giving everything that was queued
    // its chance to act.
    runTo(70);
    EXPECT_EQ(windows.ended, 1);
    EXPECT_EQ(windows.closed, (std::vector<SecondaryWindow>{SecondaryWindow::AdvancedTimingCursor,
                                                             SecondaryWindow::AdvancedTimingWeb,
                                                             SecondaryWindow::Help}));
    EXPECT_GT(movesAtExit, 1u);
    EXPECT_LT(movesAtExit, 201u);
    EXPECT_EQ(pointer.moveTimes.size(), movesAtExit);
    EXPECT_EQ(browser.calls.size(), browserCallsAtExit);
    EXPECT_EQ(std::count(browser.calls.begin(), browser.calls.end(), "quit"), 0) << "the browser's owner quits it";
    EXPECT_EQ(engine.AppActive(), 0);
    EXPECT_EQ(engine.PagesShown(), 0) << "the answer that came after Exit counts nothing";
    EXPECT_EQ(windows.restored, 0) << "none of a run's end steps ran";
    EXPECT_EQ(scheduler.pending(), 0u);
}

TEST_F(BrowsingRun, ExitWithNoRunEverStartedLeavesTheBrowserAlone)
{
    engine.Exit();
    EXPECT_EQ(windows.ended, 1);
    EXPECT_EQ(windows.closed.size(), 3u);
    // Exit must not start a browser merely to shut it down, so no request at all may be queued.
    EXPECT_EQ(queued.requests, 0);
    engine.Exit();
    EXPECT_EQ(windows.ended, 1) << "a second Exit, from a signal, changes nothing";
}

TEST_F(BrowsingRun, KeepsItsBrowsingTimeWhereTheWallClockWouldJump)
{
    // The due times follow a clock that never jumps: a four-hour run started at 22:00 on the last
    // day of a month lasts four hours, across midnight and the turn of the month alike.
    controls.setText("txtBrowsingHours", "4");
    controls.setText("txtBrowsingMinutes", "1");
    controls.setText("txtTimeIntervalWeb", "600");
    controls.setText("txtTimeIntervalCursor", "600");
    const std::int64_t start = (2'147'000'000LL - 5 * 3600) * 1000; // near the top of the stamp's range
    clock.set(start);
    engine.Start();
    scheduler.runUntil(start + 4 * 3600 * 1000 + 60'000);
    EXPECT_FALSE(idle());
    // The start is on a whole second, so the end is passed one full second after the browsing time
    // of 4 h and 1 min, and not half a second as in runs begun at kStart.
    scheduler.runUntil(start + 4 * 3600 * 1000 + 61'000);
    EXPECT_TRUE(idle());
    ASSERT_GE(siteTimes.size(), 20u);
    // Only the gaps are checked, each allowed up to 2 s over the interval. A jump in the clock
    // would show as one gap far too short or too long.
    for (std::size_t i = 1; i < siteTimes.size(); ++i) {
        EXPECT_GE(siteTimes[i] - siteTimes[i - 1], 600'000);
        EXPECT_LE(siteTimes[i] - siteTimes[i - 1], 602'000);
    }
}

TEST_F(BrowsingRun, ABadIntervalSkipsOnlyItsOwnEventsUntilItIsMended)
{
    controls.setText("txtTimeIntervalWeb", "abc");
    controls.setText("txtTimeIntervalCursor", "1");
    // Queued before Start and counted from kStart, this mends the box in mid-run, without a new
    // Start.
    at(20.2, [&] { controls.setText("txtTimeIntervalWeb", "1"); });
    engine.Start();
    runTo(61);
    ASSERT_FALSE(controls.unusable.empty());
    EXPECT_EQ(controls.unusable.front(), "txtTimeIntervalWeb: Time Interval between Website Change: \"abc\" is not a number");
    // Moves at 3.5, 4.5 and so on up to the run's end would be 58, so the bound leaves a little
    // room while still showing that the bad site box holds none of them up.
    EXPECT_GE(pointer.moveTimes.size(), 55u) << "cursor moves go on, one every second";
    ASSERT_FALSE(siteTimes.empty());
    EXPECT_GT(siteTimes.front(), 20200);
    EXPECT_LE(siteTimes.front(), 21200) << "tried again within a second of the mend";
    EXPECT_TRUE(windows.messages.empty());
    EXPECT_TRUE(idle());
}

TEST_F(BrowsingRun, ABadConfinementSkipsTheMoveAndKeepsItsDueTime)
{
    controls.setCheck("ChkConfineCursorMoves", 1);
    controls.setText("txtConfineCursorMoves", "wide");
    controls.setText("txtTimeIntervalCursor", "30");
    // Had the skipped move used up its turn, the next would come at 33.5 s. It stays due instead,
    // so the first try after this mend succeeds.
    at(10.2, [&] { controls.setText("txtConfineCursorMoves", "100"); });
    engine.Start();
    runTo(20);
    ASSERT_FALSE(controls.unusable.empty());
    EXPECT_EQ(controls.unusable.front().rfind("txtConfineCursorMoves: ", 0), 0u);
    ASSERT_FALSE(pointer.moveTimes.empty());
    EXPECT_GT(pointer.moveTimes.front(), 10200) << "tried again soon, not 30 seconds later";
    EXPECT_LE(pointer.moveTimes.front(), 11200);
}

TEST_F(BrowsingRun, ACursorMoveThatCannotBeMadeIsSkippedWithALineAndTheRunGoesOn)
{
    // A pointer far out on a very wide desktop: its position leaves 16 bits.
    pointer.placeAt({40000, 10});
    controls.setText("txtTimeIntervalCursor", "10");
    controls.setText("txtTimeIntervalWeb", "5");
    engine.Start();
    runTo(30);
    EXPECT_TRUE(pointer.moveTimes.empty());
    EXPECT_TRUE(windows.messages.empty());
    EXPECT_TRUE(controls.unusable.empty());
    const auto skipped = observer.starting("skipped cursor move");
    ASSERT_EQ(skipped.size(), 3u) << "at 3.5, 13.5 and 23.5 s: each at its own time";
    EXPECT_EQ(skipped[0].rfind("skipped cursor move: The mouse pointer stands at (40000, 10)", 0), 0u) << skipped[0];
    EXPECT_EQ(std::count(skipped.begin(), skipped.end(), skipped[0]), 3);
    EXPECT_GE(navigations(), 4);
    EXPECT_FALSE(idle());
}

TEST_F(BrowsingRun, ASlowBrowserGetsOneSiteChangeAtATime)
{
    queued.latency = 2500;
    controls.setText("txtTimeIntervalWeb", "1"); // due every second
    engine.Start();
    runTo(20);
    // Nothing before the browser's check is answered, at 2.5 s; then the change due at 1.5 s, and
    // each one after when the one before is answered.
    EXPECT_EQ(siteTimes, (Times{2500, 5000, 7500, 10000, 12500, 15000, 17500, 20000}));
    // Pages count when the browser answers: eight changes were asked for, but the one sent at 20 s
    // is not answered until 22.5 s.
    EXPECT_EQ(engine.PagesShown(), 7);
}

TEST_F(DuringAPath, AHandOnThePointerStopsThePathAtItsNextStepAndHoldsTheRun)
{
    engine.Start();
    at(3.6, [&] { activity.touch(); });
    // This is 2.9 s after the touch, so the hold is still on; by 7 s it has run out.
    runTo(6.5);
    ASSERT_FALSE(pointer.moveTimes.empty());
    EXPECT_LE(pointer.moveTimes.back(), 3600) << "no step after the person's hand";
    EXPECT_LT(pointer.moveTimes.size(), 201u);
    EXPECT_TRUE(engine.HeldByUser());
    runTo(7);
    EXPECT_FALSE(engine.HeldByUser()) << "3 s after the hand, as any hold";
}

TEST_F(DuringAPath, AHandOnThePointerStopsNothingWithThePauseSettingOff)
{
    engine.SetPauseWhileUserActive(false);
    engine.Start();
    at(3.6, [&] { activity.touch(); });
    runTo(6.5);
    EXPECT_EQ(pointer.moveTimes.size(), 201u);
    // With the setting off the engine doesn't even ask about the person's activity, so the touch
    // has no way to reach the path.
    EXPECT_EQ(activity.asked, 0);
}

// Texts for the two browsing time boxes and the exact message that Start must show for them.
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
        EXPECT_EQ(queued.requests, 0);
        EXPECT_TRUE(observer.starting("started").empty());
        EXPECT_EQ(scheduler.pending(), 0u);
    }
}

TEST_F(BrowsingRun, DoesNotBeginWithoutAPointerAndEndsWhenNoBrowserCanBeDriven)
{
    const std::string noPointer = "The mouse pointer cannot be moved on this display: no X display";
    // The pointer is checked inside Start, so the message is there on return; the browser's answer
    // comes later through the queue.
    pointer.unavailableReason = noPointer;
    engine.Start();
    ASSERT_EQ(windows.messages.size(), 1u);
    EXPECT_EQ(windows.messages[0].text, noPointer);
    EXPECT_EQ(engine.BrowserOpen(), 0) << "nothing changed";
    EXPECT_EQ(queued.requests, 0);
    EXPECT_TRUE(idle());

    // The browser's check answers after Start has returned, here after the first events were due:
    // they wait for it, and none is made.
    const std::string noBrowser = "No web browser with a WebDriver server was found";
    pointer.unavailableReason.clear();
    browser.unavailableReason = noBrowser;
    queued.latency = 5000;
    engine.Start();
    EXPECT_FALSE(idle());
    runTo(10);
    // The messages were not cleared, so the second is the browser's. It came at 5 s, when the
    // events of 1.5 and 3.5 s were already due.
    ASSERT_EQ(windows.messages.size(), 2u);
    EXPECT_EQ(windows.messages[1].text, noBrowser);
    EXPECT_TRUE(idle());
    EXPECT_EQ(navigations(), 0);
    EXPECT_FALSE(browser.created());
    EXPECT_TRUE(pointer.moveTimes.empty());
}

TEST_F(BrowsingRun, DoesNotBeginWithAListFileThatCannotBeReadOrIsEmpty)
{
    const auto empty = std::filesystem::temp_directory_path() / "kestrova-run-test-empty-list.txt";
    // Opening the stream is what creates the file, with no bytes in it. The temporary closes it at
    // the end of the statement, before Start reads it.
    std::ofstream(empty, std::ios::binary).flush();
    for (const std::string& path : {std::string("no-such-folder/list.txt"), empty.string()}) {
        windows.messages.clear();
        engine.Start({path});
        ASSERT_EQ(windows.messages.size(), 1u);
        EXPECT_NE(windows.messages[0].text.find(path), std::string::npos) << windows.messages[0].text;
        EXPECT_TRUE(idle());
        EXPECT_EQ(queued.requests, 0);
    }
    std::filesystem::remove(empty);
}

TEST_F(BrowsingRun, SetsTheBrowsersStartGoingAtStartAndReusesItAfterwards)
{
    controls.setText("txtBrowsingMinutes", "0.4"); // ends before its first site change
    engine.Start();
    // Start only queues the browser's creation; running what is due at this same moment carries it
    // out without moving the clock.
    scheduler.runDue();
    EXPECT_EQ(browser.calls, std::vector<std::string>{"create"});
    runTo(10);
    engine.Start();
    runTo(20);
    EXPECT_EQ(browser.calls, std::vector<std::string>{"create"}) << "one browser for the program";
}

TEST_F(BrowsingRun, NotesLinesOfALongListFileLeftOutWithoutHoldingTheRun)
{
    const auto path = std::filesystem::temp_directory_path() / "kestrova-run-test-long-list.txt";
    {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 510; ++i)
            out << "http://127.0.0.1/" << i << "\r\n";
    }
    engine.Start({path.string()});
    std::filesystem::remove(path);
    EXPECT_TRUE(windows.messages.empty()) << "nobody may be there to answer a box";
    const auto notes = observer.starting("note ");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("9 lines"), std::string::npos) << notes[0];
    EXPECT_EQ("note " + engine.Note(), notes[0]);
    EXPECT_EQ(engine.Sites().UrlLast(), 500);
    ASSERT_EQ(observer.starting("started").size(), 1u);
    EXPECT_TRUE(observer.starting("started")[0].ends_with(" http://127.0.0.1/0")) << observer.starting("started")[0];
    runTo(1.5);
    EXPECT_EQ(navigations(), 1);
    engine.Stop();
    EXPECT_EQ(engine.Note(), "") << "the note lasts as long as its run";
}

TEST_F(BrowsingRun, ABrowserThatIsGoneEndsTheProgramAndTheRunWithIt)
{
    controls.setText("txtTimeIntervalWeb", "2"); // the second change comes with the cursor move at 3.5 s
    engine.Start();
    runTo(1.5);
    // Calls are numbered from 0, so the count so far is the number of the next call: that one and
    // those after it fail, while the first visit stands.
    browser.failFrom = static_cast<int>(browser.calls.size()); // the user closed the browser
    runTo(30);
    ASSERT_EQ(windows.messages.size(), 1u);
    EXPECT_EQ(windows.messages[0].text, "Chromium Turned Off\r\n\r\nRestart Kestrova Program");
    EXPECT_EQ(windows.ended, 1);
    EXPECT_EQ(engine.AppActive(), 0);
    // The cursor moves before the site changes within a pass, so the move at 3.5 s is made before
    // the failure is met.
    EXPECT_EQ(pointer.moveTimes, Times{3500}) << "the move of the failing pass, and none after";
    EXPECT_EQ(scheduler.pending(), 0u);
}

} // namespace
} // namespace kestrova
