#include "HumanPath.h"

#include "platform/Failure.h"
#include "timing/DiceDraws.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kestrova {
namespace {

constexpr double kFittsInterceptMs = 100.0;
constexpr double kFittsSlopeMs = 150.0;
// A person is not a metronome: the same move takes up to a tenth more or less.
constexpr double kDurationNoise = 0.1;
constexpr double kEdgeMargin = 0.15;
constexpr double kShortestStepMs = 8.0;
constexpr double kLongestStepMs = 16.0;
// Where along the line the two control points lie, and how far to its side, in distances.
constexpr double kFirstControlFrom = 0.2, kFirstControlTo = 0.4;
constexpr double kSecondControlFrom = 0.6, kSecondControlTo = 0.8;
constexpr double kLeastBend = 0.05, kMostBend = 0.2;
// Far beyond any page, and small enough that a rounded coordinate fits in 32 bits.
constexpr double kLargestCoordinate = 1e9;

struct Vec {
    double x = 0;
    double y = 0;
};

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }

struct Curve {
    Vec p0, p1, p2, p3;

    Vec at(double t) const
    {
        const double s = 1.0 - t;
        return (s * s * s) * p0 + (3.0 * s * s * t) * p1 + (3.0 * s * t * t) * p2 + (t * t * t) * p3;
    }
};

// The minimum-jerk profile of a reaching hand: the share of the way covered at the share `tau`
// of the time, with no speed at either end.
double Eased(double tau)
{
    return tau * tau * tau * (10.0 + tau * (-15.0 + 6.0 * tau));
}

bool IsUsableBox(const PageBox& box)
{
    const auto inRange = [](double v) { return std::isfinite(v) && std::abs(v) < kLargestCoordinate; };
    return inRange(box.x) && inRange(box.y) && inRange(box.width) && inRange(box.height) && box.width >= 1.0
        && box.height >= 1.0;
}

// A whole coordinate in [low, low + side), drawn away from both edges.
std::int32_t DrawCoordinate(double low, double side, Dice& dice)
{
    const double drawn = low + side * DrawBetween(dice, kEdgeMargin, 1.0 - kEdgeMargin);
    const double first = std::ceil(low);
    const double last = std::ceil(low + side) - 1.0;
    return static_cast<std::int32_t>(std::clamp(std::round(drawn), first, last));
}

PageBox CutToViewport(const PageBox& box, PageSize viewport)
{
    PageBox cut;
    cut.x = std::max(box.x, 0.0);
    cut.y = std::max(box.y, 0.0);
    cut.width = std::min(box.x + box.width, static_cast<double>(viewport.width)) - cut.x;
    cut.height = std::min(box.y + box.height, static_cast<double>(viewport.height)) - cut.y;
    if (!IsUsableBox(box) || !IsUsableBox(cut))
        throw Failure("The pointer cannot reach the link: not a pixel of it lies in the viewport.");
    return cut;
}

Curve DrawCurve(Vec from, Vec to, Dice& dice)
{
    const Vec along{to.x - from.x, to.y - from.y};
    // The normal has the length of the move, so the bend grows with the distance.
    const Vec normal = (DrawChance(dice, 0.5) ? 1.0 : -1.0) * Vec{-along.y, along.x};
    const double t1 = DrawBetween(dice, kFirstControlFrom, kFirstControlTo);
    const double bend1 = DrawBetween(dice, kLeastBend, kMostBend);
    const double t2 = DrawBetween(dice, kSecondControlFrom, kSecondControlTo);
    const double bend2 = DrawBetween(dice, kLeastBend, kMostBend);
    return {from, from + t1 * along + bend1 * normal, from + t2 * along + bend2 * normal, to};
}

PagePoint InViewport(Vec p, PageSize viewport)
{
    return {static_cast<std::int32_t>(std::clamp(std::round(p.x), 0.0, viewport.width - 1.0)),
            static_cast<std::int32_t>(std::clamp(std::round(p.y), 0.0, viewport.height - 1.0))};
}

} // namespace

double FittsDurationMs(double distance, double width)
{
    return kFittsInterceptMs + kFittsSlopeMs * std::log2(distance / std::max(width, 1.0) + 1.0);
}

double WidthAlongMove(const PageBox& box, double dx, double dy)
{
    const double length = std::hypot(dx, dy);
    if (length == 0.0)
        return box.width;
    const double across = std::abs(dx) / length;
    const double down = std::abs(dy) / length;
    const double byWidth = across > 0.0 ? box.width / across : INFINITY;
    const double byHeight = down > 0.0 ? box.height / down : INFINITY;
    return std::min(byWidth, byHeight);
}

PagePoint DrawPointInside(const PageBox& box, Dice& dice)
{
    if (!IsUsableBox(box))
        throw Failure("A pointer target must be at least a pixel wide and high.");
    const std::int32_t x = DrawCoordinate(box.x, box.width, dice);
    const std::int32_t y = DrawCoordinate(box.y, box.height, dice);
    return {x, y};
}

std::vector<PathStep> DrawHumanPath(PagePoint start, const PageBox& target, PageSize viewport, Dice& dice)
{
    const PageBox reachable = CutToViewport(target, viewport);
    const PagePoint end = DrawPointInside(reachable, dice);
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    const double durationMs = FittsDurationMs(std::hypot(dx, dy), WidthAlongMove(reachable, dx, dy))
        * DrawBetween(dice, 1.0 - kDurationNoise, 1.0 + kDurationNoise);
    if (start == end)
        return {{end, 0}};

    const Curve curve = DrawCurve({double(start.x), double(start.y)}, {double(end.x), double(end.y)}, dice);
    std::vector<PathStep> steps;
    PagePoint last = start;
    for (double t = DrawBetween(dice, kShortestStepMs, kLongestStepMs); t < durationMs;
         t += DrawBetween(dice, kShortestStepMs, kLongestStepMs)) {
        const PagePoint point = InViewport(curve.at(Eased(t / durationMs)), viewport);
        if (point == last)
            continue;
        steps.push_back({point, static_cast<std::int64_t>(std::llround(t))});
        last = point;
    }
    if (last != end) {
        const std::int64_t after = steps.empty() ? 0 : steps.back().atMs + 1;
        steps.push_back({end, std::max(after, static_cast<std::int64_t>(std::llround(durationMs)))});
    }
    return steps;
}

} // namespace kestrova
