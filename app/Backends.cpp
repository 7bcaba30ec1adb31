#include "Backends.h"

#include "ChosenBrowser.h"

#include "platform/SystemClock.h"
#include "platform/SystemDice.h"
#include "platform/webdriver/BackgroundBrowser.h"
#include "platform/webdriver/WebDriverBrowser.h"
#include "platform/x11/X11Activity.h"
#include "platform/x11/X11Pointer.h"

namespace kestrova::app {

Backends CreateBackends(const std::optional<WebDriverEndpoint>& remote, const BackendOptions& options)
{
    Backends backends;
    backends.windows = std::make_unique<QtWindowServices>();
    backends.clock = std::make_unique<SystemClock>();
    backends.scheduler = std::make_unique<QtScheduler>(*backends.clock);
    backends.dice = std::make_unique<SystemDice>();
    auto pointer = std::make_unique<X11Pointer>();
    backends.activity = std::make_unique<X11Activity>(*pointer);
    backends.pointer = std::move(pointer);
    if (remote)
        backends.driver = std::make_unique<WebDriverBrowser>(*remote);
    else
        backends.driver = std::make_unique<ChosenBrowser>(SystemBrowserSearch(), options.headless);
    backends.browser = std::make_unique<BackgroundBrowser>(*backends.driver, *backends.scheduler);
    return backends;
}

} // namespace kestrova::app
