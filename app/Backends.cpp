#include "Backends.h"

#include "platform/SystemClock.h"
#include "platform/SystemDice.h"
#include "platform/webdriver/BackgroundBrowser.h"
#include "platform/webdriver/WebDriverBrowser.h"
#include "platform/x11/X11Activity.h"
#include "platform/x11/X11Pointer.h"

namespace kestrova::app {

Backends CreateBackends()
{
    auto windows = std::make_unique<QtWindowServices>();
    auto driver = std::make_unique<WebDriverBrowser>();
    auto browser = std::make_unique<BackgroundBrowser>(*driver, *windows);
    // Ending the program skips every destructor, so the driver and the browser are ended here.
    windows->setShutdownHook([driven = browser.get()] { driven->terminate(); });
    Backends backends;
    backends.windows = std::move(windows);
    backends.clock = std::make_unique<SystemClock>();
    backends.dice = std::make_unique<SystemDice>();
    auto pointer = std::make_unique<X11Pointer>();
    backends.activity = std::make_unique<X11Activity>(*pointer);
    backends.pointer = std::move(pointer);
    backends.driver = std::move(driver);
    backends.browser = std::move(browser);
    return backends;
}

} // namespace kestrova::app
