#pragma once
#include "platform/Failure.h"
#include "platform/Pointer.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kestrova::test {

// Remembers every request as text ("move 400,300", "down", "up"), optionally with the clock's
// millisecond at which it came, so a test can check the exact sequence and its pace.
class RecordingPointer final : public Pointer {
public:
    void ensureAvailable() override
    {
        ++checks;
        if (!unavailableReason.empty())
            throw Failure(unavailableReason);
    }
    std::optional<ScreenPoint> position() override { return readable ? std::optional(m_at) : std::nullopt; }
    void moveTo(ScreenPoint p) override
    {
        m_at = p;
        record("move " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    void leftButtonDown() override { record("down"); }
    void leftButtonUp() override { record("up"); }

    void placeAt(ScreenPoint p) { m_at = p; }
    ScreenPoint at() const { return m_at; }

    std::vector<std::string> calls;
    std::string unavailableReason;
    bool readable = true;
    int checks = 0;
    // When set, the time of each call is kept in `timesOfCalls`, one entry per call.
    std::function<std::int64_t()> clock;
    std::vector<std::int64_t> timesOfCalls;

private:
    void record(std::string call)
    {
        calls.push_back(std::move(call));
        if (clock)
            timesOfCalls.push_back(clock());
    }
    ScreenPoint m_at{};
};

} // namespace kestrova::test
