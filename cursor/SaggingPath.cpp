#include "SaggingPath.h"

#include "platform/Failure.h"
#include "settings/Checked16.h"

#include <limits>
#include <string>

namespace kestrova {

namespace {

std::optional<std::int32_t> Fit32(double v)
{
    if (!(v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

} // namespace

SaggingPath::SaggingPath(CursorPoint start, CursorPoint target)
    : m_start(start), m_rightward(target.x > start.x)
{
    if (target.x == start.x) {
        throw Failure("A cursor path needs its target in another pixel column than its start; both lie in column "
                      + std::to_string(start.x));
    }
    // Every coordinate is a whole number of at most 32 bits, exact in double.
    const double x0 = start.x;
    const double y0 = start.y;
    const double x = target.x;
    const double y = target.y;
    m_slope = static_cast<float>((y0 - y) / (x0 - x));
    m_intercept = static_cast<float>((y * x0 - x * y0) / (x0 - x));
    m_distance = static_cast<float>((x - x0) * (x - x0) + (y - y0) * (y - y0));
}

bool SaggingPath::continuesAt(std::int32_t i) const
{
    const double slopeSquaredPlusOne = static_cast<double>(m_slope) * m_slope + 1.0;
    const double ii = static_cast<double>(i) * i;
    const float t = static_cast<float>(ii * slopeSquaredPlusOne);
    return !(t > m_distance);
}

std::optional<CursorPoint> SaggingPath::pointAt(std::int32_t i) const
{
    const double x = static_cast<double>(m_start.x) + (m_rightward ? i : -static_cast<double>(i));
    const auto column = Fit32(x);
    if (!column)
        return std::nullopt;
    const double ii = static_cast<double>(i) * i;
    // Summed in this order: the sag, then the line, then the intercept.
    const double y = (0.001 * ii + static_cast<double>(m_slope) * *column) + static_cast<double>(m_intercept);
    const auto row = Fit32(RoundHalfEven(y));
    if (!row)
        return std::nullopt;
    return CursorPoint{*column, *row};
}

std::optional<std::int16_t> SaggingPath::checkedStepCount() const
{
    std::int32_t i = 0;
    for (; continuesAt(i); ++i) {
        // The step counter and the next click step are 16-bit: steps go one column at a time, so a
        // path across any X screen fits them.
        if (!pointAt(i) || !Fit16(static_cast<std::int64_t>(i) + 1)
            || (i % kClickStep == 0 && !Fit16(static_cast<std::int64_t>(i) + kClickStep)))
            return std::nullopt;
    }
    return static_cast<std::int16_t>(i);
}

} // namespace kestrova
