#pragma once
// A value that a person gave, as a one-line message repeats it: whatever they gave, a schedule of
// 99 KB or a text with a line end in it, the message stays one short line.
#include <cstddef>
#include <string>
#include <string_view>

namespace kestrova {

// The most characters of a value that a message repeats.
inline constexpr std::size_t kMostShownChars = 60;

// `value` (UTF-8) with each control character written as "\x0a", and cut after `most` characters
// with "…" when it is longer.
std::string ShownValue(std::string_view value, std::size_t most = kMostShownChars);

} // namespace kestrova
