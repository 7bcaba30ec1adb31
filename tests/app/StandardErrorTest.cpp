#include "platform/StandardError.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrova {
namespace {

TEST(StandardErrorTest, EveryLineBeginsWithTheProgramOnceAndIsOneLine)
{
    const struct {
        std::string text;
        std::string line;
    } cases[] = {
        {"a scheduled task failed", "kestrova: a scheduled task failed\n"},
        // A text worded with the name already, as a usage error ending in its own line end is.
        {"kestrova: Unknown option 'frob'. Try 'kestrova --help'.\n",
         "kestrova: Unknown option 'frob'. Try 'kestrova --help'.\n"},
        {"Kestrova moves the screen's pointer.", "kestrova: Kestrova moves the screen's pointer.\n"},
        // What a page or a list file said cannot end the line early or steer the terminal.
        {"skipped: http://a/\r\nkestrova: \x1b[2J", "kestrova: skipped: http://a/  kestrova: \\x1B[2J\n"},
        {"", "kestrova: \n"},
        // A C1 control as UTF-8, and as the lone byte that an eight-bit terminal takes for one;
        // the same bytes inside a character of UTF-8, or after a Latin-1 letter, stand.
        {"a\xC2\x9B" "2J b\x9B" "2J c\xC3\xA9\xE2\x80\x9C d\xE9\x9B" "e",
         "kestrova: a\\x9B2J b\\x9B2J c\xC3\xA9\xE2\x80\x9C d\xE9\\x9Be\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StandardErrorLine(c.text), c.line) << c.text;
}

} // namespace
} // namespace kestrova
