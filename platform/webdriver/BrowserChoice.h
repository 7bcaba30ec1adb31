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
    std::string driverPath;
};

// Where the choice looks: the desktop's default browser ("chromium.desktop", empty when the
// desktop does not say) and the full path of a program found on the search path.
struct BrowserSearch {
    std::function<std::string()> defaultBrowser;
    std::function<std::optional<std::string>(const std::string& program)> findProgram;
};

// The desktop's default browser when its WebDriver server is installed, else the first of
// Chromium, Google Chrome and Firefox that can be driven. Empty when none can.
std::optional<BrowserChoice> ChooseBrowser(const BrowserSearch& search);

// Asks xdg-settings and looks along PATH.
BrowserSearch SystemBrowserSearch();

// What was looked for and what to install, for when ChooseBrowser finds nothing.
std::string NoBrowserMessage();

} // namespace kestrova
