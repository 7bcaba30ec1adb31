#pragma once
// The program's clock and dice: time stamps and random whole numbers, shared by the run's engine,
// the cursor motion and the site list; and the scheduler on whose clock the stamps are counted.
#include "platform/Dice.h"
#include "platform/Scheduler.h"

#include <cstdint>
#include <optional>

namespace kestrova {

class EventTiming {
public:
    EventTiming(Scheduler& scheduler, Dice& dice);

    // Whole seconds of the scheduler's clock plus `offset` seconds; empty when the sum leaves
    // signed 32 bits.
    std::optional<std::int32_t> TimeStamp(std::int64_t offset);
    // The stamp of now.
    std::int32_t Now();
    // The moment, in the scheduler's milliseconds, `seconds` whole seconds from now: an event set
    // when another runs comes that long after it ran, whatever part of a second that was. Empty
    // when the moment's stamp would leave signed 32 bits.
    std::optional<std::int64_t> After(std::int64_t seconds);
    // The first moment, in the scheduler's milliseconds, at which the stamp of now is greater
    // than `stamp`: when an event due at `stamp` is due.
    static std::int64_t DueAt(std::int32_t stamp) { return (static_cast<std::int64_t>(stamp) + 1) * 1000; }

    // 1 to n for n >= 1; 1 for n = 0; n + 1 to 1 for a negative n.
    std::int16_t RandomInt(std::int16_t n);

    Scheduler& scheduler() { return m_scheduler; }

private:
    Scheduler& m_scheduler;
    Dice& m_dice;
};

} // namespace kestrova
