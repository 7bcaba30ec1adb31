#pragma once
// The scripted clock, scheduler, dice and window services of the engine's unit tests, and the
// event timing over them, as most fixtures need them together.
#include "fakes/FakeClock.h"
#include "fakes/FakeDice.h"
#include "fakes/FakeScheduler.h"
#include "fakes/FakeWindowServices.h"
#include "timing/EventTiming.h"

namespace kestrova::test {

struct FakeTiming {
    explicit FakeTiming(unsigned seed = 1) : dice(seed) {}

    FakeClock clock;
    FakeScheduler scheduler{clock};
    FakeDice dice;
    FakeWindowServices windows;
    EventTiming timing{scheduler, dice};
};

} // namespace kestrova::test
