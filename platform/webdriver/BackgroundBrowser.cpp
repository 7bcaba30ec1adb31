#include "BackgroundBrowser.h"

#include <memory>
#include <type_traits>

namespace kestrova {

namespace {

// How long the end of the program waits for a call in flight once the browser has been killed
// under it: a request to a server that is gone fails at once.
constexpr auto kAfterKill = std::chrono::seconds(1);

} // namespace

BackgroundBrowser::BackgroundBrowser(OwnedBrowser& inner, WindowServices& windows)
    : m_inner(inner), m_windows(windows), m_worker([this] { work(); })
{
}

BackgroundBrowser::~BackgroundBrowser()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    m_worker.join();
}

void BackgroundBrowser::work()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
        if (m_stop)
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

template <typename Work>
auto BackgroundBrowser::await(Work work, std::optional<std::chrono::milliseconds> limit) const -> decltype(work())
{
    using Result = decltype(work());
    auto task = std::make_shared<std::packaged_task<Result()>>([this, work = std::move(work)]() mutable -> Result {
        // Noted before the caller can see the result: the caller reads created() right after.
        struct NoteCreated {
            const BackgroundBrowser& self;
            ~NoteCreated() { self.m_created = self.m_inner.created(); }
        } note{*this};
        return work();
    });
    auto result = task->get_future();
    {
        std::lock_guard lock(m_mutex);
        m_jobs.emplace_back([task] { (*task)(); });
    }
    m_wake.notify_all();
    const auto start = std::chrono::steady_clock::now();
    while (result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        if (limit && std::chrono::steady_clock::now() - start >= *limit)
            throw Failure("The browser did not answer within " + std::to_string(limit->count()) + " ms.");
        m_windows.yield();
    }
    return result.get();
}

std::string BackgroundBrowser::name() const
{
    return await([this] { return m_inner.name(); });
}

void BackgroundBrowser::ensureAvailable()
{
    await([this] { m_inner.ensureAvailable(); });
}

void BackgroundBrowser::startSoon()
{
    if (m_created || m_start.valid())
        return;
    auto task = std::make_shared<std::packaged_task<void()>>([this] {
        struct NoteCreated {
            BackgroundBrowser& self;
            ~NoteCreated() { self.m_created = self.m_inner.created(); }
        } note{*this};
        m_inner.create();
    });
    m_start = task->get_future().share();
    {
        std::lock_guard lock(m_mutex);
        m_jobs.emplace_back([task] { (*task)(); });
    }
    m_wake.notify_all();
}

void BackgroundBrowser::create()
{
    if (m_start.valid()) {
        // The start that Start set going: wait for it, and give its failure to this first use.
        const auto start = std::move(m_start);
        m_start = {};
        while (start.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            m_windows.yield();
        start.get();
    }
    await([this] {
        if (!m_inner.created())
            m_inner.create();
    });
}

void BackgroundBrowser::setAddressBar(bool shown)
{
    await([this, shown] { m_inner.setAddressBar(shown); });
}

void BackgroundBrowser::setToolBar(bool shown)
{
    await([this, shown] { m_inner.setToolBar(shown); });
}

void BackgroundBrowser::setStatusBar(bool shown)
{
    await([this, shown] { m_inner.setStatusBar(shown); });
}

void BackgroundBrowser::setVisible(bool visible)
{
    await([this, visible] { m_inner.setVisible(visible); });
}

void BackgroundBrowser::navigate(const std::string& address)
{
    await([this, address] { m_inner.navigate(address); });
}

void BackgroundBrowser::quit()
{
    if (m_abandoned)
        throw Failure("The browser did not answer; it is ended with the program.");
    try {
        await([this] { m_inner.quit(); }, kQuitLimit);
    } catch (...) {
        m_abandoned = true;
        throw;
    }
}

void BackgroundBrowser::terminate() noexcept
{
    std::unique_lock lock(m_mutex);
    m_jobs.clear();
    if (m_busy) {
        m_inner.kill();
        m_wake.wait_for(lock, kAfterKill, [this] { return !m_busy; });
    }
    // A call that still has not returned keeps its objects; the program ends all the same, and
    // the driver's watchdog ends what is left of the browser.
    if (!m_busy)
        m_inner.terminate();
}

} // namespace kestrova
