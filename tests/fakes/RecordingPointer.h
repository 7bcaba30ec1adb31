#pragma once
#include "platform/Failure.h"
#include "platform/Pointer.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrova::test {

// Remembers every request as text ("move 400,300", "down", "up"), optionally with the yield
// count at which it came, so a test can check the exact sequence.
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
        calls.push_back("move " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    void leftButtonDown() override { calls.push_back("down"); }
    void leftButtonUp() override { calls.push_back("up"); }

    void placeAt(ScreenPoint p) { m_at = p; }
    ScreenPoint at() const { return m_at; }

    std::vector<std::string> calls;
    std::string unavailableReason;
    bool readable = true;
    int checks = 0;

private:
    ScreenPoint m_at{};
};

} // namespace kestrova::test
