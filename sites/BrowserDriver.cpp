#include "BrowserDriver.h"

#include <exception>

namespace kestrova {

BrowserDriver::BrowserDriver(SiteList& sites, EventTiming& timing, Browser& browser, WindowServices& windows)
    : m_sites(sites), m_timing(timing), m_browser(browser), m_windows(windows)
{
}

std::optional<std::string> BrowserDriver::ShowRandomSite()
{
    // Only std::exception is caught: the end of the program, should Exit be pressed inside one of
    // the yields, must unwind through here untouched.
    std::string address;
    try {
        address = m_sites.PickUrl();
        if (!m_browser.created())
            m_browser.create();
        m_browser.setAddressBar(true);
        m_browser.setToolBar(true);
        // Resizable and StatusText: WebDriver has no counterpart, so they are left out.
        m_browser.setStatusBar(true);
        m_timing.Yield();
        m_browser.setVisible(true);
        m_browser.navigate(address);
        m_timing.Yield();
        return address;
    } catch (const BrowserGone& gone) {
        m_windows.report(std::string("The browser cannot be used any more: ") + gone.what());
    } catch (const std::exception& e) {
        // A page, an address or one slow answer: only this change is lost, and nobody is at the
        // keyboard to be asked about it.
        m_windows.report("The site change to \"" + address + "\" was skipped: " + e.what());
        return std::nullopt;
    }
    const std::string turnedOff = m_browser.name() + " Turned Off";
    try {
        m_windows.messageBox(turnedOff + "\r\n\r\nRestart Kestrova Program", turnedOff);
    } catch (const std::exception&) {
        // The program ends all the same: the browser cannot be used again.
    }
    m_windows.endProgram();
    // endProgram never returns; should one ever do so, nothing of this run may go on.
    std::terminate();
}

void BrowserDriver::Quit() { m_browser.quit(); }

} // namespace kestrova
