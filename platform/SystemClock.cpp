/*
 * Gives steady-clock time in whole milliseconds, which setting the system's time does not move.
 */
#include "SystemClock.h"

#include <chrono>

namespace kestrova {

std::int64_t SystemClock::milliseconds()
{
    using namespace std::chrono;
    return duration_cast<std::chrono::milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace kestrova
