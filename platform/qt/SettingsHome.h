#pragma once
// Whether the settings file has a home. Qt finds it under XDG_CONFIG_HOME, else under HOME; with
// neither it would fall back to the root folder, which is nobody's place for a user's settings.
#include <cstdlib>

namespace kestrova {

inline bool SettingsHaveAHome()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    return (config && config[0] == '/') || (home && home[0] == '/' && home[1] != '\0');
}

// The end of a line that says a setting was not kept for want of that home.
inline constexpr const char* kNoSettingsHome =
    "neither HOME nor XDG_CONFIG_HOME names a folder, so no settings file is read or written";

} // namespace kestrova
