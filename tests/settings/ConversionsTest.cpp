/*
 * Checks how the text of a box becomes a number: which spellings are taken, how fractions round,
 * where each type's range ends and what a failure says. A table sends each text through both the
 * 32-bit and the 16-bit conversion, and separate tests cover the wording of failures and the two
 * floating-point conversions. The conversions know only the text, while the catalogue's readers,
 * called here with a box's setting, add the name of the box to the same reason.
 */
#include "platform/Failure.h"
#include "settings/Catalogue.h"
#include "settings/Conversions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace kestrova {
namespace {

// One text with its result in each width. Where asLong is empty asInteger is too, but not the
// other way round: "40000" fits 32 bits and fails in 16.
struct WholeCase {
    const char* text;
    std::optional<std::int32_t> asLong;    // empty: TextToLong fails
    std::optional<std::int16_t> asInteger; // empty: TextToInteger fails
};

// Empty because it only carries the table's row to the test through GetParam.
class WholeNumberConversion : public ::testing::TestWithParam<WholeCase> {};

TEST_P(WholeNumberConversion, RoundsHalvesToEvenAndFailsOutsideItsRange)
{
    const auto& c = GetParam();
    // A missing value means that the conversion must throw, never that it may return 0 or a
    // clipped number. Failure also matches the more specific UnusableNumber.
    if (c.asLong)
        EXPECT_EQ(TextToLong(c.text), *c.asLong);
    else
        EXPECT_THROW(TextToLong(c.text), Failure);
    if (c.asInteger)
        EXPECT_EQ(TextToInteger(c.text), *c.asInteger);
    else
        EXPECT_THROW(TextToInteger(c.text), Failure);
}

// Halves go to the even neighbour, so "2.5" gives 2 and "3.5" gives 4, while "2.51" is past the
// half and gives 3. Rounding comes before the range check: "32767.5" becomes 32768, which is fine
// in 32 bits and too large for 16. The lowest 32-bit value is written as a subtraction because
// 2147483648 alone is no int literal.
INSTANTIATE_TEST_SUITE_P(Table, WholeNumberConversion,
                         ::testing::Values(WholeCase{"10", 10, 10}, WholeCase{"  10  ", 10, 10},
                                           WholeCase{"\t7", 7, 7}, WholeCase{"+3", 3, 3}, WholeCase{"-5", -5, -5},
                                           WholeCase{"1.5", 2, 2}, WholeCase{"2.5", 2, 2}, WholeCase{"0.5", 0, 0},
                                           WholeCase{"3.5", 4, 4}, WholeCase{"-2.5", -2, -2}, WholeCase{"2.51", 3, 3},
                                           WholeCase{".5", 0, 0}, WholeCase{"5.", 5, 5}, WholeCase{"1e3", 1000, 1000},
                                           WholeCase{"2.5E1", 25, 25}, WholeCase{"1e-1", 0, 0},
                                           WholeCase{"32767", 32767, 32767}, WholeCase{"32767.5", 32768, std::nullopt},
                                           WholeCase{"-32768", -32768, -32768}, WholeCase{"-32769", -32769, std::nullopt},
                                           WholeCase{"40000", 40000, std::nullopt},
                                           WholeCase{"2147483647", 2147483647, std::nullopt},
                                           WholeCase{"2147483648", std::nullopt, std::nullopt},
                                           WholeCase{"-2147483648", -2147483647 - 1, std::nullopt},
                                           WholeCase{"1e12", std::nullopt, std::nullopt},
                                           WholeCase{"1e999", std::nullopt, std::nullopt},
                                           WholeCase{"", std::nullopt, std::nullopt},
                                           WholeCase{"   ", std::nullopt, std::nullopt},
                                           WholeCase{"abc", std::nullopt, std::nullopt},
                                           WholeCase{"-", std::nullopt, std::nullopt},
                                           WholeCase{".", std::nullopt, std::nullopt},
                                           WholeCase{"1,5", std::nullopt, std::nullopt},
                                           WholeCase{"1 000", std::nullopt, std::nullopt},
                                           WholeCase{"1e", std::nullopt, std::nullopt},
                                           WholeCase{"inf", std::nullopt, std::nullopt},
                                           WholeCase{"nan", std::nullopt, std::nullopt},
                                           WholeCase{"0x10", std::nullopt, std::nullopt},
                                           WholeCase{"--1", std::nullopt, std::nullopt}));

// The conversion says why; the catalogue's reader names the box in the same words.
TEST(Conversion, FailureNamesTheBoxAndTheText)
{
    // FAIL records the failure and leaves the test without throwing, so the handler below can't
    // swallow a conversion that wrongly succeeds.
    try {
        TextToLong("1e12");
        FAIL() << "no failure";
    } catch (const UnusableNumber& failure) {
        EXPECT_EQ(failure.why(), "is too large");
        // Empty because a bare conversion has no box to name; the two readers below fill it in.
        EXPECT_EQ(failure.control(), "");
    }
    try {
        ReadBrowsingSeconds(SettingOf(Box::BrowsingHours), "1e12");
        FAIL() << "no failure";
    } catch (const Failure& failure) {
        // what() gives a C string, so STREQ compares the characters where EQ would compare
        // addresses.
        EXPECT_STREQ(failure.what(), "Hours: \"1e12\" is too large");
        EXPECT_EQ(failure.control(), "txtBrowsingHours");
    }
    try {
        ReadInterval(SettingOf(Box::WebTime3), "abc", true);
        FAIL() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_STREQ(failure.what(), "Time Interval between Website Change 3: \"abc\" is not a number");
        EXPECT_EQ(failure.control(), "txtWebTime3");
    }
}

// The two range limits differ: 1e39 is beyond a float, whose largest value is about 3.4e38, but
// would fit a double, so the double needs 1e400 to fail. Overflow must throw and not turn into
// infinity.
TEST(Conversion, SingleAndDoubleKeepFractionsAndRejectWhatIsNoNumber)
{
    EXPECT_FLOAT_EQ(TextToSingle("10.5"), 10.5f);
    EXPECT_FLOAT_EQ(TextToSingle(" -0.25 "), -0.25f);
    EXPECT_DOUBLE_EQ(TextToDouble("75"), 75.0);
    EXPECT_DOUBLE_EQ(TextToDouble("1.5e2"), 150.0);
    EXPECT_THROW(TextToSingle("1e39"), Failure);
    EXPECT_THROW(TextToSingle("ten"), Failure);
    EXPECT_THROW(TextToDouble("1e400"), Failure);
    EXPECT_THROW(TextToDouble(""), Failure);
}

} // namespace
} // namespace kestrova
