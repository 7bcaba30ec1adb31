#include "Backends.h"

#include "ChosenBrowser.h"

#include "platform/Failure.h"
#include "platform/SystemClock.h"
#include "platform/SystemDice.h"
#include "platform/devtools/PagePointer.h"
#include "platform/webdriver/BackgroundBrowser.h"
#include "platform/webdriver/WebDriverBrowser.h"
#include "platform/x11/X11Activity.h"
#include "platform/x11/X11Pointer.h"

#include <cstdlib>
#include <iostream>

namespace kestrova::app {

Backends CreateBackends(const std::optional<WebDriverEndpoint>& remote, const BackendOptions& options)
{
    Backends backends;
    backends.windows = std::make_unique<QtWindowServices>();
    backends.clock = std::make_unique<SystemClock>();
    backends.scheduler = std::make_unique<QtScheduler>(*backends.clock, QtWindowServices::modalDialog);
    backends.dice = std::make_unique<SystemDice>();
    auto screen = std::make_unique<X11Pointer>();
    backends.activity = std::make_unique<X11Activity>(*screen);
    const auto xPointerUsable = [&screen] {
        try {
            screen->ensureAvailable();
            return true;
        } catch (const Failure&) {
            return false;
        }
    };
    const PointerPlace place =
        ChoosePointerPlace(options.pointer, options.headless || remote.has_value(), std::getenv("XDG_SESSION_TYPE"),
                           xPointerUsable);
    if (remote)
        backends.driver = std::make_unique<WebDriverBrowser>(*remote);
    else
        backends.driver = std::make_unique<ChosenBrowser>(SystemBrowserSearch(), options.headless);
    backends.browser = std::make_unique<BackgroundBrowser>(*backends.driver, *backends.scheduler);
    if (place == PointerPlace::Page) {
        std::cerr << "Kestrova moves the pointer inside the browser's page.\n";
        backends.pointer = std::make_unique<PagePointer>(*backends.browser);
        // The activity source reads the X pointer, which must outlive it.
        backends.screen = std::move(screen);
    } else {
        std::cerr << "Kestrova moves the screen's pointer.\n";
        backends.pointer = std::move(screen);
    }
    return backends;
}

} // namespace kestrova::app
