#pragma once
// A strict reader of absolute http and https addresses as a browser reports a link's resolved
// address: enough to compare origins and pages, and nothing for any other kind of address.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrova {

struct WebAddress {
    std::string scheme;        // "http" or "https"
    std::string host;          // lower case; an IPv6 address keeps its brackets
    std::int32_t port = 0;     // the scheme's default when the address names none
    std::string path;          // "/" at least
    std::string query;         // after the '?', without it
    bool hasQuery = false;
    std::optional<std::string> fragment; // after the '#', without it

    bool sameOrigin(const WebAddress& other) const
    {
        return scheme == other.scheme && host == other.host && port == other.port;
    }
    // The same document: the addresses are equal up to the '#'.
    bool samePage(const WebAddress& other) const
    {
        return sameOrigin(other) && path == other.path && hasQuery == other.hasQuery && query == other.query;
    }
};

// Empty for anything but an absolute http or https address of printable ASCII with a well-formed
// host and port. A user name and password before the host are read past: they are not part of
// the origin. The scheme and host are compared without regard to case.
std::optional<WebAddress> ParseWebAddress(std::string_view text);

// Whether `text` is an absolute http or https address with a host, as a person writes one for a
// browser's address bar: unlike ParseWebAddress, characters beyond ASCII (a host or path in another
// script) and spaces after the host are taken, since a browser encodes them. A user name and
// password before the host are taken too. The caller refuses control characters.
bool IsWrittenWebAddress(std::string_view text);

// `text` with A to Z made a to z, and nothing else changed: schemes, hosts and link attributes
// compare without regard to case.
std::string AsciiLower(std::string_view text);

} // namespace kestrova
