#include "RemoteWebDriverBrowser.h"

#include "CurlHttpClient.h"

#include <unistd.h>

namespace kestrova {

RemoteWebDriverBrowser::RemoteWebDriverBrowser(const WebDriverEndpoint& endpoint, std::vector<std::string> args)
    : RemoteWebDriverBrowser(Seams{std::make_unique<CurlHttpClient>(
                                       CurlHttpClient::Remote{endpoint.user, endpoint.password, OnThisMachine(endpoint)}),
                                   endpoint, std::move(args), ::geteuid() == 0 && OnThisMachine(endpoint)})
{
}

RemoteWebDriverBrowser::RemoteWebDriverBrowser(Seams seams)
    : WebDriverBrowser(std::move(seams.http)), m_endpoint(std::move(seams.endpoint)), m_args(std::move(seams.args)),
      m_asRoot(seams.asRoot)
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

void RemoteWebDriverBrowser::terminate() noexcept { forgetSession(); }

void RemoteWebDriverBrowser::kill() noexcept { http().cancel(); }

} // namespace kestrova
