#pragma once
#include "fakes/FakeClock.h"
#include "platform/Scheduler.h"

#include <cstdint>
#include <iterator>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace kestrova::test {

// The event loop on a scripted clock: nothing runs until the test moves the clock on, and then
// every task runs at its own due time, in order. A test sets its own clicks and edits with at().
// While `dialogOpen` is set, tasks wait as they wait for a modal dialog; closeDialog() lets
// through what fell due meanwhile. `lateBy` and `taskTakes` make a loaded machine: each task
// starts that many milliseconds after its due time, and the clock moves on by that many while it
// runs.
class FakeScheduler final : public Scheduler {
public:
    explicit FakeScheduler(FakeClock& clock) : m_clock(clock) {}

    std::int64_t now() override { return m_clock.milliseconds(); }
    TaskId at(std::int64_t due, Task task) override
    {
        const TaskId id = ++m_lastId;
        m_tasks.emplace(Key{due, id}, std::move(task));
        return id;
    }
    void cancel(TaskId id) override
    {
        for (auto it = m_tasks.begin(); it != m_tasks.end(); ++it) {
            if (it->first.second == id) {
                m_tasks.erase(it);
                return;
            }
        }
    }
    void post(Task task) override
    {
        std::lock_guard lock(m_postMutex);
        m_posted.push_back(std::move(task));
    }

    // Moves the clock on to `until`, running every task due by then at its due time (posted ones
    // at once); tasks that those set run too when they fall due by `until`.
    void runUntil(std::int64_t until)
    {
        while (true) {
            takePosted();
            if (m_tasks.empty() || dialogOpen || m_tasks.begin()->first.first > until)
                break;
            auto first = m_tasks.begin();
            m_clock.set(std::max(m_clock.milliseconds(), first->first.first + lateBy));
            Task task = std::move(first->second);
            m_tasks.erase(first);
            ++ran;
            task();
            m_clock.advance(taskTakes);
        }
        if (m_clock.milliseconds() < until)
            m_clock.set(until);
    }
    void runFor(std::int64_t milliseconds) { runUntil(now() + milliseconds); }
    // Runs what is due now: answers posted and tasks due at this very moment.
    void runDue() { runUntil(now()); }

    void closeDialog()
    {
        dialogOpen = false;
        runDue();
    }

    std::size_t pending() const { return m_tasks.size(); }
    // The due time of the earliest task; -1 when there is none.
    std::int64_t nextDue() const { return m_tasks.empty() ? -1 : m_tasks.begin()->first.first; }

    bool dialogOpen = false;
    std::int64_t ran = 0;
    std::int64_t lateBy = 0;
    std::int64_t taskTakes = 0;

private:
    using Key = std::pair<std::int64_t, TaskId>;

    void takePosted()
    {
        std::vector<Task> posted;
        {
            std::lock_guard lock(m_postMutex);
            posted.swap(m_posted);
        }
        for (auto& task : posted)
            at(now(), std::move(task));
    }

    FakeClock& m_clock;
    std::map<Key, Task> m_tasks;
    TaskId m_lastId = 0;
    std::mutex m_postMutex;
    std::vector<Task> m_posted;
};

} // namespace kestrova::test
