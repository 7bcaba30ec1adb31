#pragma once
// A browser backend with every exchange carried out on a worker thread of its own, so that the
// window answers at every moment: while a call is in flight, the calling thread waits through the
// window services' yield, and a handler that runs there runs as inside any other yield.
#include "platform/OwnedBrowser.h"
#include "platform/Browser.h"
#include "platform/WindowServices.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

namespace kestrova {

class BackgroundBrowser final : public Browser {
public:
    // How long quit() waits for the browser, a call still in flight included: Exit must end the
    // program soon even when the browser hangs.
    static constexpr std::chrono::milliseconds kQuitLimit{2500};

    BackgroundBrowser(OwnedBrowser& inner, WindowServices& windows);
    // Lets a call in flight finish, drops the calls still waiting and stops the worker.
    ~BackgroundBrowser() override;
    BackgroundBrowser(const BackgroundBrowser&) = delete;
    BackgroundBrowser& operator=(const BackgroundBrowser&) = delete;

    std::string name() const override;
    void ensureAvailable() override;
    bool created() const override { return m_created; }
    void startSoon() override;
    void create() override;
    void setAddressBar(bool shown) override;
    void setToolBar(bool shown) override;
    void setStatusBar(bool shown) override;
    void setVisible(bool visible) override;
    void navigate(const std::string& address) override;
    // Throws Failure when the browser has not quit within kQuitLimit; terminate() then ends it.
    void quit() override;

    // For the end of the program: ends the browser, its driver and its temporary profile at once,
    // killing them first should a call still be in flight.
    void terminate() noexcept;

private:
    template <typename Work>
    auto await(Work work, std::optional<std::chrono::milliseconds> limit = std::nullopt) const -> decltype(work());
    void work();

    OwnedBrowser& m_inner;
    WindowServices& m_windows;
    mutable std::atomic<bool> m_created{false};
    bool m_abandoned = false;
    std::shared_future<void> m_start;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_wake;
    mutable std::deque<std::function<void()>> m_jobs;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_worker; // last: it starts once everything it uses is there
};

} // namespace kestrova
