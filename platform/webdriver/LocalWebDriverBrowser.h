#pragma once
// The web browser driven through W3C WebDriver on this machine: Firefox, or a Chromium given its
// chromedriver, on a fresh profile in a temporary folder, with the WebDriver server that the
// program starts and ends itself. Its server listens on a loopback port that every local account
// can reach, so a Chromium is driven over its own pipe instead.
#include "DriverService.h"
#include "HttpClient.h"
#include "WebDriverBrowser.h"
#include "platform/browser/BrowserChoice.h"
#include "platform/process/TemporaryFolder.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace kestrova {

class LocalWebDriverBrowser final : public WebDriverBrowser {
public:
    // What the browser reaches the world through; tests put recorders in.
    struct Seams {
        std::unique_ptr<HttpClient> http;
        std::function<std::optional<BrowserChoice>()> findBrowser;
        std::function<std::unique_ptr<DriverService>(const BrowserChoice&, const std::filesystem::path& folder,
                                                     HttpClient&)>
            startDriver;
        bool asRoot = false;
        // Further arguments for the browser, after the program's own.
        std::vector<std::string> args = {};
    };

    // The chosen browser, with its WebDriver server started on this machine, given `args` too.
    explicit LocalWebDriverBrowser(BrowserChoice choice, std::vector<std::string> args = {});
    explicit LocalWebDriverBrowser(Seams seams);
    ~LocalWebDriverBrowser() override;

    std::string name() const override;
    void ensureAvailable() override;
    // Starts the server, which starts the browser, and makes the session. A browser that cannot
    // start now is gone: it will not start at the next change either.
    void create() override;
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
    BrowserFamily family() const override { return choice().family; }
    // The processes of this machine tell besides whether the browser still runs.
    void throwIfGone(const Failure& failure) override;

    std::function<std::optional<BrowserChoice>()> m_findBrowser;
    std::function<std::unique_ptr<DriverService>(const BrowserChoice&, const std::filesystem::path&, HttpClient&)>
        m_startDriver;
    bool m_asRoot;
    std::vector<std::string> m_args;
    mutable std::optional<std::optional<BrowserChoice>> m_choice;
    std::unique_ptr<TemporaryFolder> m_folder;
    std::unique_ptr<DriverService> m_driver;
    std::atomic<pid_t> m_group{-1};
};

} // namespace kestrova
