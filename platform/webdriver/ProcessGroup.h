#pragma once
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace kestrova {

// A program started as the leader of a process group of its own, so that everything it starts
// (a browser and its helpers) can be ended together. The group is ended when this object goes,
// when the program is ended by a catchable signal, and the leader itself when the program dies.
class ProcessGroup {
public:
    struct Options {
        std::vector<std::string> argv; // argv[0] is the program's path
        std::vector<std::pair<std::string, std::string>> environment; // set on top of ours
        std::string logPath; // stdout and stderr go here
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
    pid_t m_pid = -1;
    bool m_reaped = false;
};

// The standard output of a short helper command, or empty when it fails or takes too long.
std::string CommandOutput(const std::vector<std::string>& argv, std::chrono::milliseconds limit);

} // namespace kestrova
