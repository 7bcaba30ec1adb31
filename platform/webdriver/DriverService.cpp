/*
 * Starts a browser's WebDriver server on a loopback port and holds its process for as long as the
 * driver object lives. StartLocalDriver builds a LocalDriver, whose constructor does all the
 * waiting: it picks a port, launches the server there and asks /status until the server is ready,
 * so a caller gets either a server that has answered or a Failure. The HttpClient is only borrowed
 * for those questions. Afterwards the remaining methods answer from the launched process and the
 * stored address.
 */
#include "DriverService.h"

#include "platform/browser/BrowserLaunch.h"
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
    // The address was zeroed, so its port is 0 and the kernel picks a free one at bind;
    // getsockname then reads back which.
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
                    && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(fd);
    if (!ok)
        throw Failure("Cannot find a free port on 127.0.0.1 for the browser's driver.");
    return ntohs(address.sin_port);
}

class LocalDriver final : public DriverService {
public:
    LocalDriver(const BrowserChoice& choice, const std::filesystem::path& folder, HttpClient& http)
    {
        std::string lastError = "it did not start";
        std::string lastLines;
        // Up to three tries, each on a newly picked port. Only a server that has ended earns
        // another try: one that is still not ready after kStartLimit leaves the loop.
        for (int attempt = 0; attempt < 3 && !m_process; ++attempt) {
            const int port = FreeLoopbackPort();
            // The browser it starts inherits the browser's environment.
            BrowserLaunch::Options options;
            options.argv = {choice.driverPath};
            if (choice.family == BrowserFamily::Chromium)
                // Without an allow-list chromedriver listens on the loopback addresses alone.
                options.argv.push_back("--port=" + std::to_string(port));
            else
                options.argv.insert(options.argv.end(), {"--port", std::to_string(port), "--host", "127.0.0.1"});
            options.folder = folder;
            options.logName = "driver.log";
            auto process = std::make_unique<BrowserLaunch>(options);
            m_baseUrl = "http://127.0.0.1:" + std::to_string(port);
            WebDriverClient client(http, m_baseUrl);
            // True means that the waiting is over, not that it went well: it also covers a process
            // that has ended, which is why running() is asked again below.
            const bool ready = WaitUntil(kStartLimit, std::chrono::milliseconds(50), [&] {
                if (!process->running()) {
                    lastError = "it ended at once";
                    return true;
                }
                try {
                    // A call that fails here settles nothing, as the server may not be listening
                    // yet: its text is kept as the latest reason and the next round asks again.
                    const auto status = client.call("GET", "/status", nullptr, std::chrono::seconds(2));
                    if (status.value("ready", false))
                        return true;
                    lastError = "it is not ready: " + status.value("message", std::string());
                } catch (const Failure& f) {
                    lastError = f.what();
                }
                return false;
            });
            // Read now, because this try's process goes out of scope with the round unless it is
            // moved into m_process.
            lastLines = process->lastLines();
            if (ready && process->running())
                m_process = std::move(process);
            else if (!ready)
                break;
        }
        if (!m_process)
            throw Failure(WithLastLines("The WebDriver server " + choice.driverPath + " for " + choice.name
                                            + " could not be started: " + lastError,
                                        lastLines));
    }

    const std::string& baseUrl() const override { return m_baseUrl; }
    void terminate() noexcept override
    {
        if (m_process)
            m_process->terminate();
    }
    pid_t processGroup() const override { return m_process ? m_process->group() : -1; }
    // The server can outlive its browser, so a running leader alone is not enough.
    bool alive() override { return m_process && m_process->running() && m_process->othersRunning(); }
    std::string lastLines() const override { return m_process ? m_process->lastLines() : std::string(); }

private:
    std::string m_baseUrl;
    std::unique_ptr<BrowserLaunch> m_process;
};

} // namespace

std::unique_ptr<DriverService> StartLocalDriver(const BrowserChoice& choice, const std::filesystem::path& folder,
                                                HttpClient& http)
{
    return std::make_unique<LocalDriver>(choice, folder, http);
}

} // namespace kestrova
