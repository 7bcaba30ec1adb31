#pragma once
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

// The arguments a process was started with; empty once it has ended or when it cannot be read.
std::vector<std::string> ProcessArguments(pid_t pid);

} // namespace kestrova
