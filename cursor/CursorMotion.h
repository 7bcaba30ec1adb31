#pragma once
// One cursor move: a random target in the reference area of 800 x 600 pixels (optionally scaled
// by the confinement percentage), reached by a jump with an optional click or along a sagging
// path with a click every 20 steps. A path's steps are timed: about 505 columns a second.
#include "SaggingPath.h"
#include "platform/Pointer.h"
#include "settings/CursorArea.h"
#include "timing/EventTiming.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace kestrova {

class CursorMotion {
public:
    // The time from one step of a path to the next, and from the last step to the end of the move.
    static constexpr std::chrono::microseconds kStepTime{1980};
    // How late a step may run and still be made up for: the steps behind it then come back to back
    // until the path is on its time again, a lurch of at most ten columns that no eye tells from
    // the glide. A step later than this was held up (a busy machine, a modal dialog, a suspend).
    static constexpr std::chrono::microseconds kCatchUp{20'000};

    CursorMotion(EventTiming& timing, Pointer& pointer);
    ~CursorMotion();
    CursorMotion(const CursorMotion&) = delete;
    CursorMotion& operator=(const CursorMotion&) = delete;

    // Check values are read as the boxes hold them (only 1 counts as set). A jump is made before
    // this returns, and so is a path's first step; the path's other steps come from the scheduler,
    // step i at i step times after the first, and `done` runs one step time after the last: the
    // time a step takes, and a timer that fires late, do not add up over the path. A path held up
    // longer than kCatchUp goes on at the same pace from where it stopped.
    // `handOnPointer`, when given, is asked before each step after the first and before a jump's
    // click: once it answers true the move stops there, with no further step or click, and `done`
    // runs at once.
    // Returns whether a path is under way (`done` is then still to come; after a jump it never runs).
    // Throws Failure naming txtConfineCursorMoves before the pointer moves when the confinement
    // text cannot be used, and Failure before the pointer moves when a path's step count would
    // leave signed 16 bits (naming the box too when confinement is on).
    bool MoveCursor(std::int16_t confine, std::string_view confineText, std::int16_t endClicks,
                    std::int16_t clicksDuringMove, std::function<void()> done = {},
                    std::function<bool()> handOnPointer = {});

    bool Moving() const { return m_path.has_value(); }
    // Drops the steps of a path still to come; its `done` never runs.
    void Cancel();

    // One press and one release of the left button where the pointer has just been put.
    void MouseClick(std::int32_t x, std::int32_t y);

private:
    struct Path {
        std::optional<SaggingPath> line; // empty for the one-step path straight down
        CursorArea area;
        std::int16_t steps;
        std::int16_t next = 0;
        std::int16_t nextClick = 0;
        std::chrono::microseconds origin; // when step 0 was due, on the scheduler's clock
        std::function<void()> done;
        std::function<bool()> handOnPointer;
        Scheduler::TaskId task = 0;
    };

    void step();
    bool takeStep() noexcept;
    void scheduleNext();
    static std::chrono::microseconds dueOf(const Path& path, std::int16_t step)
    {
        return path.origin + step * kStepTime;
    }

    EventTiming& m_timing;
    Pointer& m_pointer;
    std::optional<Path> m_path;
};

} // namespace kestrova
