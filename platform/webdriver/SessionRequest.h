#pragma once
// What a new WebDriver session asks its server for: the browser, its profile and its arguments, and
// how the pages' dialogs are answered.
#include "platform/browser/BrowserChoice.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace kestrova {

// How a page's dialogs are answered: "leave this page?" accepted and every other dismissed, or,
// for drivers that cannot tell them apart, every one dismissed.
enum class PromptAnswers { LeavePages, DismissAll };

// The capabilities of a new session: a visible, normal window on a fresh profile in `folder`,
// navigations that return without waiting for the page, and dialogs answered as `prompts` says.
// `args` (checked already) follow the program's own.
nlohmann::json NewSessionRequest(const BrowserChoice& choice, const std::filesystem::path& folder, bool asRoot,
                                 const std::vector<std::string>& args = {},
                                 PromptAnswers prompts = PromptAnswers::LeavePages);

// The same for a browser elsewhere, which keeps its own profile: named, not located, with `args`
// added, and without Chromium's sandbox when `asRoot`.
// What starts a browser of `family` with no window, for a session elsewhere: a Grid node may have
// no display at all.
std::vector<std::string> HeadlessArgs(BrowserFamily family);

nlohmann::json RemoteSessionRequest(BrowserFamily family, const std::vector<std::string>& args, bool asRoot,
                                    PromptAnswers prompts = PromptAnswers::LeavePages);

} // namespace kestrova
