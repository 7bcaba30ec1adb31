#pragma once
// The web browser driven through W3C WebDriver: Firefox, or a Chromium given its chromedriver, with
// the WebDriver server that the program starts and ends itself. Its server listens on a loopback
// port that every local account can reach, so a Chromium is driven over its own pipe instead.
// Or a browser elsewhere: a session of its own on a WebDriver server or Selenium Grid that runs
// already, which the program only talks to.
#include "platform/browser/BrowserChoice.h"
#include "DriverService.h"
#include "HttpClient.h"
#include "platform/process/TemporaryFolder.h"
#include "WebDriverClient.h"
#include "WebDriverEndpoint.h"
#include "platform/OwnedBrowser.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrova {

class WebDriverBrowser final : public OwnedBrowser {
public:
    // What the browser reaches the world through; tests put recorders in.
    struct Seams {
        std::unique_ptr<HttpClient> http;
        std::function<std::optional<BrowserChoice>()> findBrowser;
        std::function<std::unique_ptr<DriverService>(const BrowserChoice&, const std::filesystem::path& folder,
                                                     HttpClient&)>
            startDriver;
        bool asRoot = false;
        // A server elsewhere, in place of findBrowser's browser and startDriver's server.
        std::optional<WebDriverEndpoint> remote;
        // Further arguments for the browser of a session elsewhere.
        std::vector<std::string> remoteArgs;
    };

    // The chosen browser, with its WebDriver server started on this machine.
    explicit WebDriverBrowser(BrowserChoice choice);
    // A session of its own on the server at `endpoint`, made at the first use and deleted by quit().
    explicit WebDriverBrowser(const WebDriverEndpoint& endpoint);
    explicit WebDriverBrowser(Seams seams);
    ~WebDriverBrowser() override;
    WebDriverBrowser(const WebDriverBrowser&) = delete;
    WebDriverBrowser& operator=(const WebDriverBrowser&) = delete;

    std::string name() const override;
    void ensureAvailable() override;
    bool created() const override { return m_client.has_value(); }
    void create() override;
    void setAddressBar(bool shown) override;
    void setToolBar(bool shown) override;
    void setStatusBar(bool shown) override;
    void setVisible(bool visible) override;
    void navigate(const std::string& address) override;
    void quit() override;
    // A pointer inside the page through W3C Actions: the viewport without its scroll bars, and a
    // mouse whose moves and button reach the page as the person's own input.
    PageSize viewportSize() override;
    void pagePointer(PageInput input, std::int32_t x, std::int32_t y) override;

    // Ends the driver, the browser it started and the temporary profile at once, without a word
    // of WebDriver: for when the program must end now. A session elsewhere is left to its server,
    // which ends it once it has gone unused for its time-out.
    void terminate() noexcept override;
    // Kills the driver and the browser it started, and nothing more: unlike every other call,
    // safe while another thread is inside a call, which then fails. A browser elsewhere is not
    // killed: the call in flight is given up.
    void kill() noexcept override;

    // For the tests: the session's id and the capabilities its server gave, empty before create().
    const std::string& sessionId() const { return m_sessionId; }
    const nlohmann::json& capabilities() const { return m_capabilities; }
    // For the tests: the process group of the driver and its browser, and the temporary folder.
    pid_t processGroup() const { return m_driver ? m_driver->processGroup() : -1; }
    std::filesystem::path folder() const { return m_folder ? m_folder->path() : std::filesystem::path(); }

private:
    const BrowserChoice& choice() const;
    WebDriverClient& client();
    nlohmann::json session(const std::string& method, const std::string& path, const nlohmann::json& body = nullptr);
    void requireBars(bool shown, const char* bar);
    bool switchToAnyWindow();
    // Throws BrowserGone when `failure` came from a browser that cannot be used any more.
    void throwIfGone(const Failure& failure);

    Seams m_seams;
    mutable std::optional<std::optional<BrowserChoice>> m_choice;
    std::unique_ptr<TemporaryFolder> m_folder;
    std::unique_ptr<DriverService> m_driver;
    std::optional<WebDriverClient> m_client;
    std::string m_sessionId;
    nlohmann::json m_capabilities;
    std::atomic<pid_t> m_group{-1};
};

// How a page's dialogs are answered: "leave this page?" accepted and every other dismissed, or,
// for drivers that cannot tell them apart, every one dismissed.
enum class PromptAnswers { LeavePages, DismissAll };

// The capabilities of a new session: a visible, normal window on a fresh profile in `folder`,
// navigations that return without waiting for the page, and dialogs answered as `prompts` says.
nlohmann::json NewSessionRequest(const BrowserChoice& choice, const std::filesystem::path& folder, bool asRoot,
                                 PromptAnswers prompts = PromptAnswers::LeavePages);

// The same for a browser elsewhere, which keeps its own profile: named, not located, with `args`
// added, and without Chromium's sandbox when `asRoot`.
nlohmann::json RemoteSessionRequest(BrowserFamily family, const std::vector<std::string>& args, bool asRoot,
                                    PromptAnswers prompts = PromptAnswers::LeavePages);

} // namespace kestrova
