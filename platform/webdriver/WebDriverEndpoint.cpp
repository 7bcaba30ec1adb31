/*
 * Turns the text that names a WebDriver server into a checked endpoint, and reads a user name and
 * password from a private file. Parsing splits the URL into scheme, user info, host, port, path
 * and browser query, and throws Failure at the first part that does not fit. The URL it builds
 * holds no user info, and the later questions, whether the server is on this machine and how to
 * name its browser, rely on that. Failure messages here lack their subject and read right only
 * after the name of the value or file.
 */
#include "WebDriverEndpoint.h"

#include "platform/Failure.h"
#include "platform/process/ChildProcess.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrova {

namespace {

// A user name and password are short; a file much longer is not one.
constexpr std::size_t kCredentialsLimit = 4096;

std::string Lower(std::string text)
{
    // std::tolower is undefined for negative values, hence the unsigned char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Where the authority (user info, host and port) starts and ends.
std::pair<std::size_t, std::size_t> Authority(const std::string& text)
{
    const std::size_t scheme = text.find("://");
    const std::size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    const std::size_t end = std::min(text.find_first_of("/?#", start), text.size());
    return {start, end};
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Turns each %XX into its byte, so "%4a" becomes 4 * 16 + 10 = 74, 'J'. A '+' stays a plus.
std::string PercentDecoded(const std::string& text)
{
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            // The bounds test here covers the second digit too: `low` is read only when `high` was
            // valid.
            const int high = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
            const int low = high >= 0 ? HexDigit(text[i + 2]) : -1;
            if (low < 0)
                throw Failure("has a '%' in its user name or password that is not followed by two hex digits.");
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

bool IsHostName(const std::string& host)
{
    if (host.empty())
        return false;
    // An address in brackets passes when the first character after '[' that is not a hex digit,
    // ':' or '.' is the final ']'.
    if (host.front() == '[')
        return host.size() > 2 && host.back() == ']'
               && host.find_first_not_of("0123456789abcdefABCDEF:.", 1) == host.size() - 1;
    // Bytes above 0x7f pass, so a host name written in UTF-8 is accepted.
    return std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '%' || c > 0x7f;
    });
}

} // namespace

std::string WithoutCredentials(const std::string& text)
{
    const auto [start, end] = Authority(text);
    // The search goes backwards from the last character of the authority, so an '@' in the path is
    // not taken for the end of the user info. An `end` of 0 would wrap round without the test.
    const std::size_t at = text.rfind('@', end == 0 ? 0 : end - 1);
    if (at == std::string::npos || at < start || at >= end)
        return text;
    return text.substr(0, start) + "***" + text.substr(at);
}

WebDriverEndpoint ParseWebDriverEndpoint(const std::string& text)
{
    if (text.empty())
        throw Failure("is empty: give the URL of a WebDriver server or Selenium Grid.");
    if (std::any_of(text.begin(), text.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; }))
        throw Failure("holds a space or a control character.");
    const std::size_t scheme = text.find("://");
    const std::string schemeName = scheme == std::string::npos ? std::string() : Lower(text.substr(0, scheme));
    if (schemeName != "http" && schemeName != "https")
        throw Failure("is not an http:// or https:// URL.");

    WebDriverEndpoint endpoint;
    const auto [start, end] = Authority(text);
    std::string hostAndPort = text.substr(start, end - start);
    // The last '@' ends the user info, so one left unencoded in a password stays part of it.
    if (const std::size_t at = hostAndPort.rfind('@'); at != std::string::npos) {
        const std::string userInfo = hostAndPort.substr(0, at);
        hostAndPort.erase(0, at + 1);
        // Split before decoding: a "%3A" in the user name becomes a colon there without ending it.
        const std::size_t colon = userInfo.find(':');
        endpoint.user = PercentDecoded(userInfo.substr(0, colon));
        if (colon != std::string::npos)
            endpoint.password = PercentDecoded(userInfo.substr(colon + 1));
    }
    // The port follows the last colon that is not inside an IPv6 address's brackets.
    std::string host = hostAndPort;
    const std::size_t colon = hostAndPort.rfind(':');
    // In "[::1]" a ']' follows the last colon, so there is no port; in "[::1]:4444" none does, and
    // 4444 is the port.
    if (colon != std::string::npos && hostAndPort.find(']', colon) == std::string::npos) {
        host = hostAndPort.substr(0, colon);
        const std::string port = hostAndPort.substr(colon + 1);
        // At most five digits keep std::stoi from overflowing; the range test then refuses 0 and
        // 65536 to 99999.
        const bool digits = !port.empty() && port.size() <= 5 && std::all_of(port.begin(), port.end(), [](unsigned char c) {
            return std::isdigit(c);
        });
        if (!digits || std::stoi(port) < 1 || std::stoi(port) > 65535)
            throw Failure("has no port from 1 to 65535 after the host's colon.");
    }
    if (!IsHostName(host))
        throw Failure(host.empty() ? "names no host." : "names no valid host.");

    std::string rest = text.substr(end);
    if (rest.find('#') != std::string::npos)
        throw Failure("has a '#' part, which a WebDriver server has no use for.");
    std::string path = rest.substr(0, rest.find('?'));
    // Command paths start with '/', so a trailing slash kept here would be doubled: "/wd/hub/"
    // becomes "/wd/hub".
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    if (const std::size_t query = rest.find('?'); query != std::string::npos) {
        // Compared exactly, case included; a bare '?' is refused as well.
        const std::string asked = rest.substr(query + 1);
        if (asked == "browser=chrome")
            endpoint.browser = BrowserFamily::Chromium;
        else if (asked == "browser=firefox")
            endpoint.browser = BrowserFamily::Firefox;
        else
            throw Failure("takes only ?browser=chrome or ?browser=firefox after its path.");
    }
    // The scheme is in lower case by now, and the user info is left out.
    endpoint.url = schemeName + "://" + hostAndPort + path;
    return endpoint;
}

// Opens first and then checks the open descriptor, so the file that is checked is the one that is
// read, even if the path is changed in between.
WebDriverCredentials ReadCredentialsFile(const std::string& path)
{
    // Not blocking: a pipe named in place of the file must not hold the start.
    const Fd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    const int fd = file.get();
    if (fd < 0)
        throw Failure(std::string("cannot be opened: ") + std::strerror(errno) + ".");
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        throw Failure("is not a regular file.");
    if (status.st_uid != ::geteuid())
        throw Failure("belongs to another account; it must be your own.");
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        throw Failure("can be reached by other accounts; make it readable by you alone (chmod 600).");
    // One byte more than the limit is asked for, so that a file of 4097 bytes or more shows itself
    // as too long.
    std::string text(kCredentialsLimit + 1, '\0');
    const ssize_t got = ::read(fd, text.data(), text.size());
    if (got < 0)
        throw Failure(std::string("cannot be read: ") + std::strerror(errno) + ".");
    text.resize(static_cast<std::size_t>(got));
    if (text.size() > kCredentialsLimit)
        throw Failure("is too long for a user name and password.");
    // Only the first line counts, with either kind of line ending.
    text = text.substr(0, text.find('\n'));
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    // The first colon splits, so a password may hold colons but a user name cannot. An empty
    // password is refused.
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || colon + 1 == text.size())
        throw Failure("does not hold user:password on its first line.");
    return {text.substr(0, colon), text.substr(colon + 1)};
}

// Judges by the host's spelling alone, with no name lookup.
bool OnThisMachine(const WebDriverEndpoint& endpoint)
{
    const auto [start, end] = Authority(endpoint.url);
    std::string host = Lower(endpoint.url.substr(start, end - start));
    // Brackets are handled first, because the cut at the first colon below would leave only "[" of
    // an IPv6 address.
    if (host.rfind("[::1]", 0) == 0)
        return true;
    host = host.substr(0, host.find(':'));
    return host == "localhost" || host.rfind("127.", 0) == 0;
}

std::string RemoteBrowserName(const WebDriverEndpoint& endpoint)
{
    // Any family but Firefox is shown as Chrome.
    return std::string(endpoint.browser == BrowserFamily::Firefox ? "Firefox" : "Chrome") + " on " + endpoint.url;
}

} // namespace kestrova
