#include "BrowserDriver.h"

#include "platform/Failure.h"

#include <utility>

namespace kestrova {

void SendBrowserTo(Browser& browser, const std::string& address)
{
    if (!browser.created())
        browser.create();
    browser.setAddressBar(true);
    browser.setToolBar(true);
    // Resizable and StatusText: a driven browser has no counterpart, so they are left out.
    browser.setStatusBar(true);
    browser.setVisible(true);
    browser.navigate(address);
}

BrowserDriver::BrowserDriver(SiteList& sites, AsyncBrowser& browser, WindowServices& windows)
    : m_sites(sites), m_browser(browser), m_windows(windows)
{
}

void BrowserDriver::CheckAvailable(std::function<void(std::optional<std::string>)> answer)
{
    auto shared = m_shared;
    auto why = std::make_shared<std::string>();
    m_browser.request(
        [shared, why](Browser& browser) {
            try {
                browser.ensureAvailable();
                shared->unavailable = false;
            } catch (const std::exception& e) {
                shared->unavailable = true;
                *why = e.what();
                throw;
            }
        },
        [why, answer = std::move(answer)](std::exception_ptr failure) {
            answer(failure ? std::optional<std::string>(*why) : std::nullopt);
        });
}

void BrowserDriver::StartSoon()
{
    if (m_shared->startSet.exchange(true))
        return;
    auto shared = m_shared;
    m_browser.request(
        [shared](Browser& browser) {
            if (shared->unavailable || browser.created())
                return;
            try {
                browser.create();
            } catch (...) {
                shared->startFailure = std::current_exception();
            }
        },
        [](std::exception_ptr) {});
}

void BrowserDriver::ShowRandomSite(Answer answer)
{
    std::string address;
    try {
        address = m_sites.PickUrl();
    } catch (const std::exception& e) {
        m_skipped = e.what();
        answer(Outcome::Skipped, address);
        return;
    }
    auto shared = m_shared;
    m_browser.request(
        [shared, address](Browser& browser) {
            if (shared->unavailable)
                throw Failure("no web browser can be driven");
            if (shared->name.empty())
                shared->name = browser.name();
            // The start that Start set going gives its failure to this first use.
            if (const auto failure = std::exchange(shared->startFailure, nullptr))
                std::rethrow_exception(failure);
            SendBrowserTo(browser, address);
        },
        [this, address, answer = std::move(answer)](std::exception_ptr failure) {
            if (!failure) {
                answer(Outcome::Shown, address);
                return;
            }
            try {
                std::rethrow_exception(failure);
            } catch (const BrowserNotStarted& notStarted) {
                answerNotStarted(notStarted.what(), answer);
            } catch (const BrowserGone& gone) {
                answerGone(gone.what(), answer);
            } catch (const NoResponse& none) {
                m_skipped = none.what();
                // The name was asked on the worker before the failing call; the worker is done with it now.
                m_unreachable = (m_shared->name.empty() ? std::string("The browser") : m_shared->name)
                                + " cannot be reached: " + none.what();
                answer(Outcome::Unreachable, address);
            } catch (const std::exception& e) {
                // A page, an address or one slow answer: only this change is lost, and nobody is
                // at the keyboard to be asked about it.
                m_skipped = e.what();
                answer(Outcome::Skipped, address);
            }
        });
}

void BrowserDriver::answerNotStarted(const std::string& why, const Answer& answer)
{
    m_windows.report("The browser cannot be used: " + why);
    try {
        m_windows.messageBox(why + "\r\n\r\n" + std::string(kRestartAdvice), kProgramTitle);
    } catch (const std::exception&) {
        // The program ends all the same: no browser can be started.
    }
    m_windows.endProgram();
    answer(Outcome::Ended, {});
}

void BrowserDriver::answerGone(const std::string& why, const Answer& answer)
{
    EndForGoneBrowser(why);
    answer(Outcome::Ended, {});
}

void BrowserDriver::EndForGoneBrowser(const std::string& why)
{
    m_windows.report("The browser cannot be used any more: " + why);
    // The name was asked on the worker before the failing call; the worker is done with it now.
    const std::string name = m_shared->name.empty() ? std::string("The browser") : m_shared->name;
    const std::string turnedOff = name + " Turned Off";
    try {
        m_windows.messageBox(turnedOff + "\r\n\r\n" + std::string(kRestartAdvice), turnedOff);
    } catch (const std::exception&) {
        // The program ends all the same: the browser cannot be used again.
    }
    m_windows.endProgram();
}

} // namespace kestrova
