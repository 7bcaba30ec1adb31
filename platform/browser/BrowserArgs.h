#pragma once
// Arguments that the person adds to the browser's own command line: only the switches people need
// for a run (a window size, a user agent, a language, a proxy, the GPU and the sandbox on a Grid
// node), each with a value of the form it takes. Anything else could undo what keeps a run safe:
// the pipe or port it is driven through, its own fresh profile, or a program of the person's choice
// started for every page (Chromium's many "command prefix" switches).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// One switch that may be added: its name in lower case without dashes, and the form it is written
// in, for the help and for a refusal ("--window-size=WIDTH,HEIGHT").
struct AllowedBrowserSwitch {
    std::string_view name;
    std::string_view written;
};

// Every switch that may be added, in the order the help lists them.
const std::vector<AllowedBrowserSwitch>& AllowedBrowserSwitches();

// Why `arg` may not go to the browser, in words that name it; nothing when it may. One option,
// starting with '-' or '--', with no control character, one of the allowed switches, and with the
// value that switch takes, or none. Names are compared without regard to case or to the number of
// leading dashes; values as they are.
std::optional<std::string> WhyRefusedBrowserArg(std::string_view arg);

} // namespace kestrova
