#pragma once
// The program's lines on standard error, all of them: one place decides how a line looks there.
#include <string>
#include <string_view>

namespace kestrova {

// What every line on standard error begins with, once.
inline constexpr std::string_view kStandardErrorPrefix = "kestrova: ";

// `text` as one line a terminal shows as it stands: a line end inside it becomes a space, and a
// control character (those of UTF-8, U+0080 to U+009F, among them, and a byte 0x80 to 0x9F of no
// character of UTF-8) an escape such as "\x1B", so that what a list line or a page carries cannot
// steer the terminal. No line end is added.
std::string TerminalLine(std::string_view text);

// `text` as it goes to standard error: begun with kStandardErrorPrefix (not a second time when it
// has one), the line ends it was given at its end dropped, and one added.
std::string StandardErrorLine(std::string_view text);

// Writes StandardErrorLine(text) to standard error, at once.
void SayOnStandardError(std::string_view text);

} // namespace kestrova
