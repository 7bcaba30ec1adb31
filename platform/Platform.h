#pragma once
// The interfaces through which the engine reaches the world; the engine gets them when it is built.
#include "ActivitySource.h"
#include "AsyncBrowser.h"
#include "Controls.h"
#include "Dice.h"
#include "Failure.h"
#include "Pointer.h"
#include "Scheduler.h"
#include "WindowServices.h"

namespace kestrova {

struct Platform {
    Scheduler& scheduler;
    Dice& dice;
    Pointer& pointer;
    AsyncBrowser& browser;
    WindowServices& windows;
    Controls& controls;
    ActivitySource& activity;
};

} // namespace kestrova
