#pragma once
// The interfaces through which the engine reaches the world; the engine gets them when it is built.
#include "ActivitySource.h"
#include "Browser.h"
#include "Clock.h"
#include "Controls.h"
#include "Dice.h"
#include "Failure.h"
#include "Pointer.h"
#include "WindowServices.h"

namespace kestrova {

struct Platform {
    Clock& clock;
    Dice& dice;
    Pointer& pointer;
    Browser& browser;
    WindowServices& windows;
    Controls& controls;
    ActivitySource& activity;
};

} // namespace kestrova
