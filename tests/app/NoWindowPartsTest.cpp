#include "app/NoWindowParts.h"
#include "run/EngineFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace kestrova::app {
namespace {

// Status lines written to a temporary file, each stamped "12:00:00".
struct Lines {
    Lines() : file(std::tmpfile()), status(file, [] { return std::string("12:00:00"); }) {}
    ~Lines() { std::fclose(file); }
    std::string written()
    {
        std::string text(4096, '\0');
        std::rewind(file);
        text.resize(std::fread(text.data(), 1, text.size(), file));
        return text;
    }
    std::FILE* file;
    StatusLines status;
};

// Records nothing; counts what reaches it.
struct CountingPointer final : Pointer {
    void ensureAvailable() override {}
    std::optional<ScreenPoint> position() override { return std::nullopt; }
    void moveTo(ScreenPoint) override { ++moves; }
    void leftButtonDown() override { ++downs; }
    void leftButtonUp() override { ++ups; }
    // Told later, as a pointer inside a browser's page is, when `deferred`.
    void whenCarriedOut(std::function<void(bool carried)> done) override
    {
        if (deferred)
            waiting = std::move(done);
        else
            done(true);
    }
    int moves = 0, downs = 0, ups = 0;
    bool deferred = false;
    std::function<void(bool carried)> waiting;
};

TEST(StatusLinesTest, ShowWhatCouldSteerTheTerminalAsEscapesOnOneLine)
{
    const struct {
        std::string what;
        std::string line;
    } cases[] = {
        {"page http://example.org/", "12:00:00 page http://example.org/\n"},
        {"page http://a/\x1b]0;owned\x07x", "12:00:00 page http://a/\\x1B]0;owned\\x07x\n"},
        {std::string("page a\0b", 8), "12:00:00 page a\\x00b\n"},
        {"page a\r\nb\x7f", "12:00:00 page a  b\\x7F\n"},
        // U+009B, the terminal's one-byte control sequence introducer, and U+00E9 left as it is.
        {"page \xc2\x9b" "2J caf\xc3\xa9", "12:00:00 page \\x9B" "2J caf\xc3\xa9\n"},
    };
    for (const auto& c : cases) {
        Lines lines;
        lines.status.write(c.what);
        EXPECT_EQ(lines.written(), c.line);
    }
}

TEST(CommandLineControlsTest, StartFromTheCataloguesTextsAndKeepTheBrowsingTimeRules)
{
    Lines lines;
    CommandLineControls controls(lines.status);
    EXPECT_EQ(controls.text("txtTimeIntervalWeb"), "10");
    EXPECT_EQ(controls.text("txtWebTime4"), "200");
    EXPECT_EQ(controls.text("txtConfineCursorMoves"), "100");
    EXPECT_EQ(controls.check("chkMouseClick"), 0);
    controls.setCheck("chkMouseClick", true);
    EXPECT_EQ(controls.check("chkMouseClick"), 1);
    controls.setText("txtBrowsingMinutes", "75");
    EXPECT_EQ(controls.text("txtBrowsingMinutes"), "60");
    controls.setText("txtBrowsingHours", "-3");
    EXPECT_EQ(controls.text("txtBrowsingHours"), "0");
    EXPECT_EQ(lines.written(), "");
}

TEST(CommandLineControlsTest, EachPageShownAndEachSkippedEventIsAStatusLine)
{
    Lines lines;
    CommandLineControls controls(lines.status);
    CountingPointer inner;
    WatchedPointer pointer(inner);
    StatusLineObserver observer(lines.status, pointer);
    observer.runStarted({}, "http://first.example/"); // Start's, before any page is shown
    observer.pageShown({"http://a.example/"});
    observer.pageShown({"http://a.example/"}); // the same page drawn again
    // A box to blame is told by the controls, once.
    const std::string why = "Time Interval between Website Change: \"x\" is not a number";
    observer.eventSkipped({RunEvent::SiteChange, why, "txtTimeIntervalWeb", {}});
    controls.reportUnusable("txtTimeIntervalWeb", why);
    observer.eventSkipped({RunEvent::CursorMove, "no pointer\r\nhere", {}, {}});
    observer.eventSkipped({RunEvent::PageStep, "the press led nowhere", {}, {}});
    observer.noteMade("9 lines of the list file were left out");
    StandardErrorServices services(lines.status);
    services.report("no UPower on the system bus");
    EXPECT_EQ(lines.written(), "12:00:00 page http://a.example/\n"
                               "12:00:00 page http://a.example/\n"
                               "12:00:00 skipped: Time Interval between Website Change: \"x\" is not a number\n"
                               "12:00:00 A cursor move was skipped: no pointer  here\n"
                               "12:00:00 A step of the page's reading was skipped: the press led nowhere\n"
                               "12:00:00 9 lines of the list file were left out\n"
                               "12:00:00 no UPower on the system bus\n");
    EXPECT_EQ(services.status(), 0);
    services.messageBox("Chromium Turned Off\r\n\r\nRestart Kestrova Program", "Chromium Turned Off");
    EXPECT_EQ(services.status(), 1) << "a message means the run failed";
}

TEST(MessageLineTest, AMessageBoxIsOneCleanLineWithoutTheProgramsTitleOrTheAdviceToRestart)
{
    struct Case {
        const char* text;
        const char* title;
        const char* line;
    };
    const Case cases[] = {
        {"The WebDriver server of Chrome on http://grid:4444 refused the user name and password (HTTP 401).\r\n\r\n"
         "Restart Kestrova Program",
         "Kestrova",
         "The WebDriver server of Chrome on http://grid:4444 refused the user name and password (HTTP 401)."},
        {"Chromium Turned Off\r\n\r\nRestart Kestrova Program", "Chromium Turned Off", "Chromium Turned Off"},
        {"The list file \"l.txt\" holds no addresses: it is empty.", "Kestrova",
         "The list file \"l.txt\" holds no addresses: it is empty."},
        {"First sentence.\r\nSecond one", "Title", "Title: First sentence. Second one"},
        {"a\r\n\r\nb", "Kestrova", "a: b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageLine(c.text, c.title), c.line) << c.text;
}

TEST(StatusLineObserverTest, APageReachedByALinkAndEachBurstOfTheWheelAreLinesOfTheirOwn)
{
    Lines lines;
    CountingPointer inner;
    WatchedPointer pointer(inner);
    StatusLineObserver observer(lines.status, pointer);
    observer.pageShown({"http://a.example/", PageSource::List});
    observer.pageScrolled(300);
    observer.pageScrolled(-200);
    observer.pageShown({"http://a.example/next\x1b[2J", PageSource::Link});
    EXPECT_EQ(lines.written(), "12:00:00 page http://a.example/\n"
                               "12:00:00 scroll down 300\n"
                               "12:00:00 scroll up 200\n"
                               "12:00:00 link http://a.example/next\\x1B[2J\n");
}

// A move's line waits for the browser to carry the move out; one it did not is said as such.
TEST(StatusLineObserverTest, AMoveLineIsWrittenOnlyOnceThePointerCarriedTheMoveOut)
{
    Lines lines;
    CountingPointer inner;
    inner.deferred = true;
    WatchedPointer pointer(inner);
    StatusLineObserver observer(lines.status, pointer);
    pointer.moveTo({412, 300});
    observer.cursorMoveMade();
    EXPECT_EQ(lines.written(), "");
    inner.waiting(true);
    pointer.moveTo({10, 20});
    observer.cursorMoveMade();
    inner.waiting(false);
    EXPECT_EQ(lines.written(), "12:00:00 cursor jump to 412,300\n"
                               "12:00:00 A cursor move was skipped: the browser did not carry it out "
                               "(cursor jump to 10,20)\n");
}

TEST(StatusLineObserverTest, WritesALineWhenAHoldBeginsAndWhenItEndsNamingIt)
{
    Lines lines;
    CountingPointer inner;
    WatchedPointer pointer(inner);
    StatusLineObserver observer(lines.status, pointer);
    observer.holdChanged("outside active hours until Mon 08:30");
    observer.holdChanged("on battery"); // another hold applies as the first lets go
    observer.holdChanged("");
    EXPECT_EQ(lines.written(), "12:00:00 held: outside active hours until Mon 08:30\n"
                               "12:00:00 held: on battery\n"
                               "12:00:00 resumed after: on battery\n");
}

TEST(WatchedPointerTest, TellsAJumpOrAPathWithItsClicksAndPassesEverythingOn)
{
    CountingPointer inner;
    WatchedPointer pointer(inner);
    pointer.moveTo({412, 300});
    EXPECT_EQ(pointer.moveDone(), "cursor jump to 412,300");
    pointer.moveTo({10, 20});
    pointer.leftButtonDown();
    pointer.leftButtonUp();
    EXPECT_EQ(pointer.moveDone(), "cursor jump to 10,20 click");
    for (int x = 0; x < 41; ++x) {
        pointer.moveTo({x, 7});
        if (x % 20 == 0) {
            pointer.leftButtonDown();
            pointer.leftButtonUp();
        }
    }
    EXPECT_EQ(pointer.moveDone(), "cursor path to 40,7, 41 steps, 3 clicks");
    EXPECT_EQ(inner.moves, 43);
    EXPECT_EQ(inner.downs, 4);
    EXPECT_EQ(inner.ups, 4);
}

// The lines a run with no window writes, told by a real engine on fakes.
TEST(StatusLineObserverTest, WritesAPageLineForEachPageAndAMoveLineOnceTheMoveIsOver)
{
    test::EngineRig rig;
    rig.controls.setText("txtBrowsingHours", "5");
    rig.controls.setText("txtTimeIntervalWeb", "1000");
    rig.controls.setCheck("chkAdvMouseClicks", 1); // the move is a path
    rig.dice.pushFor(1, 41);                       // the address at 1.5 s
    rig.dice.pushFor(1, 100);                      // the path at 3.5 s: 201 steps
    rig.dice.pushFor(280, 400);
    rig.dice.pushFor(60, 300);
    Lines lines;
    WatchedPointer pointer(rig.pointer);
    StatusLineObserver observer(lines.status, pointer);
    Engine engine(Platform{rig.scheduler, rig.dice, pointer, rig.queued, rig.windows, rig.controls, rig.activity});
    engine.AddObserver(observer);
    engine.Start();
    rig.runTo(3.6);
    ASSERT_EQ(rig.navigations(), 1);
    const std::string page = "12:00:00 page " + rig.browser.calls.back().substr(std::string("navigate ").size()) + "\n";
    EXPECT_EQ(lines.written(), page) << "not the list's first address at Start, nor a path under way";
    rig.runTo(10);
    EXPECT_EQ(lines.written(), page + "12:00:00 cursor path to 600,340, 201 steps, 11 clicks\n");
}

} // namespace
} // namespace kestrova::app
