#pragma once
// Arguments that the person adds to the browser's own command line (a proxy, a language, a window
// size, no sandbox on a machine that runs as root), checked so that none of them can undo what
// keeps a run safe: the pipe or port it is driven through, its own fresh profile, its popup blocker.
#include <optional>
#include <string>
#include <string_view>

namespace kestrova {

// Why `arg` may not go to the browser, in words that name it; nothing when it may. One option,
// starting with '-', with no control character: a bare word would be opened as an address. Names
// are compared without regard to case or the number of leading dashes, with or without "=value".
std::optional<std::string> WhyRefusedBrowserArg(std::string_view arg);

} // namespace kestrova
