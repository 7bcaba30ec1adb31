#pragma once
#include "Clock.h"

namespace kestrova {

// The system's steady clock.
class SystemClock final : public Clock {
public:
    std::int64_t milliseconds() override;
};

} // namespace kestrova
