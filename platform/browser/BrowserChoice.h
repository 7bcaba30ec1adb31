#pragma once
#include <functional>
#include <optional>
#include <string>

namespace kestrova {

enum class BrowserFamily { Chromium, Firefox };

struct BrowserChoice {
    std::string name; // as the user knows it: "Chromium", "Google Chrome", "Firefox"
    BrowserFamily family = BrowserFamily::Chromium;
    std::string browserPath;
    // The WebDriver server that drives it; empty for a Chromium, which is driven over its own pipe.
    std::string driverPath;
};

// Where the choice looks: the desktop's default browser ("chromium.desktop", empty when the
// desktop does not say) and the full path of a program found on the search path.
struct BrowserSearch {
    std::function<std::string()> defaultBrowser;
    std::function<std::optional<std::string>(const std::string& program)> findProgram;
};

// The desktop's default browser when it can be driven, else the first of Chromium, Google Chrome
// and Firefox that can. A Chromium needs nothing more; Firefox needs its WebDriver server,
// geckodriver. Empty when none can be driven.
std::optional<BrowserChoice> ChooseBrowser(const BrowserSearch& search);

// Asks xdg-settings and looks along PATH.
BrowserSearch SystemBrowserSearch();

// What was looked for and what to install, for when ChooseBrowser finds nothing.
std::string NoBrowserMessage();

} // namespace kestrova
