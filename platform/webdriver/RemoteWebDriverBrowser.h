#pragma once
// A browser elsewhere: a session of its own on a WebDriver server or Selenium Grid that runs
// already, which the program only talks to. The session is made at the first use and deleted by
// quit(); the program's end in a hurry leaves it to its server.
#include "HttpClient.h"
#include "WebDriverBrowser.h"
#include "WebDriverEndpoint.h"

#include <chrono>
#include <memory>
#include <mutex>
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
        // A connection of its own for the delete that kill() sends while a call holds `http`;
        // none: kill() only gives up the call.
        std::unique_ptr<HttpClient> endHttp = nullptr;
    };

    // How long kill() waits for the server to take the delete of the session.
    static constexpr std::chrono::milliseconds kEndLimit{2000};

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
    // Deletes the session on a connection of its own, not behind the call in flight (within
    // kEndLimit), then gives that call up: unlike every other call, safe while another thread is
    // inside one. The browser elsewhere is not for this program to kill, only its session to end.
    void kill() noexcept override;

private:
    BrowserFamily family() const override { return m_endpoint.browser; }
    // A server elsewhere that does not answer may be out of reach for a while: no answer at all is
    // never taken for a gone session.
    void throwIfGone(const Failure& failure) override;
    // Throws BrowserNotStarted when the server refused this program's credentials.
    void throwIfRefused(const Failure& failure) const;
    bool sessionEnded() const override;

    WebDriverEndpoint m_endpoint;
    std::vector<std::string> m_args;
    bool m_asRoot;
    // The session as kill() deletes it from another thread: set once the session is made.
    mutable std::mutex m_endMutex;
    std::string m_sessionToEnd;
    bool m_ended = false;
    std::unique_ptr<HttpClient> m_endHttp;
};

} // namespace kestrova
