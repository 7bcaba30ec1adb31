#include "CursorFixture.h"
#include "platform/Failure.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace kestrova {
namespace {

using test::CursorFixture;
using test::Trace;

constexpr std::int16_t kOn = 1;
constexpr std::int16_t kOff = 0;
// The path of the straight horizontal worked example: y = y0 + round(0.001 * i * i).
std::vector<std::string> HorizontalPath(int x0, int y0, int steps, int direction)
{
    Trace t;
    for (int i = 0; i < steps; ++i) {
        t.move(x0 + direction * i, y0 + static_cast<int>(std::nearbyint(0.001 * i * i)));
        if (i % 20 == 0)
            t.click();
    }
    return t.entries();
}

TEST(MoveCursor, PathToTheRightSagsBelowTheTargetAndClicksEveryTwentySteps)
{
    CursorFixture f;
    f.pointer.placeAt({400, 300});
    f.scriptTarget(1, 280, 60); // drawn (680, 360), pulled to (600, 300)
    // The end-click box is set, but a path never clicks at its end.
    f.move(kOff, "not a number", kOn, kOn);

    EXPECT_EQ(f.trace(), HorizontalPath(400, 300, 201, +1));
    const auto moves = f.moves();
    EXPECT_EQ(moves[50], "move 450,302");
    EXPECT_EQ(moves[150], "move 550,322");
    EXPECT_EQ(moves.back(), "move 600,340");
}

TEST(MoveCursor, PathStepsComeAboutFiveHundredAndFiveColumnsASecondAndTheMoveEndsAStepAfterTheLast)
{
    CursorFixture f;
    f.pointer.placeAt({400, 300});
    f.scriptTarget(1, 280, 60); // (600, 300): 201 steps
    const std::int64_t start = f.clock.milliseconds();
    f.move(kOff, "", kOff, kOn);
    std::vector<std::int64_t> stepTimes;
    for (std::size_t k = 0; k < f.pointer.calls.size(); ++k)
        if (f.pointer.calls[k].rfind("move ", 0) == 0)
            stepTimes.push_back(f.pointer.timesOfCalls[k] - start);
    ASSERT_EQ(stepTimes.size(), 201u);
    for (std::size_t i = 0; i < stepTimes.size(); ++i)
        ASSERT_EQ(stepTimes[i], static_cast<std::int64_t>(i * 1980 / 1000)) << "step " << i;
    EXPECT_EQ(f.took, 201 * 1980 / 1000);
}

// Each step fires late and takes time of its own, as on a loaded machine or a slow display: the
// steps still keep to the plan counted from the path's start, and the move ends on its time.
TEST(MoveCursor, StepsThatEachRunLateAndTakeTimeStillEndThePathAtItsPlannedTime)
{
    struct Load {
        std::int64_t lateBy, takes;
    };
    for (const Load load : {Load{1, 0}, Load{0, 1}, Load{1, 1}, Load{3, 1}}) {
        SCOPED_TRACE("late by " + std::to_string(load.lateBy) + " ms, taking " + std::to_string(load.takes) + " ms");
        CursorFixture f;
        f.scheduler.lateBy = load.lateBy;
        f.scheduler.taskTakes = load.takes;
        f.pointer.placeAt({400, 300});
        f.scriptTarget(1, 280, 60); // (600, 300): 201 steps
        f.move(kOff, "", kOff, kOn);
        EXPECT_EQ(f.trace(), HorizontalPath(400, 300, 201, +1));
        // The end's own task is late by as much as any; nothing more adds to it.
        EXPECT_LE(f.took, 201 * 1980 / 1000 + load.lateBy + load.takes);
        EXPECT_GE(f.took, 201 * 1980 / 1000);
    }
}

TEST(MoveCursor, APathHeldUpGoesOnAtItsPaceFromWhereItStoppedAndStillEndsOnItsTarget)
{
    struct Stall {
        const char* what;
        void (*hold)(CursorFixture&);
    };
    const Stall stalls[] = {
        {"a busy machine", [](CursorFixture& f) { f.clock.advance(300); }},
        {"a suspend", [](CursorFixture& f) { f.clock.suspend(300); }},
        {"a modal dialog held open", [](CursorFixture& f) {
             f.scheduler.dialogOpen = true;
             f.scheduler.runFor(300);
             f.scheduler.closeDialog();
         }},
    };
    for (const Stall& stall : stalls) {
        SCOPED_TRACE(stall.what);
        CursorFixture f;
        f.pointer.placeAt({400, 300});
        f.scriptTarget(1, 280, 60); // (600, 300): 201 steps
        const std::int64_t start = f.clock.milliseconds();
        std::int64_t ended = -1;
        ASSERT_TRUE(f.motion.MoveCursor(kOff, "", kOff, kOn, [&] { ended = f.clock.milliseconds(); }));
        f.scheduler.runFor(100); // steps 0 to 51
        stall.hold(f);
        const std::int64_t resumed = f.clock.milliseconds();
        f.scheduler.runFor(60'000);

        EXPECT_EQ(f.trace(), HorizontalPath(400, 300, 201, +1));
        std::vector<std::int64_t> stepTimes;
        for (std::size_t k = 0; k < f.pointer.calls.size(); ++k)
            if (f.pointer.calls[k].rfind("move ", 0) == 0)
                stepTimes.push_back(f.pointer.timesOfCalls[k]);
        ASSERT_EQ(stepTimes.size(), 201u);
        ASSERT_EQ(stepTimes[51], start + 100);
        // Step 52 was due in the stall and comes at its end; the rest follow as a path's first steps do.
        for (std::size_t i = 52; i < stepTimes.size(); ++i)
            ASSERT_EQ(stepTimes[i], resumed + static_cast<std::int64_t>((i - 52) * 1980 / 1000)) << "step " << i;
        EXPECT_EQ(ended, resumed + 149 * 1980 / 1000);
    }
}

TEST(MoveCursor, PathToTheLeftSagsTheSameWay)
{
    CursorFixture f;
    f.pointer.placeAt({600, 300});
    f.scriptTarget(1, 80, 60); // drawn (480, 360), pulled to (400, 300)
    f.move(kOff, "", kOff, kOn);

    EXPECT_EQ(f.trace(), HorizontalPath(600, 300, 201, -1));
    EXPECT_EQ(f.moves().back(), "move 400,340");
}

TEST(MoveCursor, SlopedPathEndsOneColumnShortWhenTheLoopTestRoundsItShorter)
{
    CursorFixture f;
    f.pointer.placeAt({200, 150});
    f.scriptTarget(26, 100, 126); // drawn (300, 426), pulled to (300, 366)
    f.move(kOff, "", kOff, kOn);

    const auto moves = f.moves();
    ASSERT_EQ(moves.size(), 100u);
    EXPECT_EQ(moves.front(), "move 200,150");
    EXPECT_EQ(moves.back(), "move 299,374");
    std::vector<std::size_t> clickedAfterMove;
    int move = -1;
    for (const auto& call : f.pointer.calls) {
        if (call.rfind("move", 0) == 0)
            ++move;
        else if (call == "down")
            clickedAfterMove.push_back(static_cast<std::size_t>(move));
    }
    EXPECT_EQ(clickedAfterMove, (std::vector<std::size_t>{0, 20, 40, 60, 80}));
}

TEST(MoveCursor, LoopTestRoundedToSinglePrecisionKeepsALastStepThatDoublePrecisionWouldDrop)
{
    CursorFixture f;
    f.pointer.placeAt({400, 300});
    f.scriptTarget(76, 299, 186); // (101, 114)
    f.move(kOff, "", kOff, kOn);
    const auto moves = f.moves();
    ASSERT_EQ(moves.size(), 300u);
    EXPECT_EQ(moves.back().substr(0, 9), "move 101,");
}

TEST(MoveCursor, TargetOneColumnToTheRightTakesTwoStepsAndOneClick)
{
    CursorFixture f;
    f.pointer.placeAt({400, 290});
    f.scriptTarget(1, 81, 60); // (401, 300)
    f.move(kOff, "", kOff, kOn);

    EXPECT_EQ(f.trace(), Trace().move(400, 290).click().move(401, 300).entries());
    EXPECT_EQ(f.took, 3);
}

TEST(MoveCursor, TargetInTheStartColumnIsReachedInOneClickedStep)
{
    // Below the start, and with the pointer already on the target.
    for (const int startY : {250, 300}) {
        SCOPED_TRACE(startY);
        CursorFixture f;
        f.pointer.placeAt({400, startY});
        f.scriptTarget(1, 80, 60); // (400, 300)
        f.move(kOff, "", kOff, kOn);
        EXPECT_EQ(f.trace(), Trace().move(400, 300).click().entries());
        EXPECT_EQ(f.took, 1);
    }
}

TEST(MoveCursor, JumpPutsThePointerOnTheTargetAndClicksOnlyWhenAskedWithOne)
{
    struct Case {
        std::int16_t endClicks, clicksDuringMove;
        bool clicks;
    };
    for (const auto& c : {Case{0, 0, false}, Case{1, 0, true}, Case{-1, 0, false}, Case{2, 0, false},
                          Case{1, -1, true}, Case{1, 2, true}}) {
        SCOPED_TRACE(std::to_string(c.endClicks) + " " + std::to_string(c.clicksDuringMove));
        CursorFixture f;
        f.pointer.placeAt({10, 10});
        f.scriptTarget(1, 280, 60);
        f.move(kOff, "", c.endClicks, c.clicksDuringMove);
        Trace expected;
        expected.move(600, 300);
        if (c.clicks)
            expected.click();
        EXPECT_EQ(f.trace(), expected.entries());
    }
}

TEST(MoveCursor, ConfinedJumpLandsInsideTheScaledBox)
{
    CursorFixture f;
    f.scriptTarget(76, 40, 30, 40, 30); // drawn (0, 0): both pulled in, then x replaced by the box
    f.dice.pushFor(5, 20);
    f.dice.pushFor(7, 15);
    f.move(kOn, "10", kOff, kOff);
    // Pulled in to (8, 6), both below the box's 10, so drawn again from 11 to 30 and 11 to 25.
    EXPECT_EQ(f.trace(), Trace().move(15, 17).entries());
}

TEST(MoveCursor, PathPointsOffTheBoxHopOnceAndTheNextStepIsBackOnTheLine)
{
    struct Case {
        ScreenPoint start;
        std::array<int, 3> target; // r, x draw, y draw
        std::vector<std::array<int, 2>> hop; // {k, n} draws of the correction
        std::string step0, step1;
    };
    const Case cases[] = {
        // left of MinX: x from HalfWidth + 1 to 2 * HalfWidth, y kept
        {{99, 300}, {26, 100, 60}, {{5, 400}}, "move 405,300", "move 100,300"},
        // ... and when that is beyond MaxX, from 0 to HalfWidth - 1
        {{99, 300}, {26, 100, 60}, {{350, 400}, {10, 400}}, "move 390,300", "move 100,300"},
        // above MinY: x and y both drawn below and right of the centre
        {{400, 99}, {1, 180, 60}, {{3, 400}, {4, 300}}, "move 403,304", "move 401,101"},
        // below MaxY: x right of the centre, y above it
        {{400, 501}, {1, 180, 60}, {{3, 400}, {9, 300}}, "move 403,291", "move 401,499"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step0);
        CursorFixture f;
        f.pointer.placeAt(c.start);
        f.scriptTarget(c.target[0], c.target[1], c.target[2]);
        for (const auto& [k, n] : c.hop)
            f.dice.pushFor(k, n);
        f.move(kOff, "", kOff, kOn);
        const auto moves = f.moves();
        ASSERT_GE(moves.size(), 2u);
        EXPECT_EQ(moves[0], c.step0);
        EXPECT_EQ(moves[1], c.step1);
        EXPECT_EQ(f.pointer.calls[1], "down"); // the first click falls on the hopped point
    }
}

TEST(MoveCursor, PathPastTheBottomOfTheBoxHopsAboveTheCentre)
{
    CursorFixture f;
    f.pointer.placeAt({100, 470});
    f.scriptTarget(1, 380, 230); // (700, 470): the sag passes 500 at step 175
    f.move(kOff, "", kOff, kOn);
    const auto moves = f.moves();
    ASSERT_EQ(moves.size(), 601u);
    EXPECT_EQ(moves[174], "move 274,500");
    for (std::size_t i = 175; i < moves.size(); ++i) {
        int x = 0, y = 0;
        ASSERT_EQ(std::sscanf(moves[i].c_str(), "move %d,%d", &x, &y), 2);
        ASSERT_TRUE(x >= 401 && x <= 800 && y >= 0 && y <= 299) << i << ": " << moves[i];
    }
}

TEST(MoveCursor, UnreadablePointerPositionCountsAsTheOrigin)
{
    CursorFixture f;
    f.pointer.readable = false;
    f.scriptTarget(1, 280, 60); // (600, 300): the line from (0, 0) has slope 0.5
    f.move(kOff, "", kOff, kOn);
    const auto moves = f.moves();
    ASSERT_GE(moves.size(), 201u);
    EXPECT_EQ(moves[200], "move 200,140");
}

TEST(MoveCursor, UnusableConfinementFailsBeforeThePointerMoves)
{
    for (const char* text : {"ten", "", "5000"}) {
        SCOPED_TRACE(text);
        for (const std::int16_t path : {kOff, kOn}) {
            CursorFixture f;
            EXPECT_THROW(
                try { f.motion.MoveCursor(kOn, text, kOn, path); } catch (const Failure& failure) {
                    EXPECT_EQ(failure.control(), "txtConfineCursorMoves");
                    EXPECT_NE(std::string(failure.what()).find(std::string("\"") + text + "\""), std::string::npos);
                    throw;
                },
                Failure);
            EXPECT_TRUE(f.pointer.calls.empty());
            EXPECT_EQ(f.scheduler.pending(), 0u);
            EXPECT_EQ(f.dice.draws(), 0);
        }
    }
}

TEST(MoveCursor, PointerPositionBeyondSixteenBitsFailsInsteadOfWrapping)
{
    CursorFixture f;
    f.pointer.placeAt({40000, 10});
    EXPECT_THROW(f.motion.MoveCursor(kOff, "", kOff, kOff), Failure);
    EXPECT_TRUE(f.pointer.calls.empty());
}

TEST(MoveCursor, CancelDropsThePathsStepsAndItsEnd)
{
    CursorFixture f;
    f.pointer.placeAt({400, 300});
    f.scriptTarget(1, 280, 60);
    bool done = false;
    EXPECT_TRUE(f.motion.MoveCursor(kOff, "", kOff, kOn, [&] { done = true; }));
    f.scheduler.runFor(100);
    const auto calls = f.pointer.calls.size();
    f.motion.Cancel();
    f.scheduler.runFor(1000);
    EXPECT_EQ(f.pointer.calls.size(), calls);
    EXPECT_FALSE(done);
    EXPECT_FALSE(f.motion.Moving());
}

} // namespace
} // namespace kestrova
