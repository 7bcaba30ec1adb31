#include "RemoteWebDriverBrowser.h"

#include "CurlHttpClient.h"

#include <exception>

#include <unistd.h>

namespace kestrova {

namespace {

std::unique_ptr<HttpClient> Connection(const WebDriverEndpoint& endpoint)
{
    return std::make_unique<CurlHttpClient>(
        CurlHttpClient::Remote{endpoint.user, endpoint.password, OnThisMachine(endpoint)});
}

} // namespace

RemoteWebDriverBrowser::RemoteWebDriverBrowser(const WebDriverEndpoint& endpoint, std::vector<std::string> args)
    : RemoteWebDriverBrowser(Seams{Connection(endpoint), endpoint, std::move(args),
                                   ::geteuid() == 0 && OnThisMachine(endpoint), Connection(endpoint)})
{
}

RemoteWebDriverBrowser::RemoteWebDriverBrowser(Seams seams)
    : WebDriverBrowser(std::move(seams.http)), m_endpoint(std::move(seams.endpoint)), m_args(std::move(seams.args)),
      m_asRoot(seams.asRoot), m_endHttp(std::move(seams.endHttp))
{
}

RemoteWebDriverBrowser::~RemoteWebDriverBrowser() { terminate(); }

std::string RemoteWebDriverBrowser::name() const { return RemoteBrowserName(m_endpoint); }

void RemoteWebDriverBrowser::create()
{
    if (created())
        return;
    try {
        openSession(m_endpoint.url, [this](PromptAnswers prompts) {
            return RemoteSessionRequest(m_endpoint.browser, m_args, m_asRoot, prompts);
        });
        std::lock_guard lock(m_endMutex);
        m_sessionToEnd = sessionId();
        m_ended = false;
    } catch (const WebDriverError& failure) {
        throwIfRefused(failure);
        throw;
    }
}

// Credentials that the server refuses will be refused at every change: asking again all run long
// would only hide it.
void RemoteWebDriverBrowser::throwIfRefused(const Failure& failure) const
{
    const auto* error = dynamic_cast<const WebDriverError*>(&failure);
    if (error && (error->status() == 401 || error->status() == 403))
        throw BrowserNotStarted("The WebDriver server of " + name() + " refused "
                                + (m_endpoint.user.empty() && m_endpoint.password.empty()
                                       ? std::string("to serve without a user name and password")
                                       : std::string("the user name and password"))
                                + " (HTTP " + std::to_string(error->status()) + ").");
}

void RemoteWebDriverBrowser::throwIfGone(const Failure& failure)
{
    if (dynamic_cast<const NoResponse*>(&failure))
        return;
    throwIfRefused(failure);
    WebDriverBrowser::throwIfGone(failure);
}

void RemoteWebDriverBrowser::terminate() noexcept
{
    {
        std::lock_guard lock(m_endMutex);
        m_sessionToEnd.clear();
        m_ended = false;
    }
    forgetSession();
}

bool RemoteWebDriverBrowser::sessionEnded() const
{
    std::lock_guard lock(m_endMutex);
    return m_ended;
}

// The call in flight may wait on its server for a page that never answers, and a delete sent
// after it on the same connection would wait behind it: the session would hold its slot of the
// Grid until the Grid's own time-out.
void RemoteWebDriverBrowser::kill() noexcept
{
    std::unique_lock lock(m_endMutex);
    if (m_endHttp && !m_sessionToEnd.empty() && !m_ended) {
        m_ended = true;
        const std::string url = m_endpoint.url + "/session/" + m_sessionToEnd;
        lock.unlock();
        try {
            m_endHttp->request("DELETE", url, std::string(), kEndLimit);
        } catch (const std::exception&) {
            // The server is out of reach: it ends the session at its own time-out.
        }
    }
    http().cancel();
}

} // namespace kestrova
