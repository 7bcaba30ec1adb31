#pragma once
// A browser backend driven on a worker thread of its own, so that the window answers at every
// moment: each request is carried out there in turn, and its answer comes back to the window's
// thread through the scheduler. The backend is made, used, quit and ended only on that thread.
#include "platform/AsyncBrowser.h"
#include "platform/OwnedBrowser.h"
#include "platform/Scheduler.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace kestrova {

class BackgroundBrowser final : public AsyncBrowser {
public:
    // How long the end waits for the browser to quit before it kills it: Exit must leave nothing
    // behind soon even when the browser hangs.
    static constexpr std::chrono::milliseconds kQuitLimit{2500};

    BackgroundBrowser(OwnedBrowser& inner, Scheduler& scheduler);
    // Drops the requests still waiting, kills the browser under a request in flight, quits it
    // otherwise (killing it after kQuitLimit), ends everything started for it and stops the worker.
    // No answer comes afterwards.
    ~BackgroundBrowser() override;
    BackgroundBrowser(const BackgroundBrowser&) = delete;
    BackgroundBrowser& operator=(const BackgroundBrowser&) = delete;

    void request(Work work, Done done) override;

private:
    void work();

    OwnedBrowser& m_inner;
    Scheduler& m_scheduler;
    // Read and written on the window's thread only: answers check it before they run.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_busy = false;
    bool m_stop = false;
    bool m_ended = false;
    std::thread m_worker; // last: it starts once everything it uses is there
};

} // namespace kestrova
