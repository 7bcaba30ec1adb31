#pragma once
// A Chromium (Chromium or Google Chrome) that the program starts itself and drives in the Chrome
// DevTools Protocol over the browser's own pipe (--remote-debugging-pipe): no port is opened and
// no driver runs, so no other account on the machine can reach the browser.
#include "DevToolsPipe.h"
#include "platform/OwnedBrowser.h"
#include "platform/browser/BrowserChoice.h"
#include "platform/process/ProcessGroup.h"
#include "platform/process/TemporaryFolder.h"

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace kestrova {

class DevToolsBrowser final : public OwnedBrowser {
public:
    // How long a site change waits for the browser to take up an address; a page that is slow to
    // answer goes on loading after it.
    static constexpr std::chrono::milliseconds kNavigateLimit{2000};
    // How long a move or click inside the page waits for the page to take it.
    static constexpr std::chrono::milliseconds kInputLimit{1000};

    // A headless browser opens no window on the display: its pages are drawn off screen.
    explicit DevToolsBrowser(BrowserChoice choice, bool asRoot, bool headless = false);
    ~DevToolsBrowser() override;
    DevToolsBrowser(const DevToolsBrowser&) = delete;
    DevToolsBrowser& operator=(const DevToolsBrowser&) = delete;

    std::string name() const override { return m_choice.name; }
    void ensureAvailable() override {}
    bool created() const override { return m_pipe != nullptr; }
    void create() override;
    void setAddressBar(bool shown) override;
    void setToolBar(bool shown) override;
    void setStatusBar(bool shown) override;
    void setVisible(bool visible) override;
    void navigate(const std::string& address) override;
    void quit() override;
    PageSize viewportSize() override;
    void pagePointer(PageInput input, std::int32_t x, std::int32_t y) override;
    void terminate() noexcept override;
    void kill() noexcept override;

    // For the tests: the browser's process group, its temporary folder, and its open pages.
    pid_t processGroup() const { return m_group; }
    std::filesystem::path folder() const { return m_folder ? m_folder->path() : std::filesystem::path(); }
    std::size_t pageCount() const;

private:
    void onEvent(DevToolsPipe& pipe, const std::string& method, const nlohmann::json& params,
                 const std::string& session);
    // The session of the run's page; a new blank window when its window has closed.
    std::string page();
    // The session of the run's page, or nothing when its window has closed. Either way, closes
    // the windows and tabs that pages opened.
    std::optional<std::string> runPage();
    // A new window showing `url`, which becomes the run's page.
    std::string openWindow(const std::string& url);
    std::string awaitSession(const std::string& targetId);
    // The session of the run's page as it stands, without waiting and without closing others.
    std::string currentSession();
    nlohmann::json call(const std::string& method, const nlohmann::json& params, const std::string& session = {},
                        std::chrono::milliseconds limit = DevToolsPipe::kCallLimit);
    [[noreturn]] void rethrow(const Failure& failure);
    void requireBars(bool shown, const char* bar);

    BrowserChoice m_choice;
    bool m_asRoot;
    bool m_headless;
    std::unique_ptr<TemporaryFolder> m_folder;
    std::unique_ptr<ProcessGroup> m_process;
    std::atomic<pid_t> m_group{-1};
    std::unique_ptr<DevToolsPipe> m_pipe;
    std::string m_pageTarget; // the window the run shows its pages in

    mutable std::mutex m_mutex;
    std::condition_variable m_attached;
    std::map<std::string, std::string> m_pages; // every open page: target id to its session, once attached
};

} // namespace kestrova
