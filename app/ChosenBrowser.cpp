#include "ChosenBrowser.h"

#include "platform/Failure.h"
#include "platform/devtools/DevToolsBrowser.h"
#include "platform/webdriver/LocalWebDriverBrowser.h"

#include <unistd.h>

namespace kestrova::app {

ChosenBrowser::ChosenBrowser(BrowserSearch search, bool headless, std::vector<std::string> args)
    : m_search(std::move(search)), m_headless(headless), m_args(std::move(args))
{
}

ChosenBrowser::~ChosenBrowser() { terminate(); }

std::string ChosenBrowser::name() const
{
    if (m_choice && *m_choice)
        return (*m_choice)->name;
    return "Web Browser";
}

void ChosenBrowser::ensureAvailable()
{
    if (!m_choice)
        m_choice = ChooseBrowser(m_search);
    if (!*m_choice)
        throw Failure(NoBrowserMessage());
    if (m_backend)
        return;
    const BrowserChoice& choice = **m_choice;
    const bool asRoot = ::geteuid() == 0;
    if (choice.driverPath.empty())
        m_backend = std::make_unique<DevToolsBrowser>(choice, asRoot, m_headless, m_args);
    else
        m_backend = std::make_unique<LocalWebDriverBrowser>(choice, m_args);
    m_killable = m_backend.get();
}

void ChosenBrowser::create()
{
    ensureAvailable();
    m_backend->create();
}

OwnedBrowser& ChosenBrowser::backend()
{
    if (!m_backend)
        throw Failure("The browser has not been started.");
    return *m_backend;
}

void ChosenBrowser::quit()
{
    if (m_backend)
        m_backend->quit();
}

void ChosenBrowser::terminate() noexcept
{
    if (m_backend)
        m_backend->terminate();
}

void ChosenBrowser::kill() noexcept
{
    if (OwnedBrowser* killable = m_killable)
        killable->kill();
}

} // namespace kestrova::app
