#include "Dwell.h"

#include "DiceDraws.h"
#include "platform/Failure.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kestrova {

double DwellScaleSeconds(double medianSeconds)
{
    return medianSeconds / std::pow(std::log(2.0), 1.0 / kDwellShape);
}

std::int64_t DrawDwellMs(Dice& dice, double medianSeconds)
{
    if (!std::isfinite(medianSeconds) || medianSeconds <= 0.0)
        throw Failure("The median time on a page must be a positive number of seconds, not "
                      + std::to_string(medianSeconds) + ".");
    const double u = DrawUnit(dice);
    const double seconds = DwellScaleSeconds(medianSeconds) * std::pow(-std::log1p(-u), 1.0 / kDwellShape);
    // The tail of a shape below 1 is long: the last few draws of the dice give up to fifty medians,
    // and with a median of minutes one unlucky page would hold a visit still for the best part of
    // an hour. Ten medians leaves about one page in eighty at the cap and keeps every median's
    // times the same shape.
    const double capped = std::min(seconds, kDwellCapInMedians * medianSeconds);
    return std::max(kDwellFloorMs, static_cast<std::int64_t>(std::llround(capped * 1000.0)));
}

} // namespace kestrova
