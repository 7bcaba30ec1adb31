#pragma once
#include <sys/types.h>

namespace kestrova {

// The process groups of the browsers that run now, for whoever must end them from a signal
// handler: the program's own handling of SIGTERM and its kin installs that handler.
void RegisterProcessGroup(pid_t group);
void UnregisterProcessGroup(pid_t group) noexcept;

// Kills every registered group at once. Async-signal-safe.
void KillRegisteredGroups() noexcept;

} // namespace kestrova
