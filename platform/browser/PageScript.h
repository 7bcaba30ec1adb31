#pragma once
// The reading of a page for its reader: one script that the page runs, over the DevTools pipe or
// through WebDriver alike, and the check of its answer. The page is anybody's: its answer may be
// forged in any way, so it is read as a stranger's, of bounded size and exact shape.
#include "platform/Browser.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrova {

// The most characters of an address, an attribute or the page's own address that the script hands
// back; a longer address comes back empty, and so unusable.
inline constexpr std::size_t kMostPageText = 8192;

// The body of a function, with no arguments, that returns the page's answer.
const std::string& PageReadingScript();

// The page's answer as a PageView. Throws Failure, naming `browser`, when it is not what the
// script returns: not its shape, a string or a list beyond its bounds, or no viewport.
PageView PageViewFromAnswer(const nlohmann::json& answer, const std::string& browser);

// The body of a function, with no arguments, that returns what link lies at (x, y) of the
// viewport, where a press there would land.
std::string LinkAtPointScript(std::int32_t x, std::int32_t y);

// The body of a function, with no arguments, that ends the page's full screen, and its pointer lock
// unless `keepLock`, and returns a promise of what it found, once it has ended them: a list of
// "full screen" and "pointer lock".
std::string PageCaptureUndoingScript(bool keepLock = false);

// Whether the answer of PageCaptureUndoingScript names `what`: "full screen" or "pointer lock".
bool Found(const nlohmann::json& answer, std::string_view what);

// Why `link` must not be pressed, given the answer of LinkAtPointScript: nothing of a link there
// (the link is covered by another element, or gone), or a link of another address there. Nothing
// when it is the link. Throws Failure, naming `browser`, for an answer of any other shape.
std::optional<std::string> WhyNotPressed(const PageLink& link, const nlohmann::json& answer, const std::string& browser);

} // namespace kestrova
