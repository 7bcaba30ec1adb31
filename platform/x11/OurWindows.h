#pragma once
// Whether an X window is one of this program's: its _NET_WM_PID is this process or one that this
// process started, however deep (the browser a run drives, with its helpers). For the full-screen
// watch, so that a run's own browser going full screen never holds the run.
#include "platform/x11/FullscreenWatch.h"

namespace kestrova {

// Reads the window's property on an X connection of its own (opened now, on DISPLAY) and the
// process table at each question; a window with no _NET_WM_PID is not ours.
FullscreenWatch::OurWindow WindowsOfThisProcessTree();

// Whether `pid`'s chain of parents, as `parentOf` tells it, leads to `root` (pid itself counts).
bool DescendsFrom(pid_t pid, pid_t root, const std::function<pid_t(pid_t)>& parentOf);

} // namespace kestrova
