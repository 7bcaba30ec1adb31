/*
 * Runs a browser session through a WebDriver server on this machine. create() finds the browser,
 * makes the temporary folder, starts the driver and opens the session, in that order, since each
 * step needs the one before; terminate() undoes it and also serves the destructor and a failed
 * create(). The process group is kept apart in an atomic, so that kill() can work from another
 * thread without touching the driver object.
 */
#include "LocalWebDriverBrowser.h"

#include "CurlHttpClient.h"
#include "platform/browser/BrowserLaunch.h"
#include "platform/Failure.h"

#include <csignal>

#include <unistd.h>

namespace kestrova {

LocalWebDriverBrowser::LocalWebDriverBrowser(BrowserChoice choice, std::vector<std::string> args)
    : LocalWebDriverBrowser(Seams{std::make_unique<CurlHttpClient>(), [choice] { return std::optional(choice); },
                                  &StartLocalDriver, ::geteuid() == 0, std::move(args)})
{
}

LocalWebDriverBrowser::LocalWebDriverBrowser(Seams seams)
    : WebDriverBrowser(std::move(seams.http)), m_findBrowser(std::move(seams.findBrowser)),
      m_startDriver(std::move(seams.startDriver)), m_asRoot(seams.asRoot),
      m_args(std::move(seams.args))
{
}

LocalWebDriverBrowser::~LocalWebDriverBrowser() { terminate(); }

const BrowserChoice& LocalWebDriverBrowser::choice() const
{
    // The outer optional tells whether the search was made, the inner one whether it found a
    // browser. A search that found nothing is thus remembered too, and not repeated.
    if (!m_choice)
        m_choice = m_findBrowser();
    if (!*m_choice)
        throw Failure(NoBrowserMessage());
    return **m_choice;
}

std::string LocalWebDriverBrowser::name() const
{
    try {
        return choice().name;
    } catch (const Failure&) {
        return "Web Browser";
    }
}

void LocalWebDriverBrowser::ensureAvailable() { choice(); }

void LocalWebDriverBrowser::create()
{
    if (created())
        return;
    const BrowserChoice& chosen = choice();
    try {
        m_folder = std::make_unique<TemporaryFolder>();
        m_driver = m_startDriver(chosen, m_folder->path(), http());
        m_group = m_driver->processGroup();
        openSession(m_driver->baseUrl(), [&](PromptAnswers prompts) {
            return NewSessionRequest(chosen, m_folder->path(), m_asRoot, m_args, prompts);
        });
    } catch (const Failure& failure) {
        // The server's own failure to start quotes them already.
        const std::string lastLines = m_driver ? m_driver->lastLines() : std::string();
        // Only after the last lines were read, since this drops the driver that holds them.
        terminate();
        throw BrowserGone(WithLastLines(failure.what(), lastLines));
    } catch (...) {
        terminate();
        throw;
    }
}

void LocalWebDriverBrowser::throwIfGone(const Failure& failure)
{
    const auto lastLines = [this] { return m_driver ? m_driver->lastLines() : std::string(); };
    // For a failure that does not itself say the browser is gone, such as a timeout, the processes
    // decide.
    if (!SaysGone(failure) && (!m_driver || !m_driver->alive()))
        throw BrowserGone(WithLastLines(failure.what() + std::string(" (the browser's process has ended)"), lastLines()));
    try {
        WebDriverBrowser::throwIfGone(failure);
    } catch (const BrowserGone& gone) {
        // The server saw its browser go, and the browser's last lines may say why.
        throw BrowserGone(WithLastLines(gone.what(), lastLines()));
    }
}

void LocalWebDriverBrowser::kill() noexcept
{
    // A negative number signals the whole group. Without the check, the -1 that stands for no
    // group would become process 1.
    if (const pid_t group = m_group; group > 0)
        ::kill(-group, SIGKILL);
}

void LocalWebDriverBrowser::terminate() noexcept
{
    // Cleared first, so that a kill() starting later finds no group to signal.
    m_group = -1;
    forgetSession();
    if (m_driver)
        m_driver->terminate();
    // The driver goes before the folder, which holds the browser's profile and the driver's log.
    m_driver.reset();
    m_folder.reset();
}

} // namespace kestrova
