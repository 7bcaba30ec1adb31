#pragma once
#include "Clock.h"

namespace kestrova {

class SystemClock final : public Clock {
public:
    std::int64_t seconds() override;
};

} // namespace kestrova
