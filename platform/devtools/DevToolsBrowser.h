#pragma once
// A Chromium (Chromium or Google Chrome) that the program starts itself and drives in the Chrome
// DevTools Protocol over the browser's own pipe (--remote-debugging-pipe): no port is opened and
// no driver runs, so no other account on the machine can reach the browser.
#include "DevToolsConnection.h"
#include "DevToolsSession.h"
#include "platform/OwnedBrowser.h"
#include "platform/browser/BrowserChoice.h"
#include "platform/browser/NavigationGuard.h"
#include "platform/browser/BrowserLaunch.h"
#include "platform/process/ChildProcess.h"
#include "platform/process/TemporaryFolder.h"

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kestrova {

class DevToolsBrowser final : public OwnedBrowser {
public:
    // How long a site change waits for the browser to take up an address; a page that is slow to
    // answer goes on loading after it.
    static constexpr std::chrono::milliseconds kNavigateLimit{2000};
    // How long a move or click inside the page waits for the page to take it.
    static constexpr std::chrono::milliseconds kInputLimit{1000};
    // How long a link's press may take to ask for a page, and that page to commit.
    static constexpr std::chrono::milliseconds kPressQuiet{1500};
    static constexpr std::chrono::milliseconds kFollowLimit{5000};

    // A headless browser opens no window on the display: its pages are drawn off screen. `args`
    // (checked already) follow the program's own switches.
    explicit DevToolsBrowser(BrowserChoice choice, bool asRoot, bool headless = false,
                             std::vector<std::string> args = {});
    // For the tests: a browser already running at the far end of `toBrowser` and `fromBrowser` (a
    // test's scripted one), with no process or folder of this program's; create() speaks over them.
    DevToolsBrowser(std::string name, Fd toBrowser, Fd fromBrowser);
    ~DevToolsBrowser() override;
    DevToolsBrowser(const DevToolsBrowser&) = delete;
    DevToolsBrowser& operator=(const DevToolsBrowser&) = delete;

    std::string name() const override { return m_choice.name; }
    void ensureAvailable() override {}
    bool created() const override { return m_connection != nullptr; }
    void create() override;
    void setAddressBar(bool shown) override;
    void setToolBar(bool shown) override;
    void setStatusBar(bool shown) override;
    void setVisible(bool visible) override;
    void navigate(const std::string& address) override;
    void quit() override;
    PageSize viewportSize() override;
    void pagePointer(PageInput input, std::int32_t x, std::int32_t y) override;
    // The page is read by a script in a world of the program's own, where nothing the page defined
    // is seen, and its wheel turned by the browser's own input.
    PageView readPage() override;
    void pageWheel(std::int32_t x, std::int32_t y, std::int32_t deltaY) override;
    // The point is hit-tested in the program's own world; while the press is under way, every
    // document the browser would load is held at its request and let go only as the guard says.
    LinkPress followLink(const PageLink& link, std::int32_t x, std::int32_t y) override;
    void goBack() override;
    // In the program's own world, then the browser's window when the page's full screen took it.
    void undoPageCapture() override;
    void terminate() noexcept override;
    void kill() noexcept override;

    // For the tests: the browser's process group, its temporary folder, and its open pages.
    pid_t processGroup() const { return m_group; }
    std::filesystem::path folder() const { return m_folder ? m_folder->path() : std::filesystem::path(); }
    std::size_t pageCount() const;

private:
    struct PipeEnds {
        Fd toBrowser;
        Fd fromBrowser;
    };

    // Starts the browser's process in a folder of its own, and returns the pipe it speaks over.
    PipeEnds launch();
    // Attaches every page as it opens and waits for the first window.
    void attachPages();
    void onEvent(DevToolsConnection& connection, const std::string& method, const nlohmann::json& params);
    void onPageEvent(DevToolsSession& page, const std::string& method, const nlohmann::json& params);
    // A document's request held by the browser while a press is guarded: let go or refused.
    void judgeHeldRequest(DevToolsConnection& connection, const nlohmann::json& params);
    // The value of `expression` evaluated in a world of the program's own in the run's page; with
    // `awaitPromise`, the value that the promise it returns comes to.
    nlohmann::json evaluateInOwnWorld(const std::string& expression, bool awaitPromise = false);
    // The run's page; a new blank window when its window has closed.
    std::shared_ptr<DevToolsSession> page();
    // The run's page, or nothing when its window has closed. Either way, closes the windows and
    // tabs that pages opened.
    std::shared_ptr<DevToolsSession> runPage();
    // A new window showing `url`, which becomes the run's page.
    std::shared_ptr<DevToolsSession> openWindow(const std::string& url);
    std::shared_ptr<DevToolsSession> awaitSession(const std::string& targetId);
    // The run's page as it stands, without waiting and without closing others.
    std::shared_ptr<DevToolsSession> currentSession();
    nlohmann::json call(const std::string& method, const nlohmann::json& params);
    nlohmann::json call(DevToolsSession& page, const std::string& method, const nlohmann::json& params,
                        std::chrono::milliseconds limit);
    // A call to the run's page that a page busy with its own scripts may leave unanswered within
    // `limit`: once it has, the page gets no further call until the next address.
    nlohmann::json callBusyPage(const std::string& method, const nlohmann::json& params,
                                std::chrono::milliseconds limit);
    // Whether the browser's process has ended; a browser given as a pipe has none to end.
    bool processEnded();
    // Whether the browser's own process answers at all; throws BrowserGone once it has ended.
    bool answers();
    [[noreturn]] void rethrow(const Failure& failure);
    // The browser is gone, for `why`, with the last lines it wrote.
    BrowserGone gone(const std::string& why) const;
    void requireBars(bool shown, const char* bar);

    BrowserChoice m_choice;
    bool m_asRoot = false;
    bool m_headless = false;
    std::vector<std::string> m_args;
    std::optional<PipeEnds> m_givenPipe;
    std::unique_ptr<TemporaryFolder> m_folder;
    std::unique_ptr<BrowserLaunch> m_process;
    std::atomic<pid_t> m_group{-1};
    NavigationGuard m_guard; // before the connection, whose reading thread tells it what happens
    std::unique_ptr<DevToolsConnection> m_connection;
    std::string m_pageTarget; // the window the run shows its pages in
    bool m_pageIgnoresInput = false; // the page shown let a move or click go unanswered

    mutable std::mutex m_mutex;
    std::condition_variable m_attached;
    // Every open page: its target id, and its session once attached.
    std::map<std::string, std::shared_ptr<DevToolsSession>> m_pages;
    // Windows that pages opened, closed as they opened, until the browser says they have gone.
    std::set<std::string> m_closing;
};

} // namespace kestrova
