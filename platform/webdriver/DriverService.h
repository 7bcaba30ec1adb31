#pragma once
#include "platform/browser/BrowserChoice.h"
#include "HttpClient.h"

#include <filesystem>
#include <memory>
#include <string>

#include <sys/types.h>

namespace kestrova {

// A running WebDriver server. Ending it ends the browser it started.
class DriverService {
public:
    virtual ~DriverService() = default;
    virtual const std::string& baseUrl() const = 0;
    virtual void terminate() noexcept = 0;
    // The process group of the server and its browser, -1 when there is none of our own.
    virtual pid_t processGroup() const = 0;
    // Whether the server still runs, and a browser it started with it.
    virtual bool alive() = 0;
    // The last lines that the server and its browser wrote, for a failure (see LastLogLines).
    virtual std::string lastLines() const = 0;
};

// Starts the chosen browser's WebDriver server on a free port of 127.0.0.1 and waits until it
// is ready. Its log goes into `folder`.
std::unique_ptr<DriverService> StartLocalDriver(const BrowserChoice& choice, const std::filesystem::path& folder,
                                                HttpClient& http);

} // namespace kestrova
