/*
 * Decides whether one added argument may go to the browser, by a fixed table with a row for each
 * switch. The argument as a whole is tested first, for control characters and leading dashes. It
 * is then split at its first '=' into a name and an optional value, and the row with that name
 * judges the value through its check function. The list of allowed switches is copied from the
 * same table, so a new row is accepted and listed at once.
 */
#include "BrowserArgs.h"

#include "SwitchValues.h"

#include <algorithm>
#include <cctype>

namespace kestrova {

namespace {

// What a switch's value must be; a switch without a check takes no value.
using ValueCheck = bool (*)(std::string_view value);

// A row without a check leaves `form` empty: only a refusal by a row with a check reads it.
struct Allowed {
    AllowedBrowserSwitch names;
    ValueCheck value;
    std::string_view form; // the value's form in words, for a refusal
};

constexpr int kMostPixels = 16384;

bool WindowSize(std::string_view v) { return IsNumberPair(v, 1, kMostPixels); }
// Unlike a size, a position may be negative, as on a monitor to the left of the primary one.
bool WindowPosition(std::string_view v) { return IsNumberPair(v, -kMostPixels, kMostPixels); }
bool Pixels(std::string_view v) { return IsWholeNumber(v, 1, kMostPixels); }
bool UserAgent(std::string_view v) { return IsPrintableText(v, 512); }
bool Scale(std::string_view v) { return IsScale(v, 10); }

// Chromium's switches take one dash or two, Firefox's too; Chromium keeps the last of a repeated
// one. None of these reaches the pipe, the profile, the popup blocker or what a page may do, and
// none names a program to run.
const std::vector<Allowed>& Table()
{
    // Names must be in lower case here, because an argument's name is lowered before it is
    // compared with them.
    static const std::vector<Allowed> table = {
        {{"window-size", "--window-size=WIDTH,HEIGHT"}, WindowSize, "two whole numbers from 1 to 16384"},
        {{"window-position", "--window-position=X,Y"}, WindowPosition, "two whole numbers from -16384 to 16384"},
        {{"start-maximized", "--start-maximized"}, nullptr, {}},
        {{"user-agent", "--user-agent=TEXT"}, UserAgent, "printable text of at most 512 characters"},
        {{"lang", "--lang=TAG"}, IsLanguageTag, "a language tag such as de or pt-BR"},
        {{"accept-lang", "--accept-lang=TAG,TAG"}, IsLanguageList, "language tags separated by commas"},
        {{"proxy-server", "--proxy-server=[SCHEME://]HOST:PORT"}, IsProxyRules,
         "proxies such as proxy:3128 or socks5://proxy:1080, or rules such as http=a:3128;https=b:3128"},
        {{"proxy-bypass-list", "--proxy-bypass-list=HOSTS"}, IsBypassList,
         "hosts and patterns such as *.example.com;<local>, without spaces"},
        {{"proxy-pac-url", "--proxy-pac-url=URL"}, IsHttpUrl, "an http:// or https:// address"},
        {{"no-proxy-server", "--no-proxy-server"}, nullptr, {}},
        {{"force-device-scale-factor", "--force-device-scale-factor=N"}, Scale, "a number above 0, at most 10"},
        {{"force-dark-mode", "--force-dark-mode"}, nullptr, {}},
        {{"hide-scrollbars", "--hide-scrollbars"}, nullptr, {}},
        {{"mute-audio", "--mute-audio"}, nullptr, {}},
        {{"disable-extensions", "--disable-extensions"}, nullptr, {}},
        {{"disable-gpu", "--disable-gpu"}, nullptr, {}},
        {{"disable-software-rasterizer", "--disable-software-rasterizer"}, nullptr, {}},
        {{"use-gl", "--use-gl=NAME"}, IsPlainName, "a name of letters, digits, '-' and '_'"},
        {{"use-angle", "--use-angle=NAME"}, IsPlainName, "a name of letters, digits, '-' and '_'"},
        {{"no-sandbox", "--no-sandbox"}, nullptr, {}},
        {{"disable-setuid-sandbox", "--disable-setuid-sandbox"}, nullptr, {}},
        {{"disable-dev-shm-usage", "--disable-dev-shm-usage"}, nullptr, {}},
        // Firefox's window size.
        {{"width", "-width=N"}, Pixels, "a whole number from 1 to 16384"},
        {{"height", "-height=N"}, Pixels, "a whole number from 1 to 16384"},
    };
    return table;
}

// The lambda takes unsigned char because tolower() is undefined for the negative values that a
// plain char may hold.
std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// An absent value and an empty one differ: "--mute-audio=" is refused because an empty value is
// still a value, and "--lang" because it has none.
std::optional<std::string> WhyRefusedValue(const Allowed& allowed, std::optional<std::string_view> value)
{
    const std::string written(allowed.names.written);
    if (!allowed.value)
        return value ? std::optional(written + " takes no value.") : std::nullopt;
    if (!value || !allowed.value(*value))
        return "is not " + written + ", with " + std::string(allowed.form) + ".";
    return std::nullopt;
}

} // namespace

const std::vector<AllowedBrowserSwitch>& AllowedBrowserSwitches()
{
    // Filled once, at the first call. The copied views point at the table's string literals, so
    // they stay valid.
    static const std::vector<AllowedBrowserSwitch> names = [] {
        std::vector<AllowedBrowserSwitch> all;
        for (const Allowed& allowed : Table())
            all.push_back(allowed.names);
        return all;
    }();
    return names;
}

std::optional<std::string> WhyRefusedBrowserArg(std::string_view arg)
{
    if (std::any_of(arg.begin(), arg.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
        return "holds a control character.";
    // The size is tested first because front() needs a character; an empty argument and a lone "-"
    // are refused here too.
    if (arg.size() < 2 || arg.front() != '-')
        return "is not an option starting with '-'; the browser would take it for an address to open.";
    // As the argument starts with '-', `start` is also the number of leading dashes: 1 for
    // "-width=800", 2 for "--lang=de". It is npos when there is nothing but dashes.
    const std::size_t start = arg.find_first_not_of('-');
    if (start == std::string_view::npos || start > 2)
        return "is not an option starting with '-' or '--'.";
    // The first '=' splits, so a value may hold more of them: "--proxy-server=http=a:3128" has the
    // value "http=a:3128".
    const auto equals = arg.find('=');
    // In "--Window-Size=800,600" `start` is 2 and `equals` 13, so the 11 characters between give
    // "window-size". Without an '=' the count is still far larger than the argument, and substr()
    // stops at its end.
    const std::string name = Lower(arg.substr(start, equals - start));
    const auto value = equals == std::string_view::npos ? std::nullopt : std::optional(arg.substr(equals + 1));
    for (const Allowed& allowed : Table())
        if (name == allowed.names.name)
            return WhyRefusedValue(allowed, value);
    return "is not one of the switches that a browser may be given.";
}

} // namespace kestrova
