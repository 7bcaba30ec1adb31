/*
 * Tests text against small grammars and answers yes or no, without changing or storing anything.
 * Split cuts a value at its separators, AllOf tests the characters of a piece, and the public
 * checks combine the two with limits on length or range. A doubled, leading or trailing separator
 * leaves an empty piece, which AllOf refuses, so lists with gaps fail as a whole. Proxy rules are
 * taken apart in layers: rules at ';', proxies at ',', then scheme, host and port.
 */
#include "SwitchValues.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string>
#include <vector>

namespace kestrova {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The cast matters: std::isalnum is undefined for a negative char, which a byte above 0x7f can be.
bool IsAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// Cuts at any one character of `separators`, not at the whole string. The result has at least one
// part, so callers may read parts[0] unchecked: "" gives one empty part, and "a," gives "a" and
// "". The parts are views into `text` and live no longer than it does.
std::vector<std::string_view> Split(std::string_view text, std::string_view separators)
{
    std::vector<std::string_view> parts;
    while (true) {
        const auto at = text.find_first_of(separators);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

// Empty text is refused explicitly, since std::all_of is true for an empty range.
bool AllOf(std::string_view text, bool (*allowed)(char))
{
    return !text.empty() && std::all_of(text.begin(), text.end(), allowed);
}

// Only `text` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size()
           && std::equal(prefix.begin(), prefix.end(), text.begin(),
                         [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// "host", "host:port", "[::1]:port": the host a name or an IPv6 address, the port 1 to 65535.
bool IsHostAndPort(std::string_view text)
{
    std::string_view host = text;
    // The last colon starts a port only if no ']' follows it. In "[::1]" the bracket follows, so
    // all of it is host; in "[::1]:80" the port is 80. A bare "::1" splits into host ":" and port
    // 1, and fails below because ':' is allowed only inside brackets.
    if (const auto colon = text.rfind(':'); colon != std::string_view::npos && text.find(']', colon) == std::string_view::npos) {
        host = text.substr(0, colon);
        if (!IsWholeNumber(text.substr(colon + 1), 1, 65535))
            return false;
    }
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        return AllOf(host.substr(1, host.size() - 2), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.'; });
    return host.size() <= 253 && AllOf(host, [](char c) { return IsAlnum(c) || c == '-' || c == '.' || c == '_'; });
}

// One proxy of a rule: "[SCHEME://]HOST[:PORT]", or "direct://".
bool IsProxy(std::string_view text)
{
    constexpr std::array kSchemes{"http://", "https://", "socks://", "socks4://", "socks5://", "quic://"};
    if (text == "direct://")
        return true;
    for (const std::string_view scheme : kSchemes)
        if (StartsWithNoCase(text, scheme))
            return IsHostAndPort(text.substr(scheme.size()));
    return IsHostAndPort(text);
}

// One rule: "[SCHEME=]PROXY[,PROXY...]".
bool IsProxyRule(std::string_view text)
{
    // The part before '=' must match exactly, in lower case. In "http=a:80,b:81" the scheme is
    // "http" and the proxies are "a:80" and "b:81"; "http=" leaves one empty proxy and is refused.
    if (const auto equals = text.find('='); equals != std::string_view::npos) {
        const std::string scheme(text.substr(0, equals));
        if (scheme != "http" && scheme != "https" && scheme != "ftp" && scheme != "socks")
            return false;
        text.remove_prefix(equals + 1);
    }
    const auto proxies = Split(text, ",");
    return std::all_of(proxies.begin(), proxies.end(), IsProxy);
}

} // namespace

bool IsWholeNumber(std::string_view text, int least, int most)
{
    // With `least` at 0 or above, a '-' stays among the digits and fails the digit test.
    const bool negative = least < 0 && text.starts_with('-');
    const std::string_view digits = text.substr(negative ? 1 : 0);
    // Five digits reach 99999 at most, so the conversion below cannot overflow an int and its
    // result needs no check. Leading zeros count towards the five.
    if (digits.size() > 5 || !AllOf(digits, IsDigit))
        return false;
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    value = negative ? -value : value;
    return value >= least && value <= most;
}

bool IsNumberPair(std::string_view text, int least, int most)
{
    const auto parts = Split(text, ",");
    return parts.size() == 2 && IsWholeNumber(parts[0], least, most) && IsWholeNumber(parts[1], least, most);
}

bool IsScale(std::string_view text, double most)
{
    const auto parts = Split(text, ".");
    // Digits are needed on both sides of a point: ".5" and "1." each leave an empty part and fail.
    // The whole part has at most two digits.
    if (parts.size() > 2 || parts[0].size() > 2 || !AllOf(parts[0], IsDigit)
        || (parts.size() == 2 && (parts[1].size() > 4 || !AllOf(parts[1], IsDigit))))
        return false;
    // The form is already settled, and std::from_chars reads '.' as the decimal point whatever the
    // locale. Zero passes the form but fails the range.
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value > 0 && value <= most;
}

bool IsLanguageTag(std::string_view text)
{
    // Both separators may occur in one tag. For "zh-Hant-TW" the first part "zh" must be 2 to 8
    // letters, while "Hant" and "TW" may hold letters or digits, up to 8 each.
    const auto parts = Split(text, "-_");
    if (text.size() > 35 || parts[0].size() < 2 || parts[0].size() > 8
        || !AllOf(parts[0], [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }))
        return false;
    return std::all_of(parts.begin() + 1, parts.end(), [](std::string_view part) {
        return part.size() <= 8 && AllOf(part, IsAlnum);
    });
}

bool IsLanguageList(std::string_view text)
{
    const auto tags = Split(text, ",");
    return tags.size() <= 20 && std::all_of(tags.begin(), tags.end(), IsLanguageTag);
}

bool IsPrintableText(std::string_view text, std::size_t most)
{
    return text.size() <= most && AllOf(text, [](char c) { return c >= 0x20 && c < 0x7f; });
}

bool IsPlainName(std::string_view text)
{
    return text.size() <= 32 && AllOf(text, [](char c) { return IsAlnum(c) || c == '-' || c == '_'; });
}

bool IsProxyRules(std::string_view text)
{
    const auto rules = Split(text, ";");
    return text.size() <= 1000 && std::all_of(rules.begin(), rules.end(), IsProxyRule);
}

bool IsBypassList(std::string_view text)
{
    // Only the characters of each entry are checked, not whether it makes a meaningful pattern. A
    // space is not among them, so "a; b" is refused.
    const auto entries = Split(text, ";,");
    return text.size() <= 2000 && std::all_of(entries.begin(), entries.end(), [](std::string_view entry) {
        return AllOf(entry, [](char c) {
            return IsAlnum(c) || std::string_view(".-_*:/[]<>").find(c) != std::string_view::npos;
        });
    });
}

bool IsHttpUrl(std::string_view text)
{
    // The length of the matched scheme, or 0 for neither.
    const std::size_t schemeLength = StartsWithNoCase(text, "https://") ? 8 : StartsWithNoCase(text, "http://") ? 7 : 0;
    return schemeLength > 0 && text.size() > schemeLength && text.size() <= 2048 && text[schemeLength] != '/'
           && AllOf(text, [](char c) { return c > 0x20 && c < 0x7f && c != '"' && c != '\\'; });
}

} // namespace kestrova
