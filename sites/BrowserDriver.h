#pragma once
// Sends the browser to a new address at every site change; a failing browser ends the program.
#include "platform/Browser.h"
#include "platform/WindowServices.h"
#include "timing/EventTiming.h"
#include "sites/SiteList.h"

#include <optional>
#include <string>

namespace kestrova {

class BrowserDriver {
public:
    BrowserDriver(SiteList& sites, EventTiming& timing, Browser& browser, WindowServices& windows);

    // Returns the address the browser was sent to. When the browser is gone it shows
    // "<browser> Turned Off" and ends the program instead of returning; any other failure skips
    // this change, says why on standard error and returns nothing.
    std::optional<std::string> ShowRandomSite();

    // Closes the browser; nothing happens when none was created. Throws Failure when it fails.
    void Quit();

private:
    SiteList& m_sites;
    EventTiming& m_timing;
    Browser& m_browser;
    WindowServices& m_windows;
};

} // namespace kestrova
