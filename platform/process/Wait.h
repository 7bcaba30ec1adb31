#pragma once
#include <chrono>
#include <thread>

namespace kestrova {

// The one wait of this backend: asks `done` again every `step` until it says yes or the deadline
// passes. Returns whether it said yes; the caller reports what it last saw.
template <typename Done>
bool WaitUntil(std::chrono::steady_clock::duration limit, std::chrono::milliseconds step, Done&& done)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(step);
    }
}

} // namespace kestrova
