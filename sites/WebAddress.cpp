#include "WebAddress.h"

#include <algorithm>
#include <cctype>

namespace kestrova {
namespace {

// Browsers report resolved addresses percent-encoded: a space, a control character, a backslash
// or a byte beyond ASCII means the text did not come from one, and is not read.
bool IsPrintableAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u < 0x7f && c != '\\';
    });
}

bool IsHostNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' || c == '~';
}

bool IsIpv6Literal(std::string_view host)
{
    if (host.size() < 4 || host.front() != '[' || host.back() != ']')
        return false;
    return std::all_of(host.begin() + 1, host.end() - 1, [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
    });
}

// Nothing when the port is not 1 to 5 digits of at most 65535; the default for an empty port.
std::optional<std::int32_t> ReadPort(std::string_view digits, std::int32_t defaultPort)
{
    if (digits.empty())
        return defaultPort;
    if (digits.size() > 5 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const std::int32_t port = std::stoi(std::string(digits));
    if (port > 65535)
        return std::nullopt;
    return port;
}

// The host and port of `authority`, a user name and password read past.
bool ReadAuthority(std::string_view authority, WebAddress& address, std::int32_t defaultPort)
{
    if (const auto at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    std::string_view host = authority;
    std::string_view portDigits;
    const auto bracket = authority.rfind(']');
    const auto colon = authority.rfind(':');
    if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
        host = authority.substr(0, colon);
        portDigits = authority.substr(colon + 1);
    }
    const bool hostIsName = !host.empty() && std::all_of(host.begin(), host.end(), IsHostNameChar);
    if (!hostIsName && !IsIpv6Literal(host))
        return false;
    const auto port = ReadPort(portDigits, defaultPort);
    if (!port)
        return false;
    address.host = AsciiLower(host);
    address.port = *port;
    return true;
}

// A host as a person writes it: beyond ASCII is a name in another script, which the browser
// encodes; what a URL's host may never hold is refused.
bool IsWrittenHost(std::string_view host)
{
    constexpr std::string_view kNeverInAHost = " #%/:<>?@[\\]^|";
    return IsIpv6Literal(host)
           || (!host.empty() && host.find_first_of(kNeverInAHost) == std::string_view::npos);
}

} // namespace

std::string AsciiLower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}


std::optional<WebAddress> ParseWebAddress(std::string_view text)
{
    if (!IsPrintableAscii(text))
        return std::nullopt;
    const auto schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos)
        return std::nullopt;
    WebAddress address;
    address.scheme = AsciiLower(text.substr(0, schemeEnd));
    std::int32_t defaultPort = 0;
    if (address.scheme == "http")
        defaultPort = 80;
    else if (address.scheme == "https")
        defaultPort = 443;
    else
        return std::nullopt;

    std::string_view rest = text.substr(schemeEnd + 3);
    if (const auto hash = rest.find('#'); hash != std::string_view::npos) {
        address.fragment = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    if (const auto question = rest.find('?'); question != std::string_view::npos) {
        address.hasQuery = true;
        address.query = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    const auto slash = rest.find('/');
    if (!ReadAuthority(rest.substr(0, slash), address, defaultPort))
        return std::nullopt;
    address.path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
    return address;
}

bool IsWrittenWebAddress(std::string_view text)
{
    const auto schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos)
        return false;
    const std::string scheme = AsciiLower(text.substr(0, schemeEnd));
    if (scheme != "http" && scheme != "https")
        return false;
    // A browser reads a backslash after the host as a slash.
    std::string_view authority = text.substr(schemeEnd + 3);
    authority = authority.substr(0, authority.find_first_of("/?#\\"));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    std::string_view host = authority;
    const auto colon = authority.rfind(':');
    if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
        host = authority.substr(0, colon);
        if (!ReadPort(authority.substr(colon + 1), 0))
            return false;
    }
    return IsWrittenHost(host);
}

} // namespace kestrova
