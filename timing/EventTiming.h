#pragma once
// The program's clock and dice: time stamps, random whole numbers and the pause made of yields.
// Used by the run controller, the cursor motion and the site list.
#include "platform/Clock.h"
#include "platform/Dice.h"
#include "platform/WindowServices.h"

#include <cstdint>
#include <string_view>

namespace kestrova {

class EventTiming {
public:
    EventTiming(Clock& clock, Dice& dice, WindowServices& windows);

    // Seconds of the continuous clock plus the offset, read by TextToLong. Throws Failure naming
    // `control` when the offset is not a whole number of seconds or the sum leaves signed 32 bits.
    std::int32_t TimeStamp(std::string_view offset, std::string_view control = {});

    // 1 to n for n >= 1; 1 for n = 0; n + 1 to 1 for a negative n.
    std::int16_t RandomInt(std::int16_t n);

    // (n + 1) * 66 yields; none for a negative n. Throws Failure for n >= 32767.
    void PauseLoop(std::int16_t n);

    void Yield();

private:
    Clock& m_clock;
    Dice& m_dice;
    WindowServices& m_windows;
};

} // namespace kestrova
