#pragma once
// The environment of a browser started on this machine, whether the program starts it itself or
// its WebDriver server does: one rule for both.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace kestrova {

// Chromium's own temporary files go into the run's folder only where the folder's path leaves
// room for Chromium's socket (".org.chromium.Chromium.XXXXXX/SingletonSocket" in a socket path's
// 107 characters); in a deeper one Chromium cannot start at all, and keeps the system's.
inline constexpr std::size_t kMostBrowserTmpChars = 60;

struct EnvironmentChange {
    std::vector<std::pair<std::string, std::string>> set; // set on top of the program's own
    std::vector<std::string> unset;                      // taken out of it
};

// What a browser started in the run's `folder` runs in. It writes nothing outside the folder: its
// home, caches, settings, crash reports and temporary files lie inside, and go with it. A page's
// mailto: and other external links reach stand-ins that do nothing (made in `folder`/bin), never a
// program of the desktop. The display stays reachable: its key file is named where the browser
// would otherwise look for it in the home it no longer sees. The session bus is the desktop's, as it
// named it: "disabled:", which the program names to its own toolkit alone when the desktop named
// none, is not handed on (with it, Chromium's window never shows), and a Chromium that finds no bus
// named starts none of its own.
EnvironmentChange BrowserEnvironment(const std::filesystem::path& folder);

} // namespace kestrova
