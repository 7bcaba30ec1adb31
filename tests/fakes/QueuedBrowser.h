#pragma once
#include "platform/AsyncBrowser.h"
#include "platform/Scheduler.h"

#include <cstdint>

namespace kestrova::test {

// The browser's worker on the scripted scheduler: a request reaches the browser when it is made
// and its answer comes back `latency` milliseconds later, after every earlier answer.
class QueuedBrowser final : public AsyncBrowser {
public:
    QueuedBrowser(Browser& inner, Scheduler& scheduler) : m_inner(inner), m_scheduler(scheduler) {}

    void request(Work work, Done done) override
    {
        ++requests;
        std::exception_ptr failure;
        try {
            work(m_inner);
        } catch (...) {
            failure = std::current_exception();
        }
        m_lastAnswer = std::max(m_lastAnswer, m_scheduler.now() + latency);
        m_scheduler.at(m_lastAnswer, [done = std::move(done), failure] { done(failure); });
    }

    std::int64_t latency = 0;
    int requests = 0;

private:
    Browser& m_inner;
    Scheduler& m_scheduler;
    std::int64_t m_lastAnswer = 0;
};

} // namespace kestrova::test
