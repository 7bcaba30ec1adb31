#pragma once
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace kestrova {

// A program started as the leader of a process group of its own, so that everything it starts
// (a browser and its helpers) can be ended together. The group is ended when this object goes,
// and, by a watchdog process, when this program dies in any way before it could end the group.
// The thread that starts the group must outlive it: the leader is also killed when that thread ends.
class ProcessGroup {
public:
    struct Options {
        std::vector<std::string> argv; // argv[0] is the program's path
        std::vector<std::pair<std::string, std::string>> environment; // set on top of ours
        std::vector<std::string> unset; // taken out of ours
        std::string logPath; // stdout and stderr go here
        std::string leftovers; // removed, should this program be killed before it can do so
        // Descriptors of ours that the program gets as the numbers given (3 and up).
        std::vector<std::pair<int, int>> descriptors; // {ours, the program's}
        int niceness = 0; // added to ours: a program that must not crowd the window out runs below it
    };

    explicit ProcessGroup(const Options& options);
    ~ProcessGroup();
    ProcessGroup(const ProcessGroup&) = delete;
    ProcessGroup& operator=(const ProcessGroup&) = delete;

    pid_t group() const { return m_pid; }
    // False once the leader has ended; it is then reaped.
    bool running();
    // Whether anything the leader started still runs in the group.
    bool othersRunning() const;
    // Asks the group to end, then kills what is left after `grace`. Waits for the leader.
    void terminate(std::chrono::milliseconds grace = std::chrono::milliseconds(3000)) noexcept;

private:
    void startWatchdog(const std::string& leftovers);
    void stopWatchdog() noexcept;

    pid_t m_pid = -1;
    bool m_reaped = false;
    pid_t m_watchdog = -1;
    int m_watchdogPipe = -1;
};

} // namespace kestrova
