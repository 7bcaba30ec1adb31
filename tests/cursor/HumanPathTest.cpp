#include "cursor/HumanPath.h"

#include "fakes/FakeDice.h"
#include "platform/Failure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace kestrova {
namespace {

constexpr PageSize kViewport{1280, 800};

double Distance(PagePoint a, PagePoint b)
{
    return std::hypot(double(a.x) - b.x, double(a.y) - b.y);
}

bool Inside(PagePoint p, const PageBox& box)
{
    return p.x >= box.x && p.x < box.x + box.width && p.y >= box.y && p.y < box.y + box.height;
}

bool InViewport(PagePoint p)
{
    return p.x >= 0 && p.x < kViewport.width && p.y >= 0 && p.y < kViewport.height;
}

// What every path must be, whatever the dice: ends inside the target, stays in the viewport,
// rises in time, never repeats a point, never jumps.
void ExpectWellFormed(const std::vector<PathStep>& steps, PagePoint start, const PageBox& target)
{
    ASSERT_FALSE(steps.empty());
    const PagePoint end = steps.back().point;
    EXPECT_TRUE(Inside(end, target)) << end.x << "," << end.y;
    // A reaching hand peaks at 1.875 times its mean speed; the bend and the curve's uneven pace
    // add a little. Three times the mean speed over the longest step of 16 ms bounds every step.
    const double longestJump = 3.0 * Distance(start, end) * 16.0 / double(steps.back().atMs) + 2.0;
    PathStep previous{start, 0};
    for (const PathStep& step : steps) {
        EXPECT_NE(step.point, previous.point);
        EXPECT_GT(step.atMs, previous.atMs);
        EXPECT_TRUE(InViewport(step.point)) << step.point.x << "," << step.point.y;
        // A start outside the viewport is a position the page never saw: the first step comes in.
        if (InViewport(previous.point)) {
            EXPECT_LE(Distance(step.point, previous.point), longestJump);
        }
        previous = step;
    }
}

TEST(HumanPath, EndsInsideTheTargetAwayFromItsEdges)
{
    struct TargetCase {
        const char* what;
        PagePoint start;
        PageBox target;
    };
    const TargetCase cases[] = {
        {"a word far away", {20, 20}, {900.0, 600.0, 60.0, 18.0}},
        {"a wide block, up and left", {1200, 700}, {40.0, 100.0, 600.0, 40.0}},
        {"a pixel at fractional coordinates", {640, 400}, {300.4, 200.6, 1.0, 1.0}},
        {"from outside the viewport", {-50, 900}, {500.0, 300.0, 30.0, 30.0}},
    };
    test::FakeDice dice(3);
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::set<std::pair<int, int>> ends;
        for (int i = 0; i < 50; ++i) {
            const auto steps = DrawHumanPath(c.start, c.target, kViewport, dice);
            ExpectWellFormed(steps, c.start, c.target);
            const PagePoint end = steps.back().point;
            ends.insert({end.x, end.y});
            if (c.target.width >= 20.0) {
                EXPECT_GE(end.x, c.target.x + 0.15 * c.target.width - 0.5);
                EXPECT_LE(end.x, c.target.x + 0.85 * c.target.width + 0.5);
            }
        }
        // Not the centre every time: anywhere away from the edges.
        if (c.target.width >= 20.0) {
            EXPECT_GT(ends.size(), 10u);
        }
    }
}

TEST(HumanPath, AimsAtTheVisiblePartOfATargetAndRefusesOneOutOfView)
{
    test::FakeDice dice(4);
    const PageBox half{1200.0, 780.0, 200.0, 60.0};
    for (int i = 0; i < 30; ++i) {
        const auto steps = DrawHumanPath({100, 100}, half, kViewport, dice);
        ExpectWellFormed(steps, {100, 100}, {1200.0, 780.0, 80.0, 20.0});
    }
    EXPECT_THROW(DrawHumanPath({100, 100}, {100.0, 900.0, 50.0, 20.0}, kViewport, dice), Failure);
    EXPECT_THROW(DrawHumanPath({100, 100}, {100.0, 100.0, 0.5, 20.0}, kViewport, dice), Failure);
    EXPECT_THROW(DrawPointInside({NAN, 0.0, 10.0, 10.0}, dice), Failure);
}

TEST(HumanPath, TakesLongerAndMoreStepsForFartherAndSmallerTargetsAfterFitts)
{
    EXPECT_DOUBLE_EQ(FittsDurationMs(0, 40), 100.0);
    EXPECT_DOUBLE_EQ(FittsDurationMs(40, 40), 250.0);
    EXPECT_DOUBLE_EQ(FittsDurationMs(120, 40), 400.0);
    EXPECT_DOUBLE_EQ(WidthAlongMove({0, 0, 60, 20}, 5, 0), 60.0);
    EXPECT_DOUBLE_EQ(WidthAlongMove({0, 0, 60, 20}, 0, -5), 20.0);
    EXPECT_NEAR(WidthAlongMove({0, 0, 60, 20}, 1, 1), 20.0 * std::sqrt(2.0), 1e-9);

    // The same dice for each, so only the distance or the size differs.
    const auto path = [](PagePoint start, PageBox target) {
        test::FakeDice dice(9);
        return DrawHumanPath(start, target, kViewport, dice);
    };
    const PageBox small{1000.0, 400.0, 12.0, 12.0};
    const auto near = path({900, 400}, small);
    const auto far = path({100, 400}, small);
    const auto farToLarge = path({100, 400}, {1000.0, 300.0, 200.0, 200.0});
    EXPECT_GT(far.size(), near.size() + 10);
    EXPECT_GT(far.back().atMs, near.back().atMs + 200);
    EXPECT_LT(farToLarge.back().atMs, far.back().atMs - 200);
}

TEST(HumanPath, CurvesAndEasesInAndOut)
{
    test::FakeDice dice(21);
    const PagePoint start{100, 400};
    for (int i = 0; i < 20; ++i) {
        const auto steps = DrawHumanPath(start, {1000.0, 390.0, 40.0, 20.0}, kViewport, dice);
        const PagePoint end = steps.back().point;
        const double length = Distance(start, end);
        double farthestAside = 0;
        for (const PathStep& step : steps) {
            const double aside = std::abs(double(end.x - start.x) * (step.point.y - start.y)
                                          - double(end.y - start.y) * (step.point.x - start.x)) / length;
            farthestAside = std::max(farthestAside, aside);
            const double share = double(step.atMs) / double(steps.back().atMs);
            if (share < 0.15) {
                EXPECT_LT(Distance(step.point, start), 0.1 * length);
            }
            if (share > 0.85) {
                EXPECT_LT(Distance(step.point, end), 0.1 * length);
            }
        }
        EXPECT_GT(farthestAside, 0.03 * length);
        EXPECT_GT(steps.size(), 30u);
    }
}

TEST(HumanPath, NoTwoPathsAlike)
{
    const PageBox target{600.0, 300.0, 80.0, 20.0};
    test::FakeDice one(1);
    test::FakeDice two(2);
    EXPECT_NE(DrawHumanPath({10, 10}, target, kViewport, one), DrawHumanPath({10, 10}, target, kViewport, two));

    std::set<std::vector<std::pair<int, std::int64_t>>> seen;
    for (int i = 0; i < 100; ++i) {
        std::vector<std::pair<int, std::int64_t>> flat;
        for (const PathStep& s : DrawHumanPath({10, 10}, target, kViewport, one))
            flat.push_back({s.point.x * 10000 + s.point.y, s.atMs});
        EXPECT_TRUE(seen.insert(flat).second) << "path " << i << " drawn twice";
    }
}

TEST(HumanPath, AMoveThatStartsWhereItEndsIsOneStep)
{
    test::FakeDice dice;
    const auto steps = DrawHumanPath({300, 200}, {300.0, 200.0, 1.0, 1.0}, kViewport, dice);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0], (PathStep{{300, 200}, 0}));
}

} // namespace
} // namespace kestrova
