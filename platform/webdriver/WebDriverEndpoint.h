#pragma once
// A WebDriver server elsewhere that a run's browser lives on: a remote chromedriver or geckodriver,
// or a Selenium Grid that places the session on one of its nodes. Written as a URL,
//   http[s]://[user:password@]host[:port][/path][?browser=chrome|firefox]
// whose user and password, when there are any, go with each request as HTTP basic authentication
// and are never shown.
#include "platform/browser/BrowserChoice.h"

#include <string>

namespace kestrova {

struct WebDriverEndpoint {
    // scheme://host[:port][/path], with no credentials, query or trailing slash: what messages show.
    std::string url;
    // Percent-decoded; no authentication when both are empty.
    std::string user;
    std::string password;
    // The browser asked for: Chrome (or Chromium) unless the URL says ?browser=firefox.
    BrowserFamily browser = BrowserFamily::Chromium;

    bool operator==(const WebDriverEndpoint&) const = default;
};

// Throws Failure saying what is wrong, in words that never hold the credentials.
WebDriverEndpoint ParseWebDriverEndpoint(const std::string& text);

// The user name and password for a server, as "user:password" on the first line of the file at
// `path`, which must be a regular file of this account's that no other account can read or write:
// a command line is there for every account to read, and so is a file left open to them. Throws
// Failure saying what is wrong with the file, in words that never hold its contents.
struct WebDriverCredentials {
    std::string user;
    std::string password;
};
WebDriverCredentials ReadCredentialsFile(const std::string& path);

// `text` with whatever stands between "://" (or its start) and the host's "@" put as "***": for
// showing a value that may not even be a URL.
std::string WithoutCredentials(const std::string& text);

// Whether the host is this machine's own loopback: "localhost", 127.x.x.x or [::1].
bool OnThisMachine(const WebDriverEndpoint& endpoint);

// The session's browser as the user knows it, with the endpoint: "Chrome on http://grid:4444".
std::string RemoteBrowserName(const WebDriverEndpoint& endpoint);

} // namespace kestrova
