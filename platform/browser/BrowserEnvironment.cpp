#include "BrowserEnvironment.h"

#include "PageSandbox.h"

#include <cstdlib>
#include <string_view>

namespace kestrova {

namespace {

// The session bus that names none at all; set for the program's own toolkit only.
constexpr std::string_view kNoSessionBus = "disabled:";

} // namespace

EnvironmentChange BrowserEnvironment(const std::filesystem::path& folder)
{
    EnvironmentChange change;
    auto& set = change.set;
    const char* home = std::getenv("HOME");
    if (!std::getenv("XAUTHORITY") && home && *home) {
        const auto key = std::filesystem::path(home) / ".Xauthority";
        std::error_code ec;
        if (std::filesystem::exists(key, ec))
            set.emplace_back("XAUTHORITY", key.string());
    }
    const auto inside = [&folder](const char* name) {
        const auto path = folder / name;
        std::error_code ignored; // a folder that cannot be made fails the browser's own start, which says so
        std::filesystem::create_directories(path, ignored);
        return path.string();
    };
    const char* path = std::getenv("PATH");
    set.emplace_back("PATH", PathWithLauncherStandIns(folder, path ? path : "/usr/bin:/bin"));
    set.emplace_back("HOME", inside("home"));
    set.emplace_back("XDG_CONFIG_HOME", inside("home/.config"));
    set.emplace_back("XDG_CACHE_HOME", inside("home/.cache"));
    set.emplace_back("XDG_DATA_HOME", inside("home/.local/share"));
    // Chromium keeps its crash reports beside the user's own profile unless told otherwise.
    set.emplace_back("CHROME_CONFIG_HOME", inside("home/.config"));
    if ((folder / "tmp").string().size() <= kMostBrowserTmpChars)
        set.emplace_back("TMPDIR", inside("tmp"));
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (bus && bus == kNoSessionBus)
        change.unset.emplace_back("DBUS_SESSION_BUS_ADDRESS");
    return change;
}

} // namespace kestrova
