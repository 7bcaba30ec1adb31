#include "BackgroundBrowser.h"

#include <exception>

namespace kestrova {

namespace {

// How long the end waits for a call in flight once the browser has been killed under it: a
// request to a browser that is gone fails at once.
constexpr auto kAfterKill = std::chrono::seconds(1);

} // namespace

BackgroundBrowser::BackgroundBrowser(OwnedBrowser& inner, Scheduler& scheduler)
    : m_inner(inner), m_scheduler(scheduler), m_worker([this] { work(); })
{
}

BackgroundBrowser::~BackgroundBrowser()
{
    *m_alive = false;
    std::unique_lock lock(m_mutex);
    m_jobs.clear();
    // A call in flight (a start, a navigation) is not waited for: the browser is killed under it.
    if (m_busy)
        m_inner.kill();
    m_jobs.emplace_back([this] {
        try {
            m_inner.quit();
        } catch (const std::exception&) {
            // Ended below all the same.
        }
        m_inner.terminate();
        std::lock_guard ended(m_mutex);
        m_ended = true;
    });
    m_wake.notify_all();
    if (!m_wake.wait_for(lock, kQuitLimit, [this] { return m_ended; })) {
        m_inner.kill();
        m_wake.wait_for(lock, kAfterKill, [this] { return m_ended; });
    }
    m_stop = true;
    m_wake.notify_all();
    lock.unlock();
    m_worker.join();
}

void BackgroundBrowser::request(Work work, Done done)
{
    auto job = [this, work = std::move(work), done = std::move(done), alive = m_alive]() mutable {
        std::exception_ptr failure;
        try {
            work(m_inner);
        } catch (...) {
            failure = std::current_exception();
        }
        m_scheduler.post([alive, done = std::move(done), failure] {
            if (*alive)
                done(failure);
        });
    };
    {
        std::lock_guard lock(m_mutex);
        m_jobs.emplace_back(std::move(job));
    }
    m_wake.notify_all();
}

// The backend's calls all come from here, the thread that starts its processes: they are tied to
// this thread, which lives until the backend has been ended.
void BackgroundBrowser::work()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
        if (m_jobs.empty())
            return;
        auto job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_busy = true;
        lock.unlock();
        job();
        lock.lock();
        m_busy = false;
        m_wake.notify_all();
    }
}

} // namespace kestrova
