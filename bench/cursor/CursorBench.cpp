// Times cursor moves with a scheduler that runs each step at once, so that what is left is the
// motion's own work: per path step with a pointer that does nothing, and per step on the real X11
// pointer. Also counts the heap allocations of a whole path move.
#include "cursor/CursorMotion.h"
#include "platform/SystemDice.h"
#include "platform/x11/X11Pointer.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <stdexcept>

namespace {

std::atomic<long> allocations{0};

// Runs every task as soon as the one before has run, whatever its due time.
class ImmediateScheduler final : public kestrova::Scheduler {
public:
    std::int64_t now() override { return 0; }
    TaskId at(std::int64_t, Task task) override
    {
        m_tasks.push_back(std::move(task));
        return ++m_lastId;
    }
    void cancel(TaskId) override {}
    void post(Task task) override { m_tasks.push_back(std::move(task)); }
    void runAll()
    {
        while (!m_tasks.empty()) {
            Task task = std::move(m_tasks.front());
            m_tasks.pop_front();
            task();
        }
    }

private:
    std::deque<Task> m_tasks;
    TaskId m_lastId = 0;
};

// Stands still at the start of the worked example and counts the steps it is sent.
class IdlePointer final : public kestrova::Pointer {
public:
    void ensureAvailable() override {}
    std::optional<kestrova::ScreenPoint> position() override { return kestrova::ScreenPoint{100, 300}; }
    void moveTo(kestrova::ScreenPoint) override { ++moves; }
    void leftButtonDown() override {}
    void leftButtonUp() override {}
    long moves = 0;
};

double Nanoseconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::nano>(d).count(); }

} // namespace

void* operator new(std::size_t size)
{
    ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

int main()
{
    ImmediateScheduler scheduler;
    kestrova::SystemDice dice;
    kestrova::EventTiming timing(scheduler, dice);

    IdlePointer idle;
    kestrova::CursorMotion motion(timing, idle);
    constexpr int kMoves = 20'000;
    const long before = allocations;
    const auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < kMoves; ++n) {
        motion.MoveCursor(0, "", 0, 1);
        scheduler.runAll();
    }
    const auto spent = std::chrono::steady_clock::now() - start;
    std::printf("path moves: %d, steps: %ld, %.1f ns per step, %.2f allocations per move\n", kMoves,
                idle.moves, Nanoseconds(spent) / static_cast<double>(idle.moves),
                static_cast<double>(allocations - before) / kMoves);

    if (std::getenv("DISPLAY") == nullptr) {
        std::printf("X11 pointer: skipped, DISPLAY is not set\n");
        return 0;
    }
    kestrova::X11Pointer x11;
    x11.ensureAvailable();
    constexpr int kSteps = 5'000;
    const auto xStart = std::chrono::steady_clock::now();
    for (int i = 0; i < kSteps; ++i)
        x11.moveTo({100 + i % 600, 300});
    const auto xSpent = std::chrono::steady_clock::now() - xStart;
    std::printf("X11 pointer: %.1f us per synchronous move\n", Nanoseconds(xSpent) / kSteps / 1000.0);
    return 0;
}
