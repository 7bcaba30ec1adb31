#include "CursorFixture.h"
#include "cursor/SaggingPath.h"

#include "platform/Failure.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace kestrova {
namespace {

struct Step {
    std::int32_t i;
    CursorPoint point;
};

struct PathCase {
    const char* what;
    CursorPoint start;
    CursorPoint target;
    std::int16_t steps;
    std::vector<Step> points;
};

// Appended in place: GCC 12 at -O3 takes `"(" + std::to_string(...)` for an overlapping copy.
std::string Text(CursorPoint p)
{
    std::string text = "(";
    text += std::to_string(p.x);
    text += ", ";
    text += std::to_string(p.y);
    text += ')';
    return text;
}

TEST(SaggingPath, KeepsItsShapeOnAScreenAndSagsOnWithoutLimitFromFarRight)
{
    const PathCase cases[] = {
        {"rightward on a screen", {400, 300}, {600, 300}, 201,
         {{0, {400, 300}}, {50, {450, 302}}, {150, {550, 322}}, {200, {600, 340}}}},
        {"leftward on a screen", {600, 300}, {400, 300}, 201, {{0, {600, 300}}, {200, {400, 340}}}},
        {"sloped, one column short", {200, 150}, {300, 366}, 100, {{99, {299, 374}}}},
        // The sag of 5,700 columns, 32,490 pixels, takes y past 16 bits.
        {"from x = 6,100 of a wide desktop", {6100, 300}, {400, 300}, 5701,
         {{0, {6100, 300}}, {5700, {400, 32790}}}},
        {"from x = 5,800, sloped", {5800, 900}, {400, 360}, 5401, {{5400, {400, 29520}}}},
        {"from the right edge of the widest X screen", {32767, 300}, {400, 300}, 32368,
         {{32367, {400, 1047923}}}},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SaggingPath path(c.start, c.target);
        const auto steps = path.checkedStepCount();
        ASSERT_TRUE(steps.has_value());
        EXPECT_EQ(*steps, c.steps);
        for (const Step& step : c.points) {
            const auto point = path.pointAt(step.i);
            ASSERT_TRUE(point.has_value()) << step.i;
            EXPECT_EQ(*point, step.point) << step.i << ": " << Text(*point);
        }
    }
}

TEST(SaggingPath, APathLongerThanItsSixteenBitStepCounterIsRefused)
{
    // 32,767 columns: the next click step after step 32,760 leaves 16 bits.
    EXPECT_FALSE(SaggingPath({32767, 300}, {1, 3}).checkedStepCount().has_value());
    EXPECT_TRUE(SaggingPath({32767, 300}, {21, 3}).checkedStepCount().has_value());
}

TEST(SaggingPath, AMoveFromTheRightOfAWideDesktopIsCarriedOut)
{
    test::CursorFixture f;
    f.pointer.placeAt({6100, 300});
    f.scriptTarget(1, 280, 60); // (600, 300): 5,501 columns, a sag of 30,250 pixels at the end
    f.move(0, "", 0, 1);
    const auto moves = f.moves();
    ASSERT_EQ(moves.size(), 5501u);
    // Right of the box, and later below it, every point hops into the reference area.
    for (const std::string& move : moves) {
        int x = -1;
        int y = -1;
        ASSERT_EQ(std::sscanf(move.c_str(), "move %d,%d", &x, &y), 2) << move;
        ASSERT_TRUE(x >= 0 && x <= 800 && y >= 0 && y <= 600) << move;
    }
}

TEST(SaggingPath, AStartAndTargetInOneColumnFail)
{
    EXPECT_THROW(SaggingPath({400, 300}, {400, 500}), Failure);
}

} // namespace
} // namespace kestrova
