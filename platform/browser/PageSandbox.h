#pragma once
// What keeps a page's doings inside the page while blind clicks land on it: no address is handed
// to a program of the desktop (a mail program for mailto:, any handler of a scheme of its own),
// and printing opens nothing.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// The schemes that browsers hand to programs of the desktop. A browser that keeps a list of
// schemes it never hands on is given these; every other scheme still meets the stand-ins below.
const std::vector<std::string_view>& ExternalSchemes();

// The permissions that a page could ask for with a prompt over the page (notifications, the
// location, the camera, ...), as Chromium's content settings name them: each is denied without
// asking, so that no blind click answers a prompt.
const std::vector<std::string_view>& DeniedPermissions();

// Makes `folder`/bin with stand-ins that do nothing for every launcher through which a browser
// hands an address to the desktop (xdg-open, xdg-email, ...), and returns the PATH that puts them
// before the launchers of the desktop (`path`: the PATH the browser would have had).
std::string PathWithLauncherStandIns(const std::filesystem::path& folder, std::string_view path);

// The text of a Chromium profile's Preferences file: printing off, every external scheme excluded,
// and every permission of DeniedPermissions() denied, so that a page's print(), its external links
// and its requests for a permission open nothing.
std::string ChromiumPreferences();

// Writes ChromiumPreferences() into the profile at `profile` before the browser first starts on it.
void WriteChromiumPreferences(const std::filesystem::path& profile);

} // namespace kestrova
