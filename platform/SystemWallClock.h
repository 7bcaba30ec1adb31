#pragma once
// The system's wall clock in the time zone of the process (TZ, else /etc/localtime), read afresh
// at each call so that a change of TZ counts at once.
#include "WallClock.h"

namespace kestrova {

class SystemWallClock final : public WallClock {
public:
    Instant now() const override;
    LocalTime local(Instant instant) const override;
    Instant instant(const LocalTime& time) const override;
};

} // namespace kestrova
