#pragma once
// The parts of the world the engine reaches through platform/, chosen here and nowhere else.
#include "app/CommandLine.h"
#include "platform/ActivitySource.h"
#include "platform/AsyncBrowser.h"
#include "platform/Clock.h"
#include "platform/Dice.h"
#include "platform/OwnedBrowser.h"
#include "platform/Pointer.h"
#include "platform/eventloop/QtScheduler.h"
#include "platform/qt/QtWindowServices.h"
#include "platform/webdriver/WebDriverEndpoint.h"

#include <memory>
#include <optional>

namespace kestrova::app {

// Declared in the order they are built, and ended in the reverse order: the browser's worker
// quits and ends the browser before the driver goes.
struct Backends {
    // Concrete: the program registers its windows with it.
    std::unique_ptr<QtWindowServices> windows;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<QtScheduler> scheduler;
    std::unique_ptr<Dice> dice;
    std::unique_ptr<Pointer> screen; // the X pointer that `activity` reads, when `pointer` is the page's
    std::unique_ptr<Pointer> pointer;
    std::unique_ptr<ActivitySource> activity; // tells the person's input from the pointer's own
    std::unique_ptr<OwnedBrowser> driver; // the browser's own calls, made only on the worker
    std::unique_ptr<AsyncBrowser> browser; // the driver on its worker thread
};

// What the command line chose of the backends.
struct BackendOptions {
    bool headless = false; // this machine's browser starts with no window
    std::optional<PointerPlace> pointer; // empty: what works here
};

// The system clock and dice, the scheduler on Qt's event loop, the X11 pointer or the page's (said
// once on standard error) and the person's input on that display, the chosen browser (off the
// window thread) and the Qt window services.
// The browser is a session on `remote` when there is one, this machine's own otherwise.
Backends CreateBackends(const std::optional<WebDriverEndpoint>& remote, const BackendOptions& options = {});

} // namespace kestrova::app
