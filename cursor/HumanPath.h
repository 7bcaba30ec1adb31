#pragma once
// A person's pointer move inside a page: a curved path to a random point inside a target box, with
// a step every 8 to 16 ms, slow at both ends, and a duration after Fitts's law.
#include "platform/Browser.h"
#include "platform/Dice.h"

#include <cstdint>
#include <vector>

namespace kestrova {

// A point in CSS pixels, relative to the top-left of the viewport.
struct PagePoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const PagePoint&, const PagePoint&) = default;
};


struct PathStep {
    PagePoint point;
    std::int64_t atMs = 0; // from the start of the move

    friend bool operator==(const PathStep&, const PathStep&) = default;
};

// Fitts's law with the constants of pointing studies: a = 100 ms, b = 150 ms a bit. `distance`
// and `width` in CSS pixels; a width under one pixel counts as one.
double FittsDurationMs(double distance, double width);

// The width of `box` along a move in the direction (dx, dy): the chord through its centre. The
// box's width for no move at all.
double WidthAlongMove(const PageBox& box, double dx, double dy);

// A point inside `box`, each coordinate drawn uniformly away from the edges by 15% of the side:
// `box.x <= x < box.x + box.width`, and the same for y. Throws Failure for a box under a pixel
// wide or high, or one that is not a number.
PagePoint DrawPointInside(const PageBox& box, Dice& dice);

// The steps of one move from `start` to a point drawn by DrawPointInside inside the part of
// `target` in the viewport: the last step is that point, no step repeats the one before it (or
// the start), the times rise, and every step lies inside the viewport, so that no move is refused
// as out of bounds; the caller scrolls the target into view first. A move that starts where it
// ends is one step at 0 ms. Throws Failure when not a pixel of the target lies in the viewport.
std::vector<PathStep> DrawHumanPath(PagePoint start, const PageBox& target, PageSize viewport, Dice& dice);

} // namespace kestrova
