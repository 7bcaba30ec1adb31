#include "timing/Dwell.h"

#include "fakes/FakeDice.h"
#include "platform/Failure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kestrova {
namespace {

// The Weibull's share of times below `t`, for the dwell's shape and a median `m`.
double WeibullBelow(double t, double m)
{
    return 1.0 - std::exp(-std::pow(t / DwellScaleSeconds(m), kDwellShape));
}

std::vector<std::int64_t> Draws(double medianSeconds, int count, unsigned seed)
{
    test::FakeDice dice(seed);
    std::vector<std::int64_t> times;
    for (int i = 0; i < count; ++i)
        times.push_back(DrawDwellMs(dice, medianSeconds));
    return times;
}

double ShareIf(const std::vector<std::int64_t>& times, auto pred)
{
    return static_cast<double>(std::count_if(times.begin(), times.end(), pred)) / static_cast<double>(times.size());
}

TEST(Dwell, ManyDrawsHaveTheMedianAndTheTailsOfAWeibullOfShapeBelowOne)
{
    constexpr double m = 20.0;
    std::vector<std::int64_t> times = Draws(m, 40000, 7);
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    EXPECT_NEAR(static_cast<double>(times[times.size() / 2]), m * 1000.0, 0.03 * m * 1000.0);

    // An exponential (shape 1) with the same median gives 0.159 and 0.063 here, so the two
    // shares tell the shape apart as well as the median.
    const double belowQuarter = ShareIf(times, [&](std::int64_t t) { return t < m * 250.0; });
    const double aboveFourTimes = ShareIf(times, [&](std::int64_t t) { return t > m * 4000.0; });
    EXPECT_NEAR(belowQuarter, WeibullBelow(m / 4.0, m), 0.01);
    EXPECT_NEAR(aboveFourTimes, 1.0 - WeibullBelow(4.0 * m, m), 0.01);
    EXPECT_NEAR(WeibullBelow(m / 4.0, m), 0.204, 0.001);
    EXPECT_NEAR(1.0 - WeibullBelow(4.0 * m, m), 0.122, 0.001);
}

TEST(Dwell, NeverUnderASecondNorOverTenMedians)
{
    // With a median of 1 s, half the Weibull lies under the floor.
    const std::vector<std::int64_t> short_ = Draws(1.0, 4000, 3);
    EXPECT_EQ(*std::min_element(short_.begin(), short_.end()), kDwellFloorMs);
    EXPECT_NEAR(ShareIf(short_, [](std::int64_t t) { return t == kDwellFloorMs; }), 0.5, 0.03);

    const std::vector<std::int64_t> long_ = Draws(60.0, 4000, 3);
    EXPECT_LE(*std::max_element(long_.begin(), long_.end()), 600000);

    test::FakeDice dice;
    dice.push(0.0f);
    dice.push(0.99999994f); // the dice's last value: about 53 medians uncapped
    dice.push(0.5f);
    EXPECT_EQ(DrawDwellMs(dice, 30.0), kDwellFloorMs);
    EXPECT_EQ(DrawDwellMs(dice, 30.0), 300000);
    EXPECT_EQ(DrawDwellMs(dice, 30.0), 30000); // the inverse transform maps one half to the median
}

TEST(Dwell, RefusesAMedianThatIsNotAPositiveNumber)
{
    test::FakeDice dice;
    for (double m : {0.0, -5.0, std::nan(""), double(INFINITY)})
        EXPECT_THROW(DrawDwellMs(dice, m), Failure) << m;
}

} // namespace
} // namespace kestrova
