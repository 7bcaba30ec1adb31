#pragma once
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace kestrova {

// One process as the system's process table (/proc) lists it.
struct ProcessInfo {
    pid_t pid = 0;
    std::string name; // the command name, which may hold spaces and parentheses
    char state = 0;
    pid_t parent = 0;
    pid_t group = 0;

    // Ended but not yet reaped by its parent: it holds nothing any more.
    bool ended() const { return state == 'Z' || state == 'X'; }
};

// Every process listed at the moment of reading; one that ends meanwhile may be left out.
std::vector<ProcessInfo> ReadProcessTable();

// When a process started, in clock ticks since the machine's boot: with its pid, it names one
// process for good, since a pid is used again once its process has ended. Empty once it has ended.
std::optional<unsigned long long> ProcessStartTime(pid_t pid);

// The arguments a process was started with; empty once it has ended or when it cannot be read.
std::vector<std::string> ProcessArguments(pid_t pid);

} // namespace kestrova
