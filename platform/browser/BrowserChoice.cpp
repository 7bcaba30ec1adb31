/*
 * Finds a browser on this machine that can be driven. A fixed table pairs each browser with its
 * programs, the driver it may need and the desktop entries that stand for it. The desktop's
 * default is tried first, then the table from top to bottom, so the order of its rows is the order
 * of preference. The choice asks about the machine only through the two functions of
 * BrowserSearch, and the message for an empty result is worded from the same table.
 */
#include "BrowserChoice.h"

#include "platform/process/CommandOutput.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include <unistd.h>

namespace kestrova {

namespace {

// `programs` are tried in order, and the first one also stands for the browser in
// NoBrowserMessage(), so the list must not be empty.
struct Known {
    const char* name;
    BrowserFamily family;
    std::vector<std::string> programs;
    const char* driver; // null: driven over its own pipe
    std::vector<std::string> desktopEntries;
};

const std::array<Known, 3>& KnownBrowsers()
{
    static const std::array<Known, 3> kKnown = {{
        {"Chromium", BrowserFamily::Chromium, {"chromium", "chromium-browser"}, nullptr,
         {"chromium.desktop", "chromium-browser.desktop", "chromium_chromium.desktop"}},
        {"Google Chrome", BrowserFamily::Chromium, {"google-chrome-stable", "google-chrome"}, nullptr,
         {"google-chrome.desktop", "google-chrome-stable.desktop"}},
        {"Firefox", BrowserFamily::Firefox, {"firefox", "firefox-esr"}, "geckodriver",
         {"firefox.desktop", "firefox-esr.desktop", "firefox_firefox.desktop"}},
    }};
    return kKnown;
}

std::optional<BrowserChoice> Drivable(const Known& known, const BrowserSearch& search)
{
    // An empty string means that no driver is needed, an empty optional that a needed one is
    // missing. The empty string goes on into driverPath, where ChosenBrowser takes it as the sign
    // for the pipe.
    std::optional<std::string> driver = std::string();
    if (known.driver)
        driver = search.findProgram(known.driver);
    if (!driver)
        return std::nullopt;
    for (const auto& program : known.programs)
        if (const auto browser = search.findProgram(program))
            return BrowserChoice{known.name, known.family, *browser, *driver};
    return std::nullopt;
}

std::string Trimmed(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

std::optional<BrowserChoice> ChooseBrowser(const BrowserSearch& search)
{
    // A command's output usually ends with a line end, which would keep it from equalling any
    // desktop entry.
    const std::string preferred = Trimmed(search.defaultBrowser());
    // A default that is unknown or cannot be driven is no failure: with firefox.desktop but no
    // geckodriver, the search goes on to the whole table below.
    if (!preferred.empty()) {
        for (const auto& known : KnownBrowsers())
            for (const auto& entry : known.desktopEntries)
                if (entry == preferred)
                    if (auto choice = Drivable(known, search))
                        return choice;
    }
    for (const auto& known : KnownBrowsers())
        if (auto choice = Drivable(known, search))
            return choice;
    return std::nullopt;
}

BrowserSearch SystemBrowserSearch()
{
    BrowserSearch search;
    search.defaultBrowser = [] {
        return CommandOutput({"xdg-settings", "get", "default-web-browser"}, std::chrono::milliseconds(5000));
    };
    search.findProgram = [](const std::string& program) -> std::optional<std::string> {
        const char* path = std::getenv("PATH");
        std::istringstream dirs(path && *path ? path : "/usr/local/bin:/usr/bin:/bin");
        std::string dir;
        while (std::getline(dirs, dir, ':')) {
            // An empty entry in PATH means the current directory by convention; it is passed over
            // here.
            if (dir.empty())
                continue;
            const auto candidate = std::filesystem::path(dir) / program;
            std::error_code ec;
            // A directory can carry the execute permission too, hence the test for a regular file.
            // With `ec` a directory that cannot be read counts as a miss instead of throwing.
            if (std::filesystem::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0)
                return candidate.string();
        }
        return std::nullopt;
    };
    return search;
}

std::string NoBrowserMessage()
{
    std::string looked;
    for (const auto& known : KnownBrowsers()) {
        looked += looked.empty() ? "" : ", ";
        looked += std::string(known.name) + " (" + known.programs.front();
        looked += known.driver ? std::string(" with ") + known.driver + ")" : ")";
    }
    return "No web browser that Kestrova can drive was found. Looked for " + looked
           + " on the search path. Install one, for example the Debian package chromium.";
}

} // namespace kestrova
