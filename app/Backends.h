#pragma once
// The parts of the world the engine reaches through platform/, chosen here and nowhere else.
#include "platform/ActivitySource.h"
#include "platform/Browser.h"
#include "platform/Clock.h"
#include "platform/Dice.h"
#include "platform/Pointer.h"
#include "platform/qt/QtWindowServices.h"

#include <memory>

namespace kestrova::app {

// Declared in the order they are built; the browser leans on the driver and the window services.
struct Backends {
    // Concrete: the program registers its windows with it.
    std::unique_ptr<QtWindowServices> windows;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<Dice> dice;
    std::unique_ptr<Pointer> pointer;
    std::unique_ptr<ActivitySource> activity; // tells the person's input from the pointer's own
    std::unique_ptr<Browser> driver; // the WebDriver exchanges themselves
    std::unique_ptr<Browser> browser; // the driver, called from a worker thread while the windows yield
};

// The system clock and dice, the X11 pointer and the person's input on that display, the WebDriver browser (off the window thread) and the
// Qt window services.
// Ending the program through the window services also ends the browser and its driver.
Backends CreateBackends();

} // namespace kestrova::app
