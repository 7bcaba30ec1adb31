// Times cursor moves with a scheduler that runs each step at once, so that what is left is the
// motion's own work: per path step with a pointer that does nothing, and per step on the real X11
// pointer. Also counts the heap allocations of a whole path move. Then the pace of whole paths on
// Qt's event loop and the system's clock, as a run makes them: columns a second against the
// 505 that the step time gives, on the X11 pointer or on one whose every step takes as long.
#include "cursor/CursorMotion.h"
#include "platform/SystemClock.h"
#include "platform/SystemDice.h"
#include "platform/eventloop/QtScheduler.h"
#include "platform/x11/X11Pointer.h"

#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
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

// The pointer of the worked example's start, whose every step takes `work` of the processor's
// time, as a move and a read of the position on a display take of the display's round trips.
class BusyPointer final : public kestrova::Pointer {
public:
    explicit BusyPointer(std::chrono::microseconds work) : m_work(work) {}
    void ensureAvailable() override {}
    std::optional<kestrova::ScreenPoint> position() override { return kestrova::ScreenPoint{100, 300}; }
    void moveTo(kestrova::ScreenPoint) override
    {
        const auto until = std::chrono::steady_clock::now() + m_work;
        while (std::chrono::steady_clock::now() < until) {
        }
    }
    void leftButtonDown() override {}
    void leftButtonUp() override {}

private:
    std::chrono::microseconds m_work;
};

double Nanoseconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::nano>(d).count(); }

// Counts the steps it passes on, so that a path's columns are known whatever its target.
class CountingPointer final : public kestrova::Pointer {
public:
    explicit CountingPointer(kestrova::Pointer& inner) : m_inner(inner) {}
    void ensureAvailable() override { m_inner.ensureAvailable(); }
    std::optional<kestrova::ScreenPoint> position() override { return m_inner.position(); }
    void moveTo(kestrova::ScreenPoint p) override
    {
        ++moves;
        m_inner.moveTo(p);
    }
    void leftButtonDown() override { m_inner.leftButtonDown(); }
    void leftButtonUp() override { m_inner.leftButtonUp(); }
    long moves = 0;

private:
    kestrova::Pointer& m_inner;
};

// Paths one after the other on Qt's event loop, as a run makes them: columns a second from each
// path's first step to its end (a step time after the last), the slowest and the mean.
void Pace(const char* what, kestrova::Pointer& pointer)
{
    kestrova::SystemClock clock;
    kestrova::QtScheduler scheduler(clock);
    kestrova::SystemDice dice;
    kestrova::EventTiming timing(scheduler, dice);
    CountingPointer counting(pointer);
    kestrova::CursorMotion motion(timing, counting);
    constexpr int kPaths = 20;
    double slowest = 1e9, total = 0;
    int made = 0;
    long stepsBefore = 0;
    std::chrono::steady_clock::time_point began;
    std::function<void()> next = [&] {
        if (made == kPaths) {
            QCoreApplication::quit();
            return;
        }
        began = std::chrono::steady_clock::now();
        stepsBefore = counting.moves;
        const bool path = motion.MoveCursor(0, "", 0, 1, [&] {
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            const double columns = static_cast<double>(counting.moves - stepsBefore) / seconds;
            slowest = std::min(slowest, columns);
            total += columns;
            ++made;
            QTimer::singleShot(20, next);
        });
        if (!path)
            QTimer::singleShot(0, next); // the one-step path straight down ends at once
    };
    QTimer::singleShot(0, next);
    QCoreApplication::exec();
    std::printf("path pace, %s: %.0f columns a second (slowest %.0f) over %d paths; the step time gives %.0f\n",
                what, total / made, slowest, made, 1e6 / static_cast<double>(kestrova::CursorMotion::kStepTime.count()));
}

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

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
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

    BusyPointer busy(std::chrono::microseconds(1500));
    Pace("a pointer whose steps take 1.5 ms", busy);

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
    Pace("the X11 pointer", x11);
    return 0;
}
