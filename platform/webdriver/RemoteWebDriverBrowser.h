#pragma once
// A browser elsewhere: a session of its own on a WebDriver server or Selenium Grid that runs
// already, which the program only talks to. The session is made at the first use and deleted by
// quit(); the program's end in a hurry leaves it to its server.
#include "HttpClient.h"
#include "WebDriverBrowser.h"
#include "WebDriverEndpoint.h"

#include <memory>
#include <string>
#include <vector>

namespace kestrova {

class RemoteWebDriverBrowser final : public WebDriverBrowser {
public:
    // Where the session lives and what it asks for; tests put a recorder in for the HTTP.
    struct Seams {
        std::unique_ptr<HttpClient> http;
        WebDriverEndpoint endpoint;
        // Further arguments for the session's browser.
        std::vector<std::string> args;
        bool asRoot = false;
    };

    // `args` go to the session's browser as well as the program's own.
    explicit RemoteWebDriverBrowser(const WebDriverEndpoint& endpoint, std::vector<std::string> args = {});
    explicit RemoteWebDriverBrowser(Seams seams);
    ~RemoteWebDriverBrowser() override;

    // The browser asked for, with the endpoint: "Chrome on http://grid:4444".
    std::string name() const override;
    // Nothing to look for here: the server says at the first use whether it has the browser.
    void ensureAvailable() override {}
    // Makes the session. A server that gives none now (busy, out of reach) may give one at the
    // next change: the failure is this change's, not a browser that is gone.
    void create() override;
    // Forgets the session, which its server ends once it has gone unused for its time-out.
    void terminate() noexcept override;
    // Gives up the call in flight: unlike every other call, safe while another thread is inside
    // one. The browser elsewhere is not for this program to kill.
    void kill() noexcept override;

private:
    BrowserFamily family() const override { return m_endpoint.browser; }
    // A server elsewhere that does not answer may be out of reach for a while: no answer at all is
    // never taken for a gone session.
    void throwIfGone(const Failure& failure) override;
    // Throws BrowserNotStarted when the server refused this program's credentials.
    void throwIfRefused(const Failure& failure) const;

    WebDriverEndpoint m_endpoint;
    std::vector<std::string> m_args;
    bool m_asRoot;
};

} // namespace kestrova
