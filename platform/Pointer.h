#pragma once
#include <cstdint>
#include <functional>
#include <optional>

namespace kestrova {

struct ScreenPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// The system's mouse pointer: absolute screen pixels, (0, 0) the top-left of the screen.
class Pointer {
public:
    virtual ~Pointer() = default;
    // Throws Failure saying why the pointer cannot be moved on this display. Checked once.
    virtual void ensureAvailable() = 0;
    // Empty when the position cannot be read.
    virtual std::optional<ScreenPoint> position() = 0;
    virtual void moveTo(ScreenPoint p) = 0;
    virtual void leftButtonDown() = 0;
    virtual void leftButtonUp() = 0;
    // Calls `done` once every move and click made so far has been carried out, or has failed;
    // `carried` says which. A pointer that moves at once calls it at once.
    virtual void whenCarriedOut(std::function<void(bool carried)> done) { done(true); }
};

} // namespace kestrova
