#pragma once
#include <sys/types.h>

namespace kestrova {

// Process groups that must not outlive the program when it is ended by a signal that can be
// caught (SIGTERM, SIGINT, SIGHUP, SIGQUIT). The handlers are installed at the first registration.
void RegisterProcessGroup(pid_t group);
void UnregisterProcessGroup(pid_t group) noexcept;

} // namespace kestrova
