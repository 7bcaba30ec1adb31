/*
 * Checks an entry's scheme before it goes to the browser; an accepted entry is passed on
 * unchanged.
 */
#include "BrowserAddress.h"

#include "platform/Failure.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace kestrova {

namespace {

// Only `text` is lowered, so `prefix` must be in lower case. The size test keeps std::equal from
// reading past `text`.
bool StartsWithNoCase(const std::string& text, std::string_view prefix)
{
    return text.size() >= prefix.size()
           && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
                  return a == std::tolower(static_cast<unsigned char>(b));
              });
}

} // namespace

std::string BrowserAddress(const std::string& entry)
{
    if (entry.empty())
        return "about:blank";
    if (!StartsWithNoCase(entry, "http://") && !StartsWithNoCase(entry, "https://"))
        throw Failure("only web addresses (http or https) are sent to the browser.");
    return entry;
}

} // namespace kestrova
