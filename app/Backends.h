#pragma once
// The program's composition: the parts of the world the engine reaches through platform/, chosen
// here and nowhere else, from one parsed command line, for the run with its window and the run
// with none alike.
#include "app/CommandLine.h"
#include "app/Session.h"
#include "app/WebDriverSetting.h"
#include "platform/ActivitySource.h"
#include "platform/AsyncBrowser.h"
#include "platform/Clock.h"
#include "platform/Dice.h"
#include "platform/OwnedBrowser.h"
#include "platform/Pointer.h"
#include "platform/eventloop/QtScheduler.h"
#include "platform/qt/QtWindowServices.h"
#include "platform/webdriver/WebDriverEndpoint.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrova::app {

// The place asked for; else the page's pointer when the browser is not on this display's screen
// (headless, or on a WebDriver server), on a Wayland session or where the X pointer cannot be used,
// and the screen's otherwise. `xPointerUsable` is asked only when it matters.
PointerPlace ChoosePointerPlace(std::optional<PointerPlace> asked, bool browserOffScreen, SessionKind session,
                                const std::function<bool()>& xPointerUsable);

// The screen's pointer and the person's input on its display, which tells the pointer's own
// moves from the person's; the input source reads the pointer, so it goes first.
struct Screen {
    std::unique_ptr<Pointer> pointer; // its ensureAvailable says whether it can be used here
    std::unique_ptr<ActivitySource> activity;
};

// What reaches outside the program: the settings file, the browsers, the X display and standard
// error. The program has the real ones (app/RealParts.h); a test fills them with fakes.
struct Parts {
    std::function<BrowserPlace(const std::optional<WebDriverChoice>&)> browserPlace;
    // A session on the server; its browser with no window when `headless`, started with `args`
    // (checked already) besides the program's own.
    std::function<std::unique_ptr<OwnedBrowser>(const WebDriverEndpoint& remote, bool headless,
                                                const std::vector<std::string>& args)>
        remoteBrowser;
    std::function<std::unique_ptr<OwnedBrowser>(bool headless, const std::vector<std::string>& args)> localBrowser;
    std::function<Screen()> screen; // opened only in a run with a window
    std::function<QObject*()> modalDialog; // what the scheduler waits for in a run with a window
    SessionKind session = SessionKind::X11;
    std::function<void(const QString&)> say; // a line for standard error
};

// Declared in the order they are built, and ended in the reverse order: the browser's worker
// quits and ends the browser before the driver goes.
struct Backends {
    // The window's services, with which the program registers its windows; empty in a run with no
    // window, which brings its own on standard error.
    std::unique_ptr<QtWindowServices> windows;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<QtScheduler> scheduler;
    std::unique_ptr<Dice> dice;
    std::unique_ptr<Pointer> screen; // the X pointer that `activity` reads, when `pointer` is the page's
    std::unique_ptr<Pointer> pointer;
    std::unique_ptr<ActivitySource> activity; // tells the person's input from the pointer's own
    std::unique_ptr<OwnedBrowser> driver; // the browser's own calls, made only on the worker
    std::unique_ptr<AsyncBrowser> browser; // the driver on its worker thread
    PointerPlace place = PointerPlace::Screen; // where `pointer` moves
    SessionKind session = SessionKind::X11; // the desktop's, which a run with no window does not use
};

// The system clock and dice, the scheduler on Qt's event loop, the browser (this machine's, or a
// session on the --webdriver server; off the window thread) and the pointer, screen's or page's,
// each chosen once and said once through `parts.say`. A run with a window gets the Qt window
// services and the person's input on the display; a run with no window opens no display, and
// nobody sits at its keyboard.
Backends CreateBackends(const Presets& presets, const Parts& parts);

} // namespace kestrova::app
