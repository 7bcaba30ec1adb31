/*
 * Checks how AreaValues scales the cursor area by the typed percentage: the expected areas are the
 * six default numbers times text/100, and the result has to fit 16 bits. The first test compares
 * whole areas; the second takes texts that must end in a Failure.
 */
#include "platform/Failure.h"
#include "settings/Catalogue.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrova {
namespace {

struct AreaCase {
    std::int16_t confine;
    const char* text;
    CursorArea expected;
};

TEST(CursorArea, AreaValuesFollowTheConfinementPercentageRoundedHalfToEven)
{
    // Confinement turned off and 100 percent both give these numbers, so four rows share them.
    const CursorArea defaults{400, 300, 100, 700, 100, 500};
    const AreaCase cases[] = {
        {0, "abc", defaults},        // off: the text is not even read
        {-1, "", defaults},          // only 1 turns confinement on
        {2, "10", defaults},
        {1, "100", defaults},
        {1, "10", {40, 30, 10, 70, 10, 50}},
        {1, "10.5", {42, 32, 10, 74, 10, 52}}, // 31.5 -> 32, 73.5 -> 74, 52.5 -> 52, 10.5 -> 10
        {1, "300", {1200, 900, 300, 2100, 300, 1500}},
        {1, " 4095 ", {16380, 12285, 4095, 28665, 4095, 20475}}, // the largest that fits
        {1, "-4096", {-16384, -12288, -4096, -28672, -4096, -20480}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("confine ") + std::to_string(c.confine) + " text \"" + c.text + "\"");
        EXPECT_EQ(AreaValues(c.confine, c.text), c.expected);
    }
}

// At the lower end -4096.2 gives 400 * -40.962 = -16384.8, rounded to -16385, whose double of
// -32770 is below the 16-bit minimum, while -4096 ends at exactly -32768.
TEST(CursorArea, UnusableConfinementFailsNamingTheBoxAndTheText)
{
    // 4095.9 gives a half width of 16384, whose double leaves 16 bits although the value fits.
    for (const char* text : {"abc", "", "1e9", "4095.9", "5000", "-4096.2"}) {
        SCOPED_TRACE(text);
        try {
            AreaValues(1, text);
            // Marks the text as failed without throwing, so the loop goes on to the next one.
            ADD_FAILURE() << "no failure";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.control(), "txtConfineCursorMoves");
            EXPECT_NE(std::string(failure.what()).find(std::string("\"") + text + "\""), std::string::npos)
                << failure.what();
        }
    }
}

} // namespace
} // namespace kestrova
