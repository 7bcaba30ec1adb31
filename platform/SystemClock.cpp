#include "SystemClock.h"

#include <chrono>

namespace kestrova {

std::int64_t SystemClock::seconds()
{
    using namespace std::chrono;
    return duration_cast<std::chrono::seconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace kestrova
