#pragma once
#include "cursor/CursorMotion.h"
#include "fakes/FakeTiming.h"
#include "fakes/RecordingPointer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kestrova::test {

// A pointer trace with runs of yields folded into one entry: {"move 600,300", "down", "yields 1",
// "up", "yields 2"}.
class Trace {
public:
    Trace& move(int x, int y) { return add("move " + std::to_string(x) + "," + std::to_string(y)); }
    Trace& click() { return add("down").yields(1).add("up").yields(1); }
    Trace& yields(std::int64_t n)
    {
        if (n <= 0)
            return *this;
        if (!m_entries.empty() && m_entries.back().rfind("yields ", 0) == 0)
            n += std::stoll(m_entries.back().substr(7)), m_entries.pop_back();
        return add("yields " + std::to_string(n));
    }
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
        pointer.yieldCount = [this] { return windows.yields(); };
    }

    // Scripts the first draws of a move: the quadrant r, then the draws of x and y.
    void scriptTarget(int r, int dx, int dy, int halfWidth = 400, int halfHeight = 300)
    {
        dice.pushFor(r, 100);
        dice.pushFor(dx, halfWidth);
        dice.pushFor(dy, halfHeight);
    }

    std::vector<std::string> trace() const
    {
        Trace t;
        std::int64_t seen = 0;
        for (std::size_t k = 0; k < pointer.calls.size(); ++k) {
            t.yields(pointer.yieldsAtCall[k] - seen);
            seen = pointer.yieldsAtCall[k];
            t.add(pointer.calls[k]);
        }
        t.yields(windows.yields() - seen);
        return t.entries();
    }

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
};

} // namespace kestrova::test
