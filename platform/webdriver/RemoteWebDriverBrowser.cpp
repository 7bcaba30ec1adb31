#include "RemoteWebDriverBrowser.h"

#include "CurlHttpClient.h"

#include <unistd.h>

namespace kestrova {

RemoteWebDriverBrowser::RemoteWebDriverBrowser(const WebDriverEndpoint& endpoint)
    : RemoteWebDriverBrowser(Seams{std::make_unique<CurlHttpClient>(
                                       CurlHttpClient::Remote{endpoint.user, endpoint.password, OnThisMachine(endpoint)}),
                                   endpoint, {}, ::geteuid() == 0 && OnThisMachine(endpoint)})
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
    openSession(m_endpoint.url,
                [this](PromptAnswers prompts) { return RemoteSessionRequest(m_endpoint.browser, m_args, m_asRoot, prompts); });
}

void RemoteWebDriverBrowser::throwIfGone(const Failure& failure)
{
    if (dynamic_cast<const NoResponse*>(&failure))
        return;
    WebDriverBrowser::throwIfGone(failure);
}

void RemoteWebDriverBrowser::terminate() noexcept { forgetSession(); }

void RemoteWebDriverBrowser::kill() noexcept { http().cancel(); }

} // namespace kestrova
