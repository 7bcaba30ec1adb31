#include "BrowserAddress.h"

#include <cctype>

namespace kestrova {

namespace {

bool HasScheme(const std::string& entry)
{
    const auto colon = entry.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(entry[0])))
        return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(entry[i]);
        if (!std::isalnum(c) && c != '+' && c != '-')
            return false; // a dot before the colon makes it a host name: "www.example.com:8080"
    }
    // "localhost:8080" is a host and a port, not a scheme.
    return !(colon + 1 < entry.size() && std::isdigit(static_cast<unsigned char>(entry[colon + 1])));
}

} // namespace

std::string BrowserAddress(const std::string& entry)
{
    if (entry.empty())
        return "about:blank";
    return HasScheme(entry) ? entry : "http://" + entry;
}

} // namespace kestrova
