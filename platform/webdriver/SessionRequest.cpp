#include "SessionRequest.h"

#include "platform/browser/ChromiumFlags.h"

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

} // namespace

nlohmann::json NewSessionRequest(const BrowserChoice& choice, const std::filesystem::path& folder, bool asRoot,
                                 PromptAnswers prompts)
{
    const auto profile = (folder / "profile").string();
    nlohmann::json always = CommonCapabilities(prompts);
    if (choice.family == BrowserFamily::Chromium) {
        nlohmann::json args = ChromiumFlags(asRoot);
        args.insert(args.begin(), "--user-data-dir=" + profile);
        always["browserName"] = "chrome";
        always["goog:chromeOptions"] = {{"binary", choice.browserPath}, {"args", args}};
    } else {
        always["browserName"] = "firefox";
        always["moz:firefoxOptions"] = {{"binary", choice.browserPath}, {"args", {"-profile", profile}}};
    }
    return {{"capabilities", {{"alwaysMatch", always}}}};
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
        always["goog:chromeOptions"] = {{"args", all}};
    } else {
        always["browserName"] = "firefox";
        always["moz:firefoxOptions"] = {{"args", args}};
    }
    return {{"capabilities", {{"alwaysMatch", always}}}};
}

} // namespace kestrova
