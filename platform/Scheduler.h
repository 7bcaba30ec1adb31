#pragma once
#include <cstdint>
#include <functional>

namespace kestrova {

// The program's event loop as the run uses it: tasks that run at a moment of its clock. A task
// never runs inside another one, and none runs while a modal dialog of the program is open: a
// task that falls due meanwhile runs when the dialog has closed.
class Scheduler {
public:
    using Task = std::function<void()>;
    // 0 is never the id of a task.
    using TaskId = std::uint64_t;

    virtual ~Scheduler() = default;
    // Milliseconds of the clock that due times are counted on (a Clock: it never jumps, and goes
    // on while the machine sleeps).
    virtual std::int64_t now() = 0;
    // Runs `task` once, from the event loop, once the clock has reached `due` (at the loop's next
    // turn when it already has, and on waking when it did during a sleep). Tasks due at the same
    // moment run in the order they were set.
    virtual TaskId at(std::int64_t due, Task task) = 0;
    // Forgets a task that has not run yet; an id that has run, was cancelled or is 0 is ignored.
    virtual void cancel(TaskId id) = 0;
    // Callable from any thread: runs `task` on the event loop's thread at its next turn.
    virtual void post(Task task) = 0;
};

} // namespace kestrova
