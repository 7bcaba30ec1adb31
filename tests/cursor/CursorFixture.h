#pragma once
#include "cursor/CursorMotion.h"
#include "fakes/FakeTiming.h"
#include "fakes/RecordingPointer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kestrova::test {

// A pointer trace: {"move 600,300", "down", "up", ...}.
class Trace {
public:
    Trace& move(int x, int y) { return add("move " + std::to_string(x) + "," + std::to_string(y)); }
    Trace& click() { return add("down").add("up"); }
    Trace& add(std::string entry)
    {
        m_entries.push_back(std::move(entry));
        return *this;
    }
    const std::vector<std::string>& entries() const { return m_entries; }

private:
    std::vector<std::string> m_entries;
};

struct CursorFixture : FakeTiming {
    CursorFixture() : FakeTiming(7)
    {
        pointer.clock = [this] { return clock.milliseconds(); };
    }

    // Scripts the first draws of a move: the quadrant r, then the draws of x and y.
    void scriptTarget(int r, int dx, int dy, int halfWidth = 400, int halfHeight = 300)
    {
        dice.pushFor(r, 100);
        dice.pushFor(dx, halfWidth);
        dice.pushFor(dy, halfHeight);
    }

    // Makes a whole move, a path's timed steps included; the milliseconds it took are in `took`.
    void move(std::int16_t confine, std::string_view text, std::int16_t endClicks, std::int16_t clicksDuringMove)
    {
        const std::int64_t start = clock.milliseconds();
        bool done = false;
        const bool path = motion.MoveCursor(confine, text, endClicks, clicksDuringMove, [&] {
            done = true;
            took = clock.milliseconds() - start;
        });
        EXPECT_EQ(path, clicksDuringMove == 1);
        if (path) {
            scheduler.runFor(60'000);
            EXPECT_TRUE(done);
            EXPECT_FALSE(motion.Moving());
        }
        EXPECT_EQ(scheduler.pending(), 0u);
    }

    std::vector<std::string> trace() const { return pointer.calls; }

    std::vector<std::string> moves() const
    {
        std::vector<std::string> out;
        for (const auto& call : pointer.calls)
            if (call.rfind("move ", 0) == 0)
                out.push_back(call);
        return out;
    }

    RecordingPointer pointer;
    CursorMotion motion{timing, pointer};
    std::int64_t took = 0;
};

} // namespace kestrova::test
