#pragma once
// The web browser driven through W3C WebDriver: Firefox, or a Chromium given its chromedriver, with
// the WebDriver server that the program starts and ends itself. Its server listens on a loopback
// port that every local account can reach, so a Chromium is driven over its own pipe instead.
#include "platform/browser/BrowserChoice.h"
#include "DriverService.h"
#include "HttpClient.h"
#include "platform/process/TemporaryFolder.h"
#include "WebDriverClient.h"
#include "platform/OwnedBrowser.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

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
    };

    // The chosen browser, with its WebDriver server started on this machine.
    explicit WebDriverBrowser(BrowserChoice choice);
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

    // Ends the driver, the browser it started and the temporary profile at once, without a word
    // of WebDriver: for when the program must end now.
    void terminate() noexcept override;
    // Kills the driver and the browser it started, and nothing more: unlike every other call,
    // safe while another thread is inside a call, which then fails.
    void kill() noexcept override;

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
    std::atomic<pid_t> m_group{-1};
};

// How a page's dialogs are answered: "leave this page?" accepted and every other dismissed, or,
// for drivers that cannot tell them apart, every one dismissed.
enum class PromptAnswers { LeavePages, DismissAll };

// The capabilities of a new session: a visible, normal window on a fresh profile in `folder`,
// navigations that return without waiting for the page, and dialogs answered as `prompts` says.
nlohmann::json NewSessionRequest(const BrowserChoice& choice, const std::filesystem::path& folder, bool asRoot,
                                 PromptAnswers prompts = PromptAnswers::LeavePages);

} // namespace kestrova
