#pragma once
// One Kestrova for each user on each display: the claim a start makes, and the requests that the
// starts after it send to the one that runs.
#include <cstdint>
#include <optional>
#include <string>

namespace kestrova {

class InstanceClaim {
public:
    virtual ~InstanceClaim() = default;

    // The line for standard error when another Kestrova of this user runs on this display and has
    // been asked to show its window; empty when this is the one (or when there is no display).
    virtual std::optional<std::string> alreadyRunning() const = 0;
    // When another runs: whether it said, within a bounded time, that the request came.
    virtual bool runningOneAnswered() const { return true; }
    // A file descriptor that turns readable when a request may have come; -1 when none can come.
    virtual int requestSource() const = 0;
    // Handles what has come; true when a later start asked for the window to be shown.
    virtual bool takeShowRequest() = 0;
    // Gives the focus to the shown window whose native id is `window`.
    virtual void focus(std::uintptr_t window) = 0;
};

} // namespace kestrova
