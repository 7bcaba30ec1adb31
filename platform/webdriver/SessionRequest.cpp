#include "SessionRequest.h"

#include "platform/browser/ChromiumFlags.h"
#include "platform/browser/PageSandbox.h"

namespace kestrova {

namespace {

// What every new session asks for, whatever its browser.
nlohmann::json CommonCapabilities(PromptAnswers prompts)
{
    // Pages meet random clicks, and their alerts, questions and "leave this page?" prompts must
    // never hold up a run: WebDriver answers them before the next command instead of failing it.
    nlohmann::json promptBehavior = "dismiss";
    if (prompts == PromptAnswers::LeavePages)
        promptBehavior = {{"alert", "dismiss"}, {"confirm", "dismiss"}, {"prompt", "dismiss"},
                          {"beforeUnload", "accept"}, {"default", "dismiss"}};
    return {{"pageLoadStrategy", "none"}, {"unhandledPromptBehavior", promptBehavior}};
}

// What keeps a page's doings inside the page, as preferences: printing opens nothing, no scheme is
// handed to a program of the desktop, and no permission is asked for with a prompt.
nlohmann::json ChromiumPagePreferences()
{
    nlohmann::json excluded = nlohmann::json::object();
    for (const auto scheme : ExternalSchemes())
        excluded[std::string(scheme)] = true;
    nlohmann::json preferences = {{"printing.enabled", false}, {"protocol_handler.excluded_schemes", excluded}};
    for (const auto permission : DeniedPermissions())
        preferences["profile.default_content_setting_values." + std::string(permission)] = 2;
    return preferences;
}

nlohmann::json FirefoxPagePreferences()
{
    // Two is Firefox's "block" for a permission.
    nlohmann::json preferences = {{"print.enabled", false},
                                  {"network.protocol-handler.external-default", false},
                                  {"permissions.default.desktop-notification", 2},
                                  {"permissions.default.geo", 2},
                                  {"permissions.default.camera", 2},
                                  {"permissions.default.microphone", 2}};
    for (const auto scheme : ExternalSchemes())
        preferences["network.protocol-handler.external." + std::string(scheme)] = false;
    return preferences;
}

} // namespace

nlohmann::json NewSessionRequest(const BrowserChoice& choice, const std::filesystem::path& folder, bool asRoot,
                                 const std::vector<std::string>& args, PromptAnswers prompts)
{
    const auto profile = (folder / "profile").string();
    nlohmann::json always = CommonCapabilities(prompts);
    if (choice.family == BrowserFamily::Chromium) {
        nlohmann::json all = ChromiumFlags(asRoot);
        all.insert(all.begin(), "--user-data-dir=" + profile);
        for (const auto& arg : args)
            all.push_back(arg);
        always["browserName"] = "chrome";
        always["goog:chromeOptions"] = {
            {"binary", choice.browserPath}, {"args", all}, {"prefs", ChromiumPagePreferences()}};
    } else {
        nlohmann::json all = {"-profile", profile};
        for (const auto& arg : args)
            all.push_back(arg);
        always["browserName"] = "firefox";
        always["moz:firefoxOptions"] = {
            {"binary", choice.browserPath}, {"args", all}, {"prefs", FirefoxPagePreferences()}};
    }
    return {{"capabilities", {{"alwaysMatch", always}}}};
}

std::vector<std::string> HeadlessArgs(BrowserFamily family)
{
    return {family == BrowserFamily::Chromium ? "--headless=new" : "-headless"};
}

nlohmann::json RemoteSessionRequest(BrowserFamily family, const std::vector<std::string>& args, bool asRoot,
                                    PromptAnswers prompts)
{
    nlohmann::json always = CommonCapabilities(prompts);
    if (family == BrowserFamily::Chromium) {
        nlohmann::json all = ChromiumFlags(asRoot);
        for (const auto& arg : args)
            all.push_back(arg);
        always["browserName"] = "chrome";
        always["goog:chromeOptions"] = {{"args", all}, {"prefs", ChromiumPagePreferences()}};
    } else {
        always["browserName"] = "firefox";
        always["moz:firefoxOptions"] = {{"args", args}, {"prefs", FirefoxPagePreferences()}};
    }
    return {{"capabilities", {{"alwaysMatch", always}}}};
}

} // namespace kestrova
