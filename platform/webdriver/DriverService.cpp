#include "DriverService.h"

#include "platform/browser/PageSandbox.h"

#include "platform/process/FileText.h"
#include "platform/process/ProcessGroup.h"
#include "platform/process/Wait.h"
#include "WebDriverClient.h"
#include "platform/Failure.h"

#include <optional>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kestrova {

namespace {

constexpr auto kStartLimit = std::chrono::seconds(30);
constexpr std::size_t kMaxBrowserTmp = 60;

// A port that was free a moment ago. Another program may take it before the driver binds it; the
// start then fails and is tried again on another port.
int FreeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw Failure("Cannot open a socket to find a free port for the browser's driver.");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
                    && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(fd);
    if (!ok)
        throw Failure("Cannot find a free port on 127.0.0.1 for the browser's driver.");
    return ntohs(address.sin_port);
}

std::string Tail(const std::filesystem::path& file)
{
    std::string text = FileText(file);
    if (text.size() > 600)
        text = "..." + text.substr(text.size() - 600);
    return text;
}

class LocalDriver final : public DriverService {
public:
    LocalDriver(const BrowserChoice& choice, const std::filesystem::path& folder, HttpClient& http)
    {
        const auto log = folder / "driver.log";
        std::string lastError = "it did not start";
        // Chromium's own temporary files go into the folder too, which goes on every way out, but
        // only where the path leaves room for its socket (".org.chromium.Chromium.XXXXXX/
        // SingletonSocket" within the 107 characters of a socket's path): in a deeper one it
        // cannot start at all.
        const auto browserTmp = folder / "tmp";
        std::error_code ignored; // a folder that cannot be made leaves the browser the system's
        const bool ownTmp = browserTmp.string().size() <= kMaxBrowserTmp
                            && std::filesystem::create_directories(browserTmp, ignored);
        // The browser it starts inherits its PATH: a page's mailto: and other external links reach
        // a stand-in that does nothing, never a program of the desktop.
        const char* path = std::getenv("PATH");
        const std::string browserPath = PathWithLauncherStandIns(folder, path ? path : "/usr/bin:/bin");
        for (int attempt = 0; attempt < 3 && !m_process; ++attempt) {
            const int port = FreeLoopbackPort();
            ProcessGroup::Options options;
            options.argv = {choice.driverPath};
            if (choice.family == BrowserFamily::Chromium)
                // Without an allow-list chromedriver listens on the loopback addresses alone.
                options.argv.push_back("--port=" + std::to_string(port));
            else
                options.argv.insert(options.argv.end(), {"--port", std::to_string(port), "--host", "127.0.0.1"});
            // Chromium keeps its crash reports beside the user's own profile unless told otherwise.
            options.environment = {{"CHROME_CONFIG_HOME", (folder / "config").string()}};
            options.environment.emplace_back("PATH", browserPath);
            if (ownTmp)
                options.environment.emplace_back("TMPDIR", browserTmp.string());
            options.logPath = log.string();
            options.leftovers = folder.string();
            auto process = std::make_unique<ProcessGroup>(options);
            m_baseUrl = "http://127.0.0.1:" + std::to_string(port);
            WebDriverClient client(http, m_baseUrl);
            const bool ready = WaitUntil(kStartLimit, std::chrono::milliseconds(50), [&] {
                if (!process->running()) {
                    lastError = "it ended at once";
                    return true;
                }
                try {
                    const auto status = client.call("GET", "/status", nullptr, std::chrono::seconds(2));
                    if (status.value("ready", false))
                        return true;
                    lastError = "it is not ready: " + status.value("message", std::string());
                } catch (const Failure& f) {
                    lastError = f.what();
                }
                return false;
            });
            if (ready && process->running())
                m_process = std::move(process);
            else if (!ready)
                break;
        }
        if (!m_process)
            throw Failure("The WebDriver server " + choice.driverPath + " for " + choice.name
                          + " could not be started: " + lastError + ". Its log: " + Tail(log));
    }

    const std::string& baseUrl() const override { return m_baseUrl; }
    void terminate() noexcept override
    {
        if (m_process)
            m_process->terminate();
    }
    pid_t processGroup() const override { return m_process ? m_process->group() : -1; }
    bool alive() override { return m_process && m_process->running() && m_process->othersRunning(); }

private:
    std::string m_baseUrl;
    std::unique_ptr<ProcessGroup> m_process;
};

} // namespace

std::unique_ptr<DriverService> StartLocalDriver(const BrowserChoice& choice, const std::filesystem::path& folder,
                                                HttpClient& http)
{
    return std::make_unique<LocalDriver>(choice, folder, http);
}

} // namespace kestrova
