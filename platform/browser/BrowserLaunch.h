#pragma once
// A browser, or the WebDriver server that starts one, started on this machine in the run's folder
// with the browser's environment. The launch knows the process and what it last wrote; talking to
// the browser is its connection's business. A failure after a start that failed, or after the
// browser went, quotes the last lines it wrote, since they are often all that says why.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace kestrova {

class ProcessGroup;

// The last few lines of the log file at `log`, for a one-line message: joined by " | ", each
// shortened, control characters escaped, and any password in an address hidden. Empty when the
// file holds no line.
std::string LastLogLines(const std::filesystem::path& log);

// `message`, with "Its last lines: ..." after it when `lastLines` holds any.
std::string WithLastLines(std::string message, std::string_view lastLines);

class BrowserLaunch {
public:
    struct Options {
        std::vector<std::string> argv; // argv[0] is the program's path
        std::filesystem::path folder;  // the run's folder, which outlives the launch
        std::string logName;           // the file in `folder` that its output goes to
        // Descriptors of ours that the program gets as the numbers given (3 and up).
        std::vector<std::pair<int, int>> descriptors;
        int niceness = 0;
    };

    // Starts the program as the leader of a process group of its own; throws Failure when it
    // cannot be started at all.
    explicit BrowserLaunch(const Options& options);
    ~BrowserLaunch();
    BrowserLaunch(const BrowserLaunch&) = delete;
    BrowserLaunch& operator=(const BrowserLaunch&) = delete;

    pid_t group() const;
    // False once the program has ended.
    bool running();
    // Whether anything it started still runs in its group.
    bool othersRunning() const;
    // Ends the program and everything it started.
    void terminate(std::chrono::milliseconds grace = std::chrono::milliseconds(3000)) noexcept;
    // LastLogLines of its output.
    std::string lastLines() const { return LastLogLines(m_log); }

private:
    std::filesystem::path m_log;
    std::unique_ptr<ProcessGroup> m_process;
};

} // namespace kestrova
