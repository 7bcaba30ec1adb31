#include "CursorFixture.h"
#include "cursor/CursorTarget.h"
#include "settings/Catalogue.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace kestrova {
namespace {

using test::CursorFixture;

TEST(CursorTarget, EdgePullMovesLowValuesInAndEverythingAboveFourFifthsOfTheHalfBack)
{
    struct Case {
        int drawn, half, pulled;
    };
    const Case cases[] = {
        // x with the default half width 400: p = 80, q = 320
        {0, 400, 80}, {50, 400, 130}, {79, 400, 159}, {80, 400, 80}, {200, 400, 200}, {320, 400, 320},
        {321, 400, 241}, {350, 400, 270}, {600, 400, 520}, {800, 400, 720},
        // y with the default half height 300: p = 60, q = 240
        {30, 300, 90}, {270, 300, 210}, {240, 300, 240}, {600, 300, 540},
        // a pulled-in value past q goes back again: half 40 gives p = 8, q = 32
        {5, 40, 13}, {33, 40, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.drawn) + " with half " + std::to_string(c.half));
        EXPECT_EQ(EdgePull(static_cast<std::int16_t>(c.drawn), static_cast<std::int16_t>(c.half)), c.pulled);
    }
}

TEST(CursorTarget, BoxRuleReplacesLeftTopRightBottomInThatOrder)
{
    const CursorArea defaults;
    const CursorArea tenth{40, 30, 10, 70, 10, 50};
    struct Case {
        CursorArea area;
        CursorPoint in;
        std::array<std::array<int, 2>, 2> draws; // {k, n}: RandomInt(n) gives k; n 0 = unused
        CursorPoint out;
    };
    const Case cases[] = {
        {defaults, {200, 90}, {{{1, 150}, {0, 0}}}, {200, 101}},        // the pulled-in y of 30
        {defaults, {200, 90}, {{{150, 150}, {0, 0}}}, {200, 250}},
        {defaults, {90, 520}, {{{7, 200}, {8, 150}}}, {107, 492}},     // x first, then y
        {defaults, {701, 501}, {{{200, 200}, {1, 150}}}, {500, 499}},
        {defaults, {100, 500}, {{{0, 0}, {0, 0}}}, {100, 500}},        // edges are inside
        {tenth, {75, 55}, {{{20, 20}, {15, 15}}}, {50, 35}},           // beyond MaxX, MaxY
        {tenth, {-3, 5}, {{{20, 20}, {1, 15}}}, {30, 11}},           
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.in.x) + "," + std::to_string(c.in.y));
        CursorFixture f;
        for (const auto& [k, n] : c.draws)
            if (n != 0)
                f.dice.pushFor(k, n);
        EXPECT_EQ(ApplyBoxRule(c.in, c.area, f.timing), c.out);
        EXPECT_TRUE(f.dice.scriptEmpty());
    }
}

TEST(CursorTarget, HalvingForTheBoxRuleRoundsHalfToEven)
{
    // HalfWidth 41 halves to 20 and 43 to 22: the largest draw shows the bound.
    for (const auto& [half, bound] : {std::array{41, 20}, std::array{43, 22}}) {
        CursorFixture f;
        const CursorArea area{static_cast<std::int16_t>(half), 30, 10, 70, 10, 50};
        f.dice.push(0.9999999f);
        EXPECT_EQ(ApplyBoxRule({0, 20}, area, f.timing).x, 10 + bound) << half;
    }
}

TEST(CursorTarget, ManySeededTargetsAllLieInsideTheBox)
{
    for (const char* confine : {"", "10", "100", "300"}) {
        SCOPED_TRACE(confine);
        const CursorArea area = AreaValues(*confine ? 1 : 0, confine);
        CursorFixture f;
        for (int n = 0; n < 100'000; ++n) {
            const CursorPoint p = DrawTarget(f.timing, area);
            ASSERT_TRUE(p.x >= area.MinX && p.x <= area.MaxX && p.y >= area.MinY && p.y <= area.MaxY)
                << p.x << "," << p.y << " after " << n;
        }
    }
}

TEST(CursorTarget, EachQuadrantIsDrawnAboutAQuarterOfTheTime)
{
    CursorFixture f;
    const CursorArea area;
    std::array<int, 4> counts{};
    constexpr int kDraws = 100'000;
    for (int n = 0; n < kDraws; ++n) {
        const CursorPoint p = DrawInQuadrant(f.timing, area);
        ASSERT_NE(p.x, area.HalfWidth); // every draw is at least one pixel off the centre
        ASSERT_NE(p.y, area.HalfHeight);
        ++counts[(p.x > area.HalfWidth ? 0 : 1) + (p.y > area.HalfHeight ? 0 : 2)];
    }
    for (int count : counts)
        EXPECT_NEAR(count, kDraws / 4, kDraws / 100);
}

} // namespace
} // namespace kestrova
