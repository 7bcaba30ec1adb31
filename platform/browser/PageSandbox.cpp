#include "PageSandbox.h"

#include "platform/Failure.h"

#include <array>
#include <fstream>

namespace kestrova {

namespace {

// Chromium on Linux hands addresses on through xdg-open and xdg-email; the rest are the launchers
// that desktops and older browsers have used for the same.
constexpr std::array kLaunchers = {"xdg-open", "xdg-email", "gio", "gvfs-open", "gnome-open",
                                   "kde-open", "kde-open5", "exo-open"};

// Does nothing, whatever it is given.
constexpr const char* kNothing = "/bin/true";

} // namespace

const std::vector<std::string_view>& ExternalSchemes()
{
    static const std::vector<std::string_view> schemes = {
        "mailto", "tel", "sms", "callto", "news", "snews", "nntp", "irc", "ircs", "magnet", "webcal",
        "itms", "itms-apps", "market", "skype", "sip", "sips", "xmpp", "ssh", "ftp", "steam", "zoommtg",
        "msteams", "slack", "spotify", "vscode", "facetime", "geo", "bitcoin", "ms-settings"};
    return schemes;
}

const std::vector<std::string_view>& DeniedPermissions()
{
    static const std::vector<std::string_view> permissions = {
        "notifications", "geolocation", "media_stream_camera", "media_stream_mic", "midi_sysex", "clipboard",
        "idle_detection", "usb_guard", "serial_guard", "hid_guard", "bluetooth_guard", "window_placement",
        "local_fonts", "file_system_write_guard", "sensors", "ar", "vr", "storage_access"};
    return permissions;
}

std::string PathWithLauncherStandIns(const std::filesystem::path& folder, std::string_view path)
{
    const auto bin = folder / "bin";
    std::error_code ec;
    std::filesystem::create_directories(bin, ec);
    for (const char* launcher : kLaunchers) {
        std::filesystem::remove(bin / launcher, ec);
        std::filesystem::create_symlink(kNothing, bin / launcher, ec);
        if (ec)
            throw Failure("Cannot keep pages from starting programs: " + (bin / launcher).string() + ": "
                          + ec.message());
    }
    std::string result = bin.string();
    if (!path.empty())
        result.append(":").append(path);
    return result;
}

std::string ChromiumPreferences()
{
    std::string excluded;
    for (const auto scheme : ExternalSchemes()) {
        if (!excluded.empty())
            excluded += ",";
        excluded.append("\"").append(scheme).append("\":true");
    }
    // Two is Chromium's "block" for a content setting.
    std::string denied;
    for (const auto permission : DeniedPermissions()) {
        if (!denied.empty())
            denied += ",";
        denied.append("\"").append(permission).append("\":2");
    }
    return R"({"printing":{"enabled":false},"protocol_handler":{"excluded_schemes":{)" + excluded
           + R"(}},"profile":{"default_content_setting_values":{)" + denied + "}}}";
}

void WriteChromiumPreferences(const std::filesystem::path& profile)
{
    const auto folder = profile / "Default";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::ofstream file(folder / "Preferences", std::ios::trunc);
    file << ChromiumPreferences();
    if (!file.flush())
        throw Failure("Cannot write the browser's preferences in " + folder.string());
}

} // namespace kestrova
