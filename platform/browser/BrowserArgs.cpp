#include "BrowserArgs.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace kestrova {

namespace {

struct Refused {
    std::string_view name; // without its leading dashes, in lower case
    std::string_view why;
};

// Chromium and Firefox both take an option with one leading dash or two, and Chromium keeps the
// last of a repeated switch. The program's own switches that matter are refused here, since a
// later one would override them; the page's sandbox lives in the profile's preferences, which no
// switch reaches.
constexpr std::array kRefused = {
    Refused{"remote-debugging-port", "would open a port through which any local account can drive the browser"},
    Refused{"remote-debugging-address", "would open a port through which any local account can drive the browser"},
    Refused{"remote-debugging-pipe", "would take over the pipe that Kestrova drives the browser through"},
    Refused{"remote-allow-origins", "would let web pages reach the browser's debugging port"},
    Refused{"start-debugger-server", "would open a port through which any local account can drive the browser"},
    Refused{"user-data-dir", "would put the browser on a profile other than the run's own fresh one"},
    Refused{"profile", "would put the browser on a profile other than the run's own fresh one"},
    Refused{"p", "would put the browser on a profile other than the run's own fresh one"},
    Refused{"disable-popup-blocking", "would let pages open windows without end"},
};

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

} // namespace

std::optional<std::string> WhyRefusedBrowserArg(std::string_view arg)
{
    if (std::any_of(arg.begin(), arg.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
        return "holds a control character.";
    if (arg.size() < 2 || arg.front() != '-')
        return "is not an option starting with '-'; the browser would take it for an address to open.";
    const std::size_t start = arg.find_first_not_of('-');
    if (start == std::string_view::npos || start > 2)
        return "is not an option starting with '-' or '--'.";
    const std::string name = Lower(arg.substr(start, arg.find('=') - start));
    for (const Refused& refused : kRefused)
        if (name == refused.name)
            return std::string(refused.why) + ".";
    return std::nullopt;
}

} // namespace kestrova
